/*
 * Replaces the program's nothrow operator new with one that can answer null once for a chosen
 * size.
 */
#include "support/vx_allocation_failure.h"

#include <new>

namespace {
std::size_t gFailSize = 0;
}  // namespace

void vxTestFailNextAllocation(std::size_t size) { gFailSize = size; }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (gFailSize != 0 && size == gFailSize) {
    // Disarmed first, so a retry succeeds.
    gFailSize = 0;
    return nullptr;
  }
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
