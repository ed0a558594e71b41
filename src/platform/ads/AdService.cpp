/*
 * Keeps ad requests and their outcomes apart in time: a request is logged and handed to the
 * service's own do-method, which queues the outcome with post(), and deliver() later logs that
 * outcome and calls the listener. The scripted service decides outcomes from its script, the
 * initialisation flags and a count of loaded ads that is shared by load and show. A show succeeds
 * only after a successful initialisation and a load.
 */
#include "platform/ads/AdService.h"

#include <utility>

namespace pel {

// Values outside the enum also fall through to "Unknown", and the returned literals stay valid for
// the whole run.
const char* adErrorName(AdError error) {
    switch (error) {
    case AdError::NotInitialized: return "NotInitialized";
    case AdError::NotReady: return "NotReady";
    case AdError::NoFill: return "NoFill";
    case AdError::InvalidArgument: return "InvalidArgument";
    case AdError::InternalError: return "InternalError";
    case AdError::Timeout: return "Timeout";
    case AdError::Unknown: break;
    }
    return "Unknown";
}

void AdService::initialize(std::string_view gameId, bool testMode, AdListener* listener) {
    record({"initialize", std::string(gameId), testMode ? "test" : ""});
    // Set before the outcome is known, so a load made right after this call already counts as
    // following an initialisation.
    initRequested_ = true;
    doInitialize(gameId, testMode, listener);
}

void AdService::load(std::string_view adUnit, AdListener* listener) {
    record({"load", std::string(adUnit), ""});
    doLoad(adUnit, listener);
}

void AdService::show(std::string_view adUnit, AdListener* listener) {
    record({"show", std::string(adUnit), ""});
    doShow(adUnit, listener);
}

void AdService::post(AdListener* listener, AdEvent event, std::function<void(AdListener&)> call) {
    pending_.push_back({listener, std::move(event), std::move(call)});
}

void AdService::deliver(float dtSeconds) {
    // Runs before the queue is taken, so an outcome posted by tick() goes out in this same call.
    tick(dtSeconds);
    // A callback may make a new request; that one waits for the next frame.
    std::vector<Pending> due = std::move(pending_);
    pending_.clear();
    for (Pending& p : due) {
        record(std::move(p.event));
        if (p.listener && p.call) p.call(*p.listener);
    }
}

void AdService::forget(const AdListener* listener) {
    // The entry stays queued with a null listener, so deliver() still logs its event but calls
    // nobody.
    for (Pending& p : pending_)
        if (p.listener == listener) p.listener = nullptr;
    forgotten(listener);
}

void AdService::record(AdEvent event) {
    events_.push_back(std::move(event));
    while (events_.size() > kMaxEvents) events_.pop_front();
}

void ScriptedAdService::doInitialize(std::string_view, bool, AdListener* listener) {
    if (script.initialize) {
        setInitialized(true);
        post(listener, {"initialized", "", ""}, [](AdListener& l) { l.onInitializationComplete(); });
        return;
    }
    // Copied now, so changing the script before delivery does not alter this failure.
    const std::string message = script.message;
    post(listener, {"initializeFailed", "", std::string(adErrorName(AdError::InternalError)) + " - " + message},
         [message](AdListener& l) { l.onInitializationFailed(AdError::InternalError, message); });
}

void ScriptedAdService::doLoad(std::string_view adUnit, AdListener* listener) {
    const std::string unit(adUnit);
    AdError error = AdError::NoFill;
    if (!initRequested()) error = AdError::NotInitialized;
    if (error != AdError::NotInitialized && script.load) {
        // Counted at the request, not at the callback, so a show in the same frame can already use
        // the ad.
        ++loaded_;
        post(listener, {"loaded", unit, ""}, [unit](AdListener& l) { l.onAdLoaded(unit); });
        return;
    }
    const std::string message = script.message;
    post(listener, {"loadFailed", unit, std::string(adErrorName(error)) + " - " + message},
         [unit, error, message](AdListener& l) { l.onAdFailedToLoad(unit, error, message); });
}

void ScriptedAdService::doShow(std::string_view adUnit, AdListener* listener) {
    const std::string unit(adUnit);
    AdError error = AdError::InternalError;
    std::string message = script.message;
    if (!isInitialized()) {
        error = AdError::NotInitialized;
        message = "the ad service is not initialised";
    } else if (loaded_ <= 0) {
        error = AdError::NotReady;
        message = "no interstitial is loaded";
    } else if (script.show) {
        // Two loads followed by one show leave a count of 1, enough for one more show.
        --loaded_;
        post(listener, {"showStart", unit, ""}, [unit](AdListener& l) { l.onShowStart(unit); });
        post(listener, {"showComplete", unit, ""}, [unit](AdListener& l) { l.onShowComplete(unit); });
        return;
    } else {
        --loaded_;  // a failed show still spends the ad
    }
    post(listener, {"showFailed", unit, std::string(adErrorName(error)) + " - " + message},
         [unit, error, message](AdListener& l) { l.onShowFailure(unit, error, message); });
}

}  // namespace pel
