#pragma once
#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// Hooks of the publisher's analytics kit at three moments: the game started, a level started, a
// level finished. No kit is bound; each hook writes its log line, most only while the settings
// record's isPublishertatics is on (read at every call, since the remote settings may change it).
class ZbStatics : public Component {
public:
    MainControl* mc = nullptr;

    void firstSetting();
    void gameStart();
    void levelStart(int levelNumber);
    void levelFinished(int levelNumber, bool isLevelComplete, int score);

private:
    bool switchedOn() const;
};

}  // namespace pel
