// The advertising service client: banners, interstitials and the program-wide rewarded video,
// each with load, is-loaded and show, and loaded / opening / closed events.
//
// A platform back end implements AdsService over its SDK. SDK callbacks may arrive on a thread
// of their own: the back end hands them to post(), and pump() (main thread, once per frame)
// delivers them, so every handler runs on the main thread. The headless FakeAds below loads
// after a scripted number of frames, records every request and never touches a network.
//
// The game reaches the client as world().ads(); the engine holds it in its ad service (Ads below),
// pumps it once a frame, and lets a back end or a test put another client in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

class World;
struct Time;

enum class AdKind { Banner, Interstitial, RewardedVideo };
const char* adKindName(AdKind k);  // "banner", "interstitial", "rewarded video"

// A banner's size in the service's units. Custom sizes follow the current screen orientation.
struct AdSize {
  int width = 0, height = 0;
  bool fullWidthAdaptive = false;  // full screen width, height chosen by the service
  static AdSize custom(int w, int h) { return {w, h, false}; }
  static AdSize adaptiveFullWidth() { return {0, 0, true}; }
  std::string text() const;  // "320x30" or "full-width adaptive"
};

enum class AdPosition { Top, Bottom };

// One ad request: its options (only test devices so far).
struct AdRequest {
  std::vector<std::string> testDevices;
};
class AdRequestBuilder {
 public:
  AdRequestBuilder& addTestDevice(std::string id) {
    request_.testDevices.push_back(std::move(id));
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// What an event hands its handlers: the sender and the event's record.
struct AdEventArgs {
  AdKind kind;
  uint64_t serial = 0;  // unique per delivered event, for handlers that must act once per event
};
using AdHandler = std::function<void(const void* sender, const AdEventArgs&)>;

// Ends its subscription when destroyed, so a handler is never reached after its owner is gone.
// Safe to outlive the event it came from.
class AdSubscription {
 public:
  AdSubscription() = default;
  AdSubscription(AdSubscription&&) noexcept = default;
  AdSubscription& operator=(AdSubscription&& o) noexcept;
  ~AdSubscription() { reset(); }
  void reset();
  explicit operator bool() const { return !hub_.expired(); }

 private:
  friend class AdEvent;
  struct Hub;
  AdSubscription(std::weak_ptr<Hub> hub, uint64_t id) : hub_(std::move(hub)), id_(id) {}
  std::weak_ptr<Hub> hub_;
  uint64_t id_ = 0;
};

// One event: handlers run in the order they were added. A handler may add or end subscriptions
// while the event is being delivered (new ones see the next delivery).
class AdEvent {
 public:
  AdEvent();
  [[nodiscard]] AdSubscription add(AdHandler handler);
  void raise(const void* sender, const AdEventArgs& args);
  size_t handlerCount() const;

 private:
  std::shared_ptr<AdSubscription::Hub> hub_;
};

struct AdEvents {
  AdEvent loaded, opening, closed;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  AdEvents events;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void load(const AdRequest& request) = 0;
  // True once an advertisement has arrived and has not been shown yet.
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  AdEvents events;
};

// The single rewarded-video instance of the program: its loaded state and events span scenes.
class RewardedVideoAd {
 public:
  virtual ~RewardedVideoAd() = default;
  virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  AdEvents events;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void initialize(const std::string& applicationId) = 0;
  virtual std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
  virtual RewardedVideoAd& rewardedVideo() = 0;

  // Any thread: queues work (an SDK callback) for the main thread.
  void post(std::function<void()> work);
  // Main thread: delivers what was posted and lets the client advance one frame (the engine's ad
  // service calls it once a frame). Runs at most once per frame number.
  void pump(uint64_t frame);

 protected:
  virtual void advance(uint64_t /*frame*/) {}

 private:
  std::mutex inboxMutex_;
  std::vector<std::function<void()>> inbox_;
  uint64_t pumpedFrame_ = 0;
  bool pumped_ = false;
};

// One request or event seen by the fake client, for tests and the state dump.
struct AdRecord {
  uint64_t frame = 0;
  std::string kind;         // "client", "banner", "interstitial", "rewarded video"
  std::string action;       // initialize, create, load, loaded, load failed, show, opening, closed,
                            // destroy
  std::string adUnitId;     // empty for the client
  std::string detail;       // banner size and position, or why a show did nothing
  bool testDevice = false;  // the request carried a test device
  std::string size;         // a banner's create: its size ("320x50", "full-width adaptive")
  std::string position;     // a banner's create: "top" or "bottom"
};

// Headless, deterministic client. Loads complete `loadFrames` frames after the request (0: inside
// the load call); a shown interstitial or rewarded video opens at once and closes `showFrames`
// frames later (0: inside the show call), and must be loaded again before it can show again.
// A banner's show only records it. Scheduled steps of an ad that is gone are dropped.
class FakeAds : public AdsService {
 public:
  explicit FakeAds(const Time& time, int loadFrames = 1, int showFrames = 0);
  ~FakeAds() override;

  void initialize(const std::string& applicationId) override;
  std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  RewardedVideoAd& rewardedVideo() override;

  // Script.
  void setLoadFrames(int frames) { loadFrames_ = frames; }
  void setShowFrames(int frames) { showFrames_ = frames; }
  void setLoadsFail(AdKind kind, bool fail);  // later loads of that kind fail (no retry)

  // What happened.
  // At least the latest kKeptRecords (base/Records.h): a level asks for its ads each time it
  // loads, and a long run loads thousands; older ones are dropped and counted.
  static constexpr size_t kKeptRecords = 1000;
  const std::vector<AdRecord>& records() const { return records_; }
  uint64_t recordsDropped() const { return dropped_; }
  int count(std::string_view kind, std::string_view action) const;
  int initializeCount() const { return initializeCount_; }
  // The last application id and every test device passed in; kept out of records() and the
  // dump, which may end up in logs.
  const std::string& applicationId() const { return applicationId_; }
  const std::vector<std::string>& testDevicesSeen() const { return testDevices_; }

 protected:
  void advance(uint64_t frame) override;

 private:
  friend struct FakeAdState;
  struct Pending {
    uint64_t due;
    std::function<void()> run;
  };
  void record(AdKind kind, std::string action, std::string unit, std::string detail = {},
              bool testDevice = false);
  void later(int frames, std::function<void()> run);  // 0 frames: now
  uint64_t frameNow() const;

  const Time& time_;
  int loadFrames_, showFrames_;
  bool fails_[3] = {false, false, false};
  int initializeCount_ = 0;
  std::string applicationId_;
  std::vector<std::string> testDevices_;
  std::vector<AdRecord> records_;
  uint64_t dropped_ = 0;
  std::vector<Pending> pending_;
  std::unique_ptr<RewardedVideoAd> rewarded_;
  uint64_t serial_ = 0;
};

// The ad service of a run: its client, kept for the whole run (the rewarded video outlives
// scenes), a FakeAds until a back end or a test puts another in its place.
class Ads {
 public:
  explicit Ads(const Time& time) : service_(std::make_unique<FakeAds>(time)) {}
  AdsService& client() { return *service_; }
  // Takes over `service`. The previous client is kept until the run ends, as ads it made may
  // still be held by the scene's components.
  void replace(std::unique_ptr<AdsService> service);
  // Once a frame, after the components' updates: the client's events reach the game.
  void pump(uint64_t frame) { service_->pump(frame); }
  // The fake client's record as JSON (empty array for another client), for the state dump: one
  // entry per request, show or event, in order: {"frame", "kind", "action", "adUnitId",
  // "testDevice"}, with "size" and "position" for a banner's create and "detail" where a show did
  // nothing. The application id and the test device's id are never in it.
  nlohmann::json dump() const;
  // How many of the fake client's oldest records were dropped (0 for another client).
  uint64_t dropped() const;

 private:
  std::unique_ptr<AdsService> service_;
  std::vector<std::unique_ptr<AdsService>> retired_;
};

}  // namespace ember
