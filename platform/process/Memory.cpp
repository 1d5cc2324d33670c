#include "platform/process/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace process {

void GiveBigBlocksBackWhenFreed() {
  // Setting the threshold turns glibc's own raising of it off. The trim threshold (free memory at
  // the top of the heap before it is given back) goes with it, at the same size.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  mallopt(M_TRIM_THRESHOLD, kOwnMappingBytes);
}

namespace {

// The pages wholly inside [data, data + size) leave the resident memory.
void DropWholePages(const void* data, std::size_t size) {
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  if (size == 0 || page == 0) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + page - 1) / page * page;  // the first whole page
  const std::uintptr_t last = (begin + size) / page * page;       // past the last one
  // A failure only means the pages stay: nothing to report.
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace

void LetFilePagesGo(std::span<const unsigned char> bytes) {
  DropWholePages(bytes.data(), bytes.size());
}

void ForgetPages(std::span<unsigned char> bytes) {
  DropWholePages(bytes.data(), bytes.size());
}

void GiveFreedMemoryBack() {
  malloc_trim(0);
}

}  // namespace process
