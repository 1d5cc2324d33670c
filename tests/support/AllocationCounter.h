#pragma once
// Counts the calling thread's allocations while a stretch of code runs, to show that a frame's path
// allocates nothing. AllocationCounter.cpp replaces the program's operator new and delete, so only
// a test program of its own compiles it in (gadgets_alloc_test, text_test).

namespace testsupport {

// Starts counting the calling thread's allocations from zero.
void StartCountingAllocations();
// Stops counting and says how many allocations the thread made since the start.
int StopCountingAllocations();

}  // namespace testsupport
