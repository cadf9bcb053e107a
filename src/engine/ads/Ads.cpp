/*
 * Delivers ad events to handlers on the main thread and simulates an ad client without an SDK or a
 * network. Other threads leave work in an inbox; once per frame number, pump() runs that work and
 * then advance(), where the fake runs the load and close steps that have come due. Each fake ad
 * shares its load and show logic through FakeAdState, which writes to the client's records and
 * raises the ad's events. The fake keeps references to its clock and its ads keep references to
 * the client, so both must outlive their users.
 */
#include "engine/ads/Ads.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/Records.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace ember {

// These strings are also what records store as their kind, so a caller of count() must pass
// exactly the same text.
const char* adKindName(AdKind k) {
  switch (k) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::RewardedVideo:
      return "rewarded video";
  }
  return "?";
}

std::string AdSize::text() const {
  // Checked first because an adaptive size carries 0 for both numbers; custom(320, 50) gives
  // "320x50".
  if (fullWidthAdaptive) return "full-width adaptive";
  return std::to_string(width) + "x" + std::to_string(height);
}

// --- events

struct AdSubscription::Hub {
  struct Entry {
    uint64_t id;
    AdHandler handler;  // empty once unsubscribed
  };
  std::vector<Entry> entries;
  uint64_t nextId = 1;
  int delivering = 0;  // nesting depth of raise(); entries are erased only at depth 0

  void compact() {
    // Erasing during a delivery would shift entries under the index loop in raise(). With a raise
    // nested in another, the inner one ends at depth 1 and leaves the erasing to the outer one.
    if (delivering) return;
    std::erase_if(entries, [](const Entry& e) { return !e.handler; });
  }
};

AdSubscription& AdSubscription::operator=(AdSubscription&& o) noexcept {
  // Without this check, assigning a subscription to itself would end it in reset().
  if (this != &o) {
    reset();
    hub_ = std::move(o.hub_);
    id_ = o.id_;
    o.hub_.reset();
  }
  return *this;
}

void AdSubscription::reset() {
  // The event holds the hub strongly and subscriptions only weakly, so the lock fails once the
  // event is gone and there is nothing left to end. A second reset() also ends here.
  if (auto hub = hub_.lock()) {
    for (auto& e : hub->entries)
      if (e.id == id_) e.handler = nullptr;
    hub->compact();
  }
  hub_.reset();
}

AdEvent::AdEvent() : hub_(std::make_shared<AdSubscription::Hub>()) {}

AdSubscription AdEvent::add(AdHandler handler) {
  const uint64_t id = hub_->nextId++;
  hub_->entries.push_back({id, std::move(handler)});
  return AdSubscription(hub_, id);
}

void AdEvent::raise(const void* sender, const AdEventArgs& args) {
  auto hub = hub_;  // a handler may end the event's owner
  ++hub->delivering;
  // By index and up to the count at entry: handlers added meanwhile wait for the next event.
  const size_t n = hub->entries.size();
  for (size_t i = 0; i < n; ++i) {
    // Tested at each step rather than up front, because an earlier handler in this same delivery
    // may have ended a later one's subscription.
    if (!hub->entries[i].handler) continue;
    // The copy also survives an add() from inside the handler, which may reallocate the entries.
    AdHandler h = hub->entries[i].handler;  // the entry may be cleared while it runs
    h(sender, args);
  }
  --hub->delivering;
  hub->compact();
}

size_t AdEvent::handlerCount() const {
  return std::count_if(hub_->entries.begin(), hub_->entries.end(),
                       [](const auto& e) { return static_cast<bool>(e.handler); });
}

// --- main-thread delivery

void AdsService::post(std::function<void()> work) {
  std::lock_guard lock(inboxMutex_);
  inbox_.push_back(std::move(work));
}

void AdsService::pump(uint64_t frame) {
  // The flag is needed because pumpedFrame_ starts at 0: without it, the first pump of frame 0
  // would be taken for a repeat.
  if (pumped_ && frame == pumpedFrame_) return;
  pumped_ = true;
  pumpedFrame_ = frame;
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(inboxMutex_);
    // Taking the whole batch lets the work run with the mutex released, so it may call post()
    // itself without deadlocking; what it posts waits for the next pump.
    work.swap(inbox_);
  }
  for (auto& w : work) w();
  advance(frame);
}

// --- the fake client

