#include "scene/BuiltInPictures.h"

#include "assets/Assets.h"
#include "platform/forms/SysUtils.h"
#include "platform/process/Memory.h"

namespace scene {

BuiltInPictures::BuiltInPictures(std::vector<std::string> names) {
  entries_.reserve(names.size());
  for (std::string& name : names) entries_.push_back(Entry{std::move(name), {}, nullptr, false});
  thread_ = std::thread([this] { Decode(); });
}

BuiltInPictures::~BuiltInPictures() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();  // a decoder waiting for room stops at once
  thread_.join();
}

void BuiltInPictures::Decode() {
  for (Entry& entry : entries_) {
    {
      std::unique_lock lock(mutex_);
      // Someone waiting for a later picture is never kept waiting by the ones ahead of it.
      changed_.wait(lock, [&] { return stop_ || aheadPixels_ < kAheadPixels || waiting_ > 0; });
      if (stop_) return;
    }
    // Only this thread touches the entry until it is marked done.
    try {
      Read(entry.name, entry.picture);
    } catch (...) {
      entry.error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      entry.pixels = std::int64_t{entry.picture.Width()} * entry.picture.Height();
      aheadPixels_ += entry.pixels;
      entry.done = true;
    }
    changed_.notify_all();
  }
}

std::int64_t BuiltInPictures::AheadPixels() {
  std::lock_guard lock(mutex_);
  return aheadPixels_;
}

void BuiltInPictures::Read(const std::string& name, forms::TPicture& picture) {
  auto bytes = assets::Find(name);
  if (bytes.empty()) throw forms::Exception("Cannot read picture '" + name + "': not built in");
  picture.LoadFromData(bytes, name);
  process::LetFilePagesGo(bytes);  // decoded: the encoded bytes are not needed in memory
}

forms::TPicture BuiltInPictures::Take(const std::string& name) {
  for (Entry& entry : entries_) {
    if (entry.name != name) continue;
    std::unique_lock lock(mutex_);
    if (!entry.done) {
      ++waiting_;
      changed_.notify_all();
      changed_.wait(lock, [&] { return entry.done; });
      --waiting_;
    }
    if (!entry.taken) {
      entry.taken = true;
      aheadPixels_ -= entry.pixels;
      changed_.notify_all();  // the decoder may go on
    }
    if (entry.error) std::rethrow_exception(entry.error);
    return std::move(entry.picture);  // handed over: nothing of it stays here
  }
  throw forms::Exception("Cannot read picture '" + name + "': not built in");
}

}  // namespace scene
