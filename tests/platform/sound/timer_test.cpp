/*
 * Tests a periodic timer API and its clock: starting and killing timers, asking one to tick early,
 * the deadline arithmetic behind its period, and a millisecond counter. Each timer gets a Probe
 * through its user value, and the Tick callback records into it what every tick saw: counts,
 * overlaps, its thread, and the last identifier and message. Tick can also be made to sleep, park
 * until released, or kill its own timer. WaitFor polls a condition for up to about thirty seconds.
 * Start creates a periodic timer, and every test must kill that timer before its Probe leaves
 * scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "platform/sound/Sound.h"
#include "platform/sound/TimerSchedule.h"

using namespace sound;
using namespace std::chrono_literals;

namespace {

// Shared between the test thread and the timer's thread, hence the atomics; the plain fields
// (caller, work, killOnTick) are set before Start and only read by ticks.
struct Probe {
  std::atomic<int> ticks{0};
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<bool> otherThread{false};
  std::atomic<std::uint32_t> lastId{0}, lastMsg{99};
  // Captured when the Probe is built, which happens on the test thread, so a tick running on that
  // thread can be detected.
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<std::thread::id> tickThread{};
  std::chrono::milliseconds work{0};
  // Kill from inside the tick on this tick number (0: never).
  int killOnTick = 0;
  std::atomic<MMRESULT> killResult{MMSYSERR_ERROR};
  // Hold the tick until released.
  std::atomic<bool> holdFirst{false}, held{false}, release{false}, finished{false};
};

void Tick(std::uint32_t id, std::uint32_t msg, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
  auto& p = *reinterpret_cast<Probe*>(user);
  // inside counts ticks in progress; a nonzero previous value means another tick of the same timer
  // is still running.
  if (p.inside.fetch_add(1) != 0) p.overlaps++;
  const int n = ++p.ticks;
  p.lastId = id;
  p.lastMsg = msg;
  // A tick on the test's own thread, or on a thread other than the first tick's, sets otherThread.
  if (std::this_thread::get_id() == p.caller) p.otherThread = true;
  std::thread::id expected{};
  // The first tick swaps its id in for the default id; later ticks fail the exchange and get the
  // stored id back in expected for the comparison.
  if (!p.tickThread.compare_exchange_strong(expected, std::this_thread::get_id()) &&
      expected != std::this_thread::get_id())
    p.otherThread = true;  // every tick of one timer runs on the same thread
  if (p.work.count()) std::this_thread::sleep_for(p.work);
  // Only the first tick parks, polling every millisecond, so a test can call timeKillEvent while a
  // tick is known to be running.
  if (p.holdFirst && n == 1) {
    p.held = true;
    while (!p.release) std::this_thread::sleep_for(1ms);
    p.finished = true;
  }
  // Ticks count from 1, so killOnTick 0 never matches.
  if (n == p.killOnTick) p.killResult = timeKillEvent(id);
  p.inside--;
}

// Polls once a millisecond, at most 30000 times, and evaluates pred once more at the end, so a
// condition met during the last sleep still counts.
template <class Pred>
bool WaitFor(Pred pred) {
  for (int i = 0; i < 30000 && !pred(); ++i) std::this_thread::sleep_for(1ms);
  return pred();
}

// The delay is the period in milliseconds; the resolution is 0 and the Probe's address travels as
// the user value.
std::uint32_t Start(Probe& p, std::uint32_t delay) {
  return timeSetEvent(delay, 0, Tick, reinterpret_cast<std::uintptr_t>(&p), TIME_PERIODIC);
}

}  // namespace

// At 6 ms of work per 2 ms period, reaching 15 ticks takes at least 90 ms of back-to-back late
// ticks, which must still never overlap.
TEST(Timer, TicksRunOneAfterAnotherOnTheirOwnThread) {
  Probe p;
  p.work = 6ms;  // longer than the period: every tick is late
  const std::uint32_t id = Start(p, 2);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return p.ticks >= 15; }));
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_EQ(p.overlaps, 0);
  EXPECT_FALSE(p.otherThread);
  EXPECT_EQ(p.lastId, id);
  EXPECT_EQ(p.lastMsg, 0u);
}

TEST(Timer, TwoTimersTickSideBySide) {
  Probe a, b;
  const std::uint32_t ia = Start(a, 1), ib = Start(b, 1);
  ASSERT_NE(ia, ib);
  ASSERT_TRUE(WaitFor([&] { return a.ticks >= 10 && b.ticks >= 10; }));
  timeKillEvent(ia);
  timeKillEvent(ib);
  // Each timer has its own tick thread.
  EXPECT_NE(a.tickThread.load(), b.tickThread.load());
  EXPECT_EQ(a.overlaps + b.overlaps, 0);
}

// A timer of an hour's period asked to tick soon ticks now, once; an unknown timer is refused.
TEST(Timer, TickSoonTicksOnceWithoutWaitingForThePeriod) {
  Probe p;
  // 3600 * 1000 ms is one hour, so no tick comes on its own during the test.
  const std::uint32_t id = Start(p, 3600 * 1000);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(p.ticks, 0);
  EXPECT_EQ(timeTickSoon(id), TIMERR_NOERROR);
  EXPECT_TRUE(WaitFor([&] { return p.ticks >= 1; }));
  // A second tick within these 50 ms would mean the early tick restarted the period.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(p.ticks, 1) << "the next tick keeps the period";
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_EQ(timeTickSoon(id), MMSYSERR_ERROR);
}

TEST(Timer, KillReturnsOnlyAfterTheRunningTickHasFinished) {
  Probe p;
  p.holdFirst = true;
  const std::uint32_t id = Start(p, 1);
  ASSERT_TRUE(WaitFor([&] { return p.held.load(); }));
  std::thread releaser([&] {
    std::this_thread::sleep_for(50ms);
    p.release = true;
  });
  // The releaser frees the parked tick after 50 ms, while this call is still blocked waiting for
  // it.
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_TRUE(p.finished);  // the tick was done before the kill came back
  EXPECT_EQ(p.inside, 0);
  const int ticks = p.ticks;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(p.ticks, ticks);  // and nothing ticked after it
  releaser.join();
}

TEST(Timer, KillFromInsideItsOwnTickStopsIt) {
  Probe p;
  p.killOnTick = 3;
  const std::uint32_t id = Start(p, 1);
  // Waits until the kill inside tick 3 succeeded and that tick has returned.
  ASSERT_TRUE(WaitFor([&] { return p.killResult == TIMERR_NOERROR && p.inside == 0; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(p.ticks, 3);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_ERROR);  // already gone
}

TEST(Timer, ManyStartsAndStopsGiveFreshIdentifiers) {
  std::set<std::uint32_t> ids;
  for (int i = 0; i < 300; ++i) {
    Probe p;
    const std::uint32_t id = Start(p, 1);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(ids.insert(id).second) << "identifier " << id << " given twice";
    // For i = 0, 3, 6, … the test waits for a tick first; the other starts are killed before they
    // can tick.
    if (i % 3 == 0) WaitFor([&] { return p.ticks > 0; });  // some are stopped before their first tick
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    // A second kill of the same identifier is refused.
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_ERROR);
    EXPECT_EQ(p.inside, 0);
    EXPECT_EQ(p.overlaps, 0);
  }
}

TEST(Timer, RefusesWhatItCannotRun) {
  Probe p;
  auto user = reinterpret_cast<std::uintptr_t>(&p);
  // A zero period, a null callback and flags without TIME_PERIODIC are each refused with
  // identifier 0; identifiers 0 and 0xFFFFFFFF are never valid to kill.
  EXPECT_EQ(timeSetEvent(0, 0, Tick, user, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(40, 0, nullptr, user, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(40, 0, Tick, user, 0), 0u);  // one-shot timers are not ours
  EXPECT_EQ(timeKillEvent(0), MMSYSERR_ERROR);
  EXPECT_EQ(timeKillEvent(0xFFFFFFFFu), MMSYSERR_ERROR);
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(p.ticks, 0);
}

TEST(Timer, NextTickFollowsTheLastDeadlineOrComesAtOnceWhenLate) {
  struct Case {
    int previous, period, now, next;
  } cases[] = {
      {100, 40, 101, 140},  // on time: one period on
      {100, 40, 139, 140}, {100, 40, 140, 140},
      {100, 40, 250, 250},  // a long tick: straight on, the missed periods dropped
      {0, 1, 0, 1},
  };
  using ms = std::chrono::milliseconds;
  using TP = std::chrono::time_point<std::chrono::steady_clock, ms>;
  // Per the table: previous + period, unless now is already past it. For 100, 40, 139 that gives
  // 140; for 100, 40, 250, 140 is past, so the result is 250.
  for (const auto& c : cases)
    EXPECT_EQ(NextDeadline(TP(ms(c.previous)), ms(c.period), TP(ms(c.now))), TP(ms(c.next)))
        << c.previous << " " << c.period << " " << c.now;
}

TEST(Clock, CountsMillisecondsOfTheMonotonicClock) {
  const auto before = std::chrono::steady_clock::now();
  const std::uint32_t t1 = timeGetTime();
  std::this_thread::sleep_for(20ms);
  const std::uint32_t t2 = timeGetTime();
  const auto after = std::chrono::steady_clock::now();
  const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(after - before).count();
  // Unsigned subtraction stays correct across a wrap of the 32-bit counter.
  const std::uint32_t elapsed = t2 - t1;  // wraps like the engine's frame-rate arithmetic
  EXPECT_GE(elapsed, 20u);
  // The +1 allows for the two clocks being rounded to milliseconds at different moments.
  EXPECT_LE(elapsed, static_cast<std::uint32_t>(span) + 1);
  std::uint32_t last = timeGetTime();
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t now = timeGetTime();
    // A backward step would wrap now - last to nearly 2^32 and fail this bound.
    EXPECT_LT(now - last, 1000u);  // never runs backwards
    last = now;
  }
}
