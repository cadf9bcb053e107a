#include "engine/scene/Sequence.h"

#include <algorithm>
#include <new>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ember {

namespace detail {
namespace {
// Size classes of 64 bytes up to 2 KiB; bigger frames go to the global heap. Freed frames stay
// in the class's free list, so a warm pool makes starting a sequence allocation-free.
constexpr std::size_t kGrain = 64, kClasses = 32;
struct FreeNode {
  FreeNode* next;
};
// Free lists per size class. Plain trivially destructible thread-locals: the hot path pays no
// thread-local initialisation check. The owner below frees the lists when the thread ends.
thread_local FreeNode* heads[kClasses] = {};
struct PoolOwner {
  ~PoolOwner() {
    for (auto*& h : heads)
      while (h) {
        FreeNode* n = h->next;
        ::operator delete(h);
        h = n;
      }
  }
};
thread_local bool ownerArmed = false;
void armOwner() {
  thread_local PoolOwner owner;
  ownerArmed = true;
}
}  // namespace

void* poolAllocate(std::size_t bytes) {
  const std::size_t c = (bytes + kGrain - 1) / kGrain;
  if (c >= kClasses) return ::operator new(bytes);
  if (FreeNode* n = heads[c]) {
    heads[c] = n->next;
    return n;
  }
  if (!ownerArmed) armOwner();
  return ::operator new(c* kGrain);
}

void poolFree(void* p, std::size_t bytes) noexcept {
  const std::size_t c = (bytes + kGrain - 1) / kGrain;
  if (c >= kClasses) return ::operator delete(p);
  auto* n = static_cast<FreeNode*>(p);
  n->next = heads[c];
  heads[c] = n;
}
}  // namespace detail

coro::suspend_always Task::promise_type::await_transform(Seconds w) noexcept {
  const auto& c = scheduler->clock();
  real = false;
  wake = c.scaled + w.s;
  readyFrame = c.frame + 1;
  return {};
}

coro::suspend_always Task::promise_type::await_transform(RealSeconds w) noexcept {
  const auto& c = scheduler->clock();
  real = true;
  wake = c.real + w.s;
  readyFrame = c.frame + 1;
  return {};
}

coro::suspend_always Task::promise_type::await_transform(NextFrame) noexcept {
  const auto& c = scheduler->clock();
  real = true;
  wake = c.real;
  readyFrame = c.frame + 1;
  return {};
}

Scheduler::~Scheduler() {
  clear();
}

SequenceHandle Scheduler::start(Component& owner, std::string_view name, Task task,
                                SequenceLife life) {
  Task::Handle h = task.release();
  if (!h) return {};
  if (watcher_) watcher_->sequenceStarted(owner, name);
  auto& p = h.promise();
  p.outlivesHiding = life == SequenceLife::UntilDestroyed;
  p.scheduler = this;
  p.owner = &owner;
  p.name = name;
  p.serial = nextSerial_++;
  live_.push_back(h);
  const SequenceHandle id{p.serial};
  resumeOne(h);
  return id;
}

void Scheduler::resumeOne(Task::Handle h) {
  auto& p = h.promise();
  p.running = true;
  h.resume();
  p.running = false;
  if (h.done() || p.dead) dirty_ = true;
}

void Scheduler::kill(Task::Handle h) {
  h.promise().dead = true;
  dirty_ = true;
}

void Scheduler::stop(SequenceHandle id) {
  if (!id) return;
  for (auto h : live_)
    if (h.promise().serial == id.serial) return kill(h);
}

void Scheduler::stop(const Component& owner, std::string_view name) {
  for (auto h : live_) {
    auto& p = h.promise();
    if (p.owner == &owner && !p.dead && p.name == name) kill(h);
  }
}

void Scheduler::stopAll(const Component& owner) {
  for (auto h : live_)
    if (h.promise().owner == &owner) kill(h);
}

void Scheduler::endInactive() {
  for (auto h : live_) {
    const auto& p = h.promise();
    if (p.dead) continue;
    const GameObject& o = p.owner->gameObject();
    if (!o.activeInHierarchy() && (!p.outlivesHiding || o.destroyed())) kill(h);
  }
  compact();
}

bool Scheduler::running(SequenceHandle id) const {
  for (auto h : live_)
    if (h.promise().serial == id.serial) return !h.promise().dead && !h.done();
  return false;
}

size_t Scheduler::countNamed(const Component& owner, std::string_view name) const {
  size_t n = 0;
  for (auto h : live_) {
    auto& p = h.promise();
    if (p.owner == &owner && !p.dead && !h.done() && p.name == name) ++n;
  }
  return n;
}

void Scheduler::resumeDue() {
  // Sequences started while this runs are appended and wait for the next frame.
  const size_t n = live_.size();
  resuming_ = true;
  for (size_t i = 0; i < n; ++i) {
    Task::Handle h = live_[i];
    auto& p = h.promise();
    if (p.dead || h.done() || p.readyFrame > clock_.frame) continue;
    const double now = p.real ? clock_.real : clock_.scaled;
    // A tiny tolerance: 60 frames of 1/60 s add up to a hair under 1 s in floating point.
    if (now + 1e-9 < p.wake) continue;
    resumeOne(h);
  }
  resuming_ = false;
  compact();
}

void Scheduler::compact() {
  if (!dirty_ || resuming_) return;
  dirty_ = false;
  auto keep = live_.begin();
  for (auto it = live_.begin(); it != live_.end(); ++it) {
    Task::Handle h = *it;
    auto& p = h.promise();
    if (p.running) {  // stopped from inside itself: freed once it has suspended
      *keep++ = h;
      dirty_ = true;
      continue;
    }
    if (p.dead || h.done())
      h.destroy();
    else
      *keep++ = h;
  }
  live_.erase(keep, live_.end());
}

void Scheduler::clear() {
  for (auto h : live_) h.promise().dead = true;
  dirty_ = true;
  compact();
  // Anything still running (a sequence that unloads the scene) is left to finish its step.
}

}  // namespace ember
