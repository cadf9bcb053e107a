// Timed sequences: C++20 coroutines that the engine resumes once a frame when their wait is over.
//
// Ownership: a sequence belongs to the component that started it. The scheduler holds the only
// handle to its frame and destroys it when the sequence returns, when it is stopped (by name or
// handle), or when the owner's object is deactivated or destroyed. Disabling the component does
// not end it. A Task that was made but never started frees its frame when it goes out of scope.
//
// Cost: the frame comes from a size-class pool (no allocation once the pool is warm) and the
// scheduler keeps a flat vector of handles, so start + wait + finish costs about as much as a
// bare coroutine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "engine/base/Compat.h"

namespace ember {

class Component;
class Scheduler;

// How long a sequence may live: by default it ends when its owner's object is deactivated; an
// UntilDestroyed sequence goes on while the object is hidden and ends only when the object is
// destroyed or the scene unloads (a game-over that hides the ninja and then freezes the game).
enum class SequenceLife { UntilDeactivated, UntilDestroyed };

// Identifies one started sequence; stays safe to use after the sequence has ended.
struct SequenceHandle {
  uint64_t serial = 0;
  explicit operator bool() const { return serial != 0; }
};

// co_await Seconds{s}: wait s seconds of scaled game time (stands still at time scale 0).
struct Seconds {
  double s;
};
// co_await RealSeconds{s}: wait s seconds of real time, whatever the time scale.
struct RealSeconds {
  double s;
};
// co_await NextFrame{}: resume in the next frame's sequence phase.
struct NextFrame {};

namespace detail {
void* poolAllocate(std::size_t bytes);
void poolFree(void* p, std::size_t bytes) noexcept;
}  // namespace detail

class Task {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::string_view name;  // names are string literals or live in the frame itself
    uint64_t serial = 0;
    uint64_t readyFrame = 0;  // never resumed before this frame: a wait always spans a frame
    double wake = 0;          // time at which the wait is over (scaled or real clock)
    bool real = false;
    bool dead = false;            // stopped: destroyed by the scheduler at the next safe point
    bool outlivesHiding = false;  // SequenceLife::UntilDestroyed
    bool running = false;         // inside resume(): must not be destroyed from within

    Task get_return_object() { return Task(coro::handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }

    coro::suspend_always await_transform(Seconds w) noexcept;
    coro::suspend_always await_transform(RealSeconds w) noexcept;
    coro::suspend_always await_transform(NextFrame) noexcept;

    static void* operator new(std::size_t n) { return detail::poolAllocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { detail::poolFree(p, n); }
  };
  using Handle = coro::handle<promise_type>;

  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Task(const Task&) = delete;
  Task& operator=(Task&&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  explicit Task(Handle h) : h_(h) {}
  Handle h_;
};

// Hears of every sequence started, with its owner and name: drawn-only effects learn of a hurt
// flash this way. It only reads; it never starts, stops or changes a sequence.
class SequenceWatcher {
 public:
  virtual ~SequenceWatcher() = default;
  virtual void sequenceStarted(const Component& owner, std::string_view name) = 0;
};

// Runs the sequences of one world, in the order they were started.
class Scheduler {
 public:
  struct Clock {
    double scaled = 0;   // game clock, seconds
    double real = 0;     // real time, seconds
    uint64_t frame = 0;  // frame number
  };

  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs task up to its first wait, then keeps it until it ends.
  SequenceHandle start(Component& owner, std::string_view name, Task task,
                       SequenceLife life = SequenceLife::UntilDeactivated);
  void stop(SequenceHandle h);
  void stop(const Component& owner, std::string_view name);  // every one of that name
  void stopAll(const Component& owner);
  // Ends the sequences whose owner's object is not active in the scene (after a deactivation),
  // except UntilDestroyed ones whose object is only hidden.
  void endInactive();
  // Resumes every sequence whose wait is over; called once per frame after the per-frame calls.
  void resumeDue();
  void clear();  // scene unload

  bool running(SequenceHandle h) const;
  size_t count() const { return live_.size(); }
  size_t countNamed(const Component& owner, std::string_view name) const;
  const Clock& clock() const { return clock_; }
  // At most one watcher (null: none), told before the sequence's first step runs.
  void setWatcher(SequenceWatcher* w) { watcher_ = w; }
  SequenceWatcher* watcher() const { return watcher_; }

 private:
  void resumeOne(Task::Handle h);
  void kill(Task::Handle h);
  void compact();

  const Clock& clock_;
  SequenceWatcher* watcher_ = nullptr;
  std::vector<Task::Handle> live_;
  uint64_t nextSerial_ = 1;
  bool dirty_ = false;  // some entries are dead or done and wait for compact()
  // resumeDue walks live_ by index: a sequence that hides an object (endInactive) must not
  // free or move entries under it; compact() waits for the walk to end.
  bool resuming_ = false;
};

}  // namespace ember
