#pragma once
// How the C library keeps memory the program has freed. The show makes its big blocks once, at
// set-up (decoded pictures, frame surfaces, frame buffers), and frees the decoded pictures as soon
// as their surfaces hold them. glibc would otherwise raise its threshold for giving blocks their own
// mapping each time such a block is freed, so later pictures land on the heap and their memory
// stays with the process after they are freed; with the threshold fixed every big block is its own
// mapping and goes back to the system the moment it is freed. The per-frame path allocates
// nothing, so this costs nothing per frame.
#include <span>

namespace process {

// Every block of kOwnMappingBytes or more gets a mapping of its own, given back when freed. Called
// once at the start of the program, before any big block is made.
void GiveBigBlocksBackWhenFreed();

// Hands what the heaps keep free back to the system: called once after the set-up, whose
// temporary blocks are then gone.
void GiveFreedMemoryBack();

// Lets the pages wholly inside `bytes` go from the process's resident memory. For read-only data
// mapped from the program file (the built-in assets), which is never written: a page is read from
// the file again if it is touched again. Used once a built-in picture or sound has been decoded.
void LetFilePagesGo(std::span<const unsigned char> bytes);

// Lets the pages wholly inside `bytes` of the program's own memory go: they read as zeros from
// then on. For a big block whose first part is no longer read while the rest still is (a decoded
// film strip being cut into frames from the top, let go whole at the end).
void ForgetPages(std::span<unsigned char> bytes);

// The threshold: the decoded strips, the frame buffers and the biggest flame's frames lie above
// it, the small blocks made all the time far below.
inline constexpr int kOwnMappingBytes = 128 * 1024;

}  // namespace process
