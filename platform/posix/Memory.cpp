#include "platform/posix/Memory.h"

#include <malloc.h>

namespace posix {

void GiveBigBlocksBackWhenFreed() {
  // Setting the threshold turns glibc's own raising of it off. The trim threshold (free memory at
  // the top of the heap before it is given back) goes with it, at the same size.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  mallopt(M_TRIM_THRESHOLD, kOwnMappingBytes);
}

void GiveFreedMemoryBack() {
  malloc_trim(0);
}

}  // namespace posix
