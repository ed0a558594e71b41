#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

// Why an ad request failed, as the ad service reports it.
enum class AdError { Unknown, NotInitialized, NotReady, NoFill, InvalidArgument, InternalError, Timeout };
const char* adErrorName(AdError error);

// What the game hears from the ad service. Every callback arrives on the main thread, at the start
// of a frame after the request, never inside the call that made it.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void onInitializationComplete() {}
    virtual void onInitializationFailed(AdError, std::string_view /*message*/) {}
    virtual void onAdLoaded(std::string_view /*adUnit*/) {}
    virtual void onAdFailedToLoad(std::string_view /*adUnit*/, AdError, std::string_view /*message*/) {}
    virtual void onShowFailure(std::string_view /*adUnit*/, AdError, std::string_view /*message*/) {}
    virtual void onShowStart(std::string_view /*adUnit*/) {}
    virtual void onShowClick(std::string_view /*adUnit*/) {}
    virtual void onShowComplete(std::string_view /*adUnit*/) {}
};

// One request made or one callback delivered, kept so tests and the driver see what happened.
struct AdEvent {
    std::string op;      // initialize, initialized, initializeFailed, load, loaded, loadFailed, show,
                         // showStart, showComplete, showFailed
    std::string adUnit;  // or the game identifier for initialize
    std::string detail;  // error kind and message of a failure
};

// Interstitial ads: initialise once, load an ad unit, show it. Each request ends in one callback
// (success or failure) delivered by deliver(), which the engine calls at the start of every frame.
// A listener that goes away first calls forget() so nothing is delivered to it afterwards.
class AdService {
public:
    static constexpr std::size_t kMaxEvents = 512;

    virtual ~AdService() = default;

    void initialize(std::string_view gameId, bool testMode, AdListener* listener);
    bool isInitialized() const { return initialized_; }
    void load(std::string_view adUnit, AdListener* listener);
    void show(std::string_view adUnit, AdListener* listener);

    // Runs the callbacks that are due; `dtSeconds` is the frame time, for services that count.
    void deliver(float dtSeconds);
    // Also for what a service holds beyond the pending callbacks (a card waiting to close).
    void forget(const AdListener* listener);

    // The newest kMaxEvents requests and callbacks, oldest first.
    const std::deque<AdEvent>& events() const { return events_; }

protected:
    // Each decides the outcome of one request and posts exactly one callback for it.
    virtual void doInitialize(std::string_view gameId, bool testMode, AdListener* listener) = 0;
    virtual void doLoad(std::string_view adUnit, AdListener* listener) = 0;
    virtual void doShow(std::string_view adUnit, AdListener* listener) = 0;
    virtual void tick(float /*dtSeconds*/) {}
    virtual void forgotten(const AdListener* /*listener*/) {}

    // The outcome reaches `listener` at the next deliver(); `event` is recorded then.
    void post(AdListener* listener, AdEvent event, std::function<void(AdListener&)> call);
    void setInitialized(bool initialized) { initialized_ = initialized; }
    bool initRequested() const { return initRequested_; }
    void record(AdEvent event);

private:
    struct Pending {
        AdListener* listener;
        AdEvent event;
        std::function<void(AdListener&)> call;
    };
    std::vector<Pending> pending_;
    std::deque<AdEvent> events_;
    bool initialized_ = false;
    bool initRequested_ = false;
};

// Headless and tests: the outcome of each kind of request is scripted (all succeed until told).
// A show needs a loaded ad and uses it up, as a real interstitial is, so a second show without a
// new load fails with NotReady.
class ScriptedAdService : public AdService {
public:
    struct Script {
        bool initialize = true;
        bool load = true;
        bool show = true;
        std::string message = "scripted failure";
    };
    Script script;
    int loadedCount() const { return loaded_; }

protected:
    void doInitialize(std::string_view gameId, bool testMode, AdListener* listener) override;
    void doLoad(std::string_view adUnit, AdListener* listener) override;
    void doShow(std::string_view adUnit, AdListener* listener) override;

    int loaded_ = 0;  // interstitials ready to show
};

}  // namespace pel
