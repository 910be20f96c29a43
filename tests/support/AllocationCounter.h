// The one allocation counter of the tests and the benchmarks: it counts every heap allocation the
// executable makes, at the C library's level (malloc, calloc, realloc and the aligned forms), since
// the physics, navigation and database libraries allocate through them rather than operator new.
// Under AddressSanitizer, which owns malloc, it counts operator new only. Link the
// test_alloc_counter library to get it.
#pragma once

namespace testsupport {

// Every allocation since the program started, in every thread.
long totalAllocations();
// Only those made through operator new: the game's own code. A GL driver and the window system
// keep heaps of their own per frame that no game code controls.
long newAllocations();
// False under the sanitizer: only operator new is counted there.
bool countsMalloc();
// Allocations made while counting is switched on, since the last reset.
void setCounting(bool on);
void resetCounted();
long counted();

}  // namespace testsupport
