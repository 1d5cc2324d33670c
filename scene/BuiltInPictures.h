#pragma once
// Decodes built-in pictures on a thread of its own, in the order asked for, while the caller goes
// on (opening the display, cutting the pictures already decoded into surfaces). It keeps only a
// little ahead of the caller: while the pictures decoded and not yet taken hold kAheadPixels or
// more, it waits for one to be taken (or for a caller to wait for a later one), so the decoded flames are not
// all held at once during the set-up. A picture never taken (a gadget switched off) is small, so it never
// holds up the rest.
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/Graphics.h"

namespace scene {

class BuiltInPictures {
 public:
  // Starts decoding the named built-in pictures, one after the other.
  explicit BuiltInPictures(std::vector<std::string> names);
  // Stops after the picture being decoded and waits for the thread.
  ~BuiltInPictures();
  BuiltInPictures(const BuiltInPictures&) = delete;
  BuiltInPictures& operator=(const BuiltInPictures&) = delete;

  // Waits for the named picture and hands it over; throws the picture's error when it could not
  // be read ("Cannot read picture '<name>': ..."), or when it was never asked for.
  forms::TPicture Take(const std::string& name);

  // The pixels of the pictures decoded and not yet taken.
  std::int64_t AheadPixels();

  // Reads the named built-in picture into `picture` on the caller's thread (the same error).
  static void Read(const std::string& name, forms::TPicture& picture);

  // How far decoding runs ahead of the pictures taken: 256 Kpixel (1 MB), more than the gadget
  // pictures a show leaves untaken when their gadgets are off (about 164 K together), and less than
  // any flame strip but the three smallest, so that while one big strip is cut into surfaces at
  // most the next one waits.
  static constexpr std::int64_t kAheadPixels = std::int64_t{1} << 18;

 private:
  struct Entry {
    std::string name;
    forms::TPicture picture;
    std::exception_ptr error;
    bool done = false;
    bool taken = false;
    std::int64_t pixels = 0;  // held while done and not taken
  };
  void Decode();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
  bool stop_ = false;
  std::int64_t aheadPixels_ = 0;  // the pixels of the pictures decoded and not yet taken
  int waiting_ = 0;               // callers of Take waiting for a picture not yet decoded
  std::thread thread_;
};

}  // namespace scene
