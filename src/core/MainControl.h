#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/scene/Component.h"
#include "services/ServiceSettings.h"

namespace pel {

class SceneNode;
class PanelMain;
class PanelAdmin;
class PanelAway;
class ZbPrefs;
class LevelControl;
class LevelCreate;
class MotionControl;
class ZBInternetSend;
class ZbStatics;
class ZBCamera;
class ZBAds;
class ZBRateUs;
class ZbSound;
class ZbVibration;
class PanelSettings;

// Root controller of the game scene: owns the references to every other controller and runs the
// start-up sequence once per launch.
class MainControl : public Component {
public:
    int version = PELMORA_BUILD_VERSION;  // build version, at least 1
    bool isInternetSend = false;          // master switch of all server traffic
    bool isPrefs_NotDelete = true;        // false erases the store at every launch
    PanelMain* pm = nullptr;
    PanelAdmin* panelAdmin = nullptr;
    ZbPrefs* zbPrefs = nullptr;
    SceneNode* emptyObject = nullptr;  // timer node: animated only to time waits
    LevelControl* levelControl = nullptr;
    LevelCreate* levelCreate = nullptr;
    MotionControl* motionControl = nullptr;
    ZBInternetSend* zBInternetSend = nullptr;
    ZBInternetSend* zBInternetSendFirstSetting = nullptr;
    ZbStatics* zbStatics = nullptr;
    ZBCamera* zBCamera = nullptr;
    ZBAds* zBAds = nullptr;
    ZBRateUs* zBRateUs = nullptr;
    ZbSound* zbSound = nullptr;  // the effects of the game's moments
    ZbVibration* zbVibration = nullptr;
    PanelSettings* panelSettings = nullptr;  // the player's settings panel
    PanelAway* panelAway = nullptr;  // what the crew did while the player was away

    // While the crew plays the time away unattended: no interstitial is tried (nobody would see it).
    bool isAwayPlaying = false;

    // Our own setting: the shortcuts that change the game work only for developers.
    bool developerMode = false;
    // A developer may switch the server protocol on for one run; start-up honours it only in
    // developer mode, right after setting isInternetSend off.
    bool internetSendForRun = false;
    // Server address, marker values and ad account, from the settings file.
    ServiceSettings serviceSettings;

    // Every post started, oldest first (at most kMaxReports), marker values masked.
    static constexpr std::size_t kMaxReports = 1000;
    const std::deque<ReportPost>& reports() const { return reports_; }
    // Returns the post's sequence number for journalOutcome.
    std::size_t journalReport(const std::string& table, const std::string& address, const std::vector<FormField>& form);
    void journalOutcome(std::size_t sequence, HttpOutcome outcome, int status);

    // Scene start: start-up runs as a deferred call 0.1 s later.
    void onSceneStart();
    void firstSetting();
    void internetttenIlkAyarlariCek();  // asks the server for tuning values
    // Takes the server's tuning values when their setting number is higher than ours.
    void onTuningReply(const std::string& body);
    void showLoading(bool isLoading);
    void closeLoading();
    void oyna();  // marks the current level as playing
    void update(float dtSeconds);
    bool isStartedUp() const { return startedUp_; }

private:
    bool startedUp_ = false;
    std::deque<ReportPost> reports_;
    std::size_t reportsStarted_ = 0;
};

}  // namespace pel
