/*
 * Takes values from one replaceable function and reduces them modulo n: 17 with n = 5 gives 2.
 */
#include "KOR/vx_random.h"

#include <cstdlib>

namespace {

UInt32 libraryRandom() { return UInt32(rand()); }

VXRandomSource gRandomSource = libraryRandom;

}  // namespace

void vxSetRandomSource(VXRandomSource source) { gRandomSource = source ? source : libraryRandom; }

// Seeds rand() alone; a source set by vxSetRandomSource is not told.
void vxSeedRandom(UInt32 seed) { srand(seed); }

UInt32 vxRandom(UInt32 n) {
  if (n == 0) return 0;
  return gRandomSource() % n;
}
