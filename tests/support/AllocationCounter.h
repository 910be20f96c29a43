// One counting replacement of the global operator new for every test executable that has to show
// a steady frame allocates nothing. Link the test_alloc_counter library to get it.
#pragma once

namespace testsupport {

// Every allocation made through operator new since the program started.
long totalAllocations();
// Allocations made while counting is switched on, since the last reset.
void setCounting(bool on);
void resetCounted();
long counted();

}  // namespace testsupport
