#include "platform/sound/SoundSeat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace sound {

namespace {

struct Seat {
  std::mutex mutex;
  bool shared = false;
  int fd = -1;  // open and locked while the seat is ours
};

Seat& TheSeat() {
  static Seat* seat = new Seat;  // never destroyed: the lock goes with the process
  return *seat;
}

std::string SeatPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/sorvanta-sound.lock";
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = tmp && tmp[0] == '/' ? tmp : "/tmp";
  return dir + "/sorvanta-sound-" + std::to_string(static_cast<unsigned long>(getuid())) + ".lock";
}

}  // namespace

void ShareSoundSeat(bool share) {
  Seat& seat = TheSeat();
  std::lock_guard lock(seat.mutex);
  seat.shared = share;
}

bool SoundSeatShared() {
  Seat& seat = TheSeat();
  std::lock_guard lock(seat.mutex);
  return seat.shared;
}

bool TakeSoundSeat() {
  Seat& seat = TheSeat();
  std::lock_guard lock(seat.mutex);
  if (!seat.shared || seat.fd >= 0) return true;
  // O_NOFOLLOW: a link planted in the lock's place is not followed.
  const int fd = open(SeatPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;  // no place for a lock: better doubled than silent everywhere
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  seat.fd = fd;
  return true;
}

void LeaveSoundSeat() {
  Seat& seat = TheSeat();
  std::lock_guard lock(seat.mutex);
  if (seat.fd >= 0) close(seat.fd);  // closing releases the lock
  seat.fd = -1;
}

}  // namespace sound
