// Makes one nothrow allocation fail, as if memory ran out just then, to test
// what code does when `new (std::nothrow)` answers null. The test program
// replaces the nothrow operator new; every other allocation is the ordinary
// one.
#pragma once

#include <cstddef>

// The next nothrow allocation of exactly size bytes answers null; 0 disarms.
void vxTestFailNextAllocation(std::size_t size);
