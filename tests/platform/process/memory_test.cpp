// How freed memory and the built-in assets' pages leave the process.
#include "platform/process/Memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Whether the process's page at `address` is present (bit 63 of its /proc/self/pagemap entry).
bool Present(const void* address) {
  static const long page = sysconf(_SC_PAGESIZE);
  FILE* map = std::fopen("/proc/self/pagemap", "rb");
  if (!map) return true;
  std::uint64_t entry = 0;
  const long index = static_cast<long>(reinterpret_cast<std::uintptr_t>(address) / page);
  const bool read = std::fseek(map, index * 8, SEEK_SET) == 0 && std::fread(&entry, 8, 1, map) == 1;
  std::fclose(map);
  return read && (entry >> 63) != 0;
}

TEST(LetFilePagesGo, OnlyWholePagesGoAndTheyReadTheSameAgain) {
  const long page = sysconf(_SC_PAGESIZE);
  const std::size_t size = static_cast<std::size_t>(page) * 8;
  std::string path = ::testing::TempDir() + "sorvanta_pagesXXXXXX";
  const int fd = mkstemp(path.data());
  ASSERT_GE(fd, 0);
  std::vector<unsigned char> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 4096);
  ASSERT_EQ(write(fd, bytes.data(), size), static_cast<ssize_t>(size));
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  const auto* data = static_cast<const unsigned char*>(mapped);
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; i += static_cast<std::size_t>(page)) sum += data[i];  // all present
  EXPECT_NE(sum, 1u);
  for (std::size_t p = 0; p < 8; ++p) ASSERT_TRUE(Present(data + p * page)) << p;

  // From the middle of page 1 to the middle of page 6: pages 2 to 5 go, 1 and 6 stay.
  process::LetFilePagesGo({data + page + 100, static_cast<std::size_t>(page) * 5});
  for (std::size_t p = 0; p < 8; ++p) EXPECT_EQ(Present(data + p * page), p < 2 || p > 5) << p;
  EXPECT_EQ(std::vector<unsigned char>(data, data + size), bytes);

  munmap(mapped, size);
  close(fd);
  unlink(path.c_str());
}

TEST(GiveBigBlocksBackWhenFreed, ABigBlockFreedDoesNotPullTheNextOnesOntoTheHeap) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator replaces glibc's";
#endif
  process::GiveBigBlocksBackWhenFreed();
  // glibc would raise its threshold to 16 MB when this block is freed, and the next megabyte
  // would then come from the heap and stay with the process after it is freed.
  void* big = std::malloc(16u << 20);
  ASSERT_NE(big, nullptr);
  static_cast<volatile char*>(big)[0] = 1;
  std::free(big);
  const int before = mallinfo2().hblks;
  void* next = std::malloc(1u << 20);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(mallinfo2().hblks, before + 1);  // a mapping of its own
  std::free(next);
  EXPECT_EQ(mallinfo2().hblks, before);  // and given back
}

}  // namespace