// The shared load / show behaviour of the fake's three kinds of ad. Owned by its ad; scheduled
// steps hold it weakly, so an ad destroyed with its scene simply stops.
struct FakeAdState : std::enable_shared_from_this<FakeAdState> {
  FakeAds& client;
  AdKind kind;
  std::string unit;
  AdEvents& events;
  const void* sender;
  bool loading = false;
  bool loaded = false;

  FakeAdState(FakeAds& c, AdKind k, std::string u, AdEvents& e, const void* s)
      : client(c), kind(k), unit(std::move(u)), events(e), sender(s) {}

  // The serial is counted per client, not per ad, so events of different ads never share one; the
  // first is 1.
  void raise(AdEvent& ev) { ev.raise(sender, {kind, ++client.serial_}); }

  void load(const AdRequest& request) {
    const bool test = !request.testDevices.empty();
    for (auto& d : request.testDevices) client.testDevices_.push_back(d);
    client.record(kind, "load", unit, {}, test);
    // Set before scheduling, since with 0 load frames the step runs inside later() and would find
    // nothing loading.
    loading = true;
    std::weak_ptr<FakeAdState> self = weak_from_this();
    client.later(client.loadFrames_, [self] {
      auto s = self.lock();
      // Two loads requested before either completes schedule two steps; the first clears the flag
      // and the second stops here, so loaded is raised once.
      if (!s || !s->loading) return;
      s->loading = false;
      // Read when the load completes, not when it was requested, so setLoadsFail() also affects
      // loads already under way. A failure raises no event.
      if (s->client.fails_[static_cast<int>(s->kind)]) {
        s->client.record(s->kind, "load failed", s->unit);
        return;
      }
      s->loaded = true;
      s->client.record(s->kind, "loaded", s->unit);
      s->raise(s->events.loaded);
    });
  }

  void show() {
    if (kind == AdKind::Banner) {
      client.record(kind, "show", unit, loaded ? "" : "not loaded yet");
      return;
    }
    if (!loaded) {
      client.record(kind, "show", unit, "not loaded");
      return;
    }
    // Cleared before opening is raised, so a handler sees the ad as used up, and a load it starts,
    // even one completing at once, is not wiped out afterwards.
    loaded = false;  // one showing per load
    client.record(kind, "show", unit);
    client.record(kind, "opening", unit);
    raise(events.opening);
    std::weak_ptr<FakeAdState> self = weak_from_this();
    client.later(client.showFrames_, [self] {
      auto s = self.lock();
      if (!s) return;
      s->client.record(s->kind, "closed", s->unit);
      s->raise(s->events.closed);
    });
  }
};

namespace {

class FakeBanner : public BannerView {
 public:
  FakeBanner(FakeAds& c, const std::string& unit)
      : state_(std::make_shared<FakeAdState>(c, AdKind::Banner, unit, events, this)) {}
  void load(const AdRequest& r) override { state_->load(r); }
  void show() override { state_->show(); }
  std::shared_ptr<FakeAdState> state_;
};

class FakeInterstitial : public InterstitialAd {
 public:
  FakeInterstitial(FakeAds& c, const std::string& unit)
      : state_(std::make_shared<FakeAdState>(c, AdKind::Interstitial, unit, events, this)) {}
  void load(const AdRequest& r) override { state_->load(r); }
  bool isLoaded() const override { return state_->loaded; }
  void show() override { state_->show(); }
  std::shared_ptr<FakeAdState> state_;
};

class FakeRewarded : public RewardedVideoAd {
 public:
  explicit FakeRewarded(FakeAds& c)
      : state_(std::make_shared<FakeAdState>(c, AdKind::RewardedVideo, "", events, this)) {}
  void load(const AdRequest& r, const std::string& unit) override {
    // The one rewarded ad is created without a unit, so later show and closed records carry the
    // unit of the latest load.
    state_->unit = unit;
    state_->load(r);
  }
  bool isLoaded() const override { return state_->loaded; }
  void show() override { state_->show(); }
  std::shared_ptr<FakeAdState> state_;
};

// Reports its destruction (a banner leaves the screen with its scene).
template <class Base>
class Recorded : public Base {
 public:
  template <class... A>
  explicit Recorded(std::function<void()> onGone, A&&... a)
      : Base(std::forward<A>(a)...), onGone_(std::move(onGone)) {}
  // Runs before the base part is destroyed. The callback records into the client, which must
  // therefore still exist.
  ~Recorded() override { onGone_(); }

 private:
  std::function<void()> onGone_;
};

}  // namespace

FakeAds::FakeAds(const Time& time, int loadFrames, int showFrames)
    : time_(time), loadFrames_(loadFrames), showFrames_(showFrames) {}

FakeAds::~FakeAds() = default;

uint64_t FakeAds::frameNow() const {
  return time_.frame();
}

void FakeAds::record(AdKind kind, std::string action, std::string unit, std::string detail,
                     bool testDevice) {
  // Trimming comes before the append, so the new record is at the back when this returns;
  // createBanner() relies on that.
  dropOldest(records_, kKeptRecords, dropped_);
  records_.push_back({frameNow(), adKindName(kind), std::move(action), std::move(unit),
                      std::move(detail), testDevice});
}

void FakeAds::later(int frames, std::function<void()> run) {
  if (frames <= 0) return run();
  // Scheduled at frame 10 with 2 frames, a step is due at 12 and runs in the first advance() that
  // reaches 12 or more.
  pending_.push_back({frameNow() + static_cast<uint64_t>(frames), std::move(run)});
}

void FakeAds::advance(uint64_t frame) {
  // Due steps in the order they were scheduled; steps they schedule wait for a later frame.
  std::vector<Pending> due;
  // Steps not yet due move to the front, both groups keeping their order: with dues 5, 7, 6 at
  // frame 6, 7 stays pending and 5, 6 run.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [frame](const Pending& p) { return p.due > frame; });
  std::move(split, pending_.end(), std::back_inserter(due));
  // Due steps leave the list before any runs, because a step may call later() and grow pending_.
  pending_.erase(split, pending_.end());
  for (auto& p : due) p.run();
}

void FakeAds::initialize(const std::string& applicationId) {
  ++initializeCount_;
  applicationId_ = applicationId;
  dropOldest(records_, kKeptRecords, dropped_);
  // Appended directly because "client" is not an AdKind that record() could name.
  records_.push_back({frameNow(), "client", "initialize", {}, {}, false});
}

std::unique_ptr<BannerView> FakeAds::createBanner(const std::string& adUnitId, AdSize size,
                                                  AdPosition position) {
  const std::string where = position == AdPosition::Top ? "top" : "bottom";
  record(AdKind::Banner, "create", adUnitId, size.text() + " " + where);
  records_.back().size = size.text();
  records_.back().position = where;
  return std::make_unique<Recorded<FakeBanner>>(
      [this, adUnitId] { record(AdKind::Banner, "destroy", adUnitId); }, *this, adUnitId);
}

std::unique_ptr<InterstitialAd> FakeAds::createInterstitial(const std::string& adUnitId) {
  record(AdKind::Interstitial, "create", adUnitId);
  return std::make_unique<FakeInterstitial>(*this, adUnitId);
}

RewardedVideoAd& FakeAds::rewardedVideo() {
  // Made on first use and then kept as long as the client, so its loaded state and handlers
  // persist between callers.
  if (!rewarded_) rewarded_ = std::make_unique<FakeRewarded>(*this);
  return *rewarded_;
}

void FakeAds::setLoadsFail(AdKind kind, bool fail) {
  fails_[static_cast<int>(kind)] = fail;
}

int FakeAds::count(std::string_view kind, std::string_view action) const {
  // Sees only the records still kept, so the result can fall short of the true total once old ones
  // have been dropped.
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const AdRecord& r) {
    return r.kind == kind && r.action == action;
  }));
}

// --- the run's ad service

AdsService& World::ads() {
  return ads_->client();
}

void Ads::replace(std::unique_ptr<AdsService> service) {
  // Destroying the old client here would leave its ads with dangling references, for instance when
  // a banner records its own destruction.
  retired_.push_back(std::move(service_));
  service_ = std::move(service);
}

uint64_t Ads::dropped() const {
  auto* fake = dynamic_cast<const FakeAds*>(service_.get());
  return fake ? fake->recordsDropped() : 0;
}

nlohmann::json Ads::dump() const {
  nlohmann::json out = nlohmann::json::array();
  auto* fake = dynamic_cast<const FakeAds*>(service_.get());
  if (!fake) return out;
  for (auto& r : fake->records()) {
    nlohmann::json j = {{"frame", r.frame},
                        {"kind", r.kind},
                        {"action", r.action},
                        {"adUnitId", r.adUnitId},
                        {"testDevice", r.testDevice}};
    // Only a banner's create fills in size, and its detail holds the same size and position as one
    // text, so detail is left out there.
    if (!r.size.empty()) {
      j["size"] = r.size;
      j["position"] = r.position;
    } else if (!r.detail.empty()) {
      j["detail"] = r.detail;
    }
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace ember
