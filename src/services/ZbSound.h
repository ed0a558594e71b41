#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace pel {

class AudioSource;
class MainControl;

// The short effects the game can play.
enum class SoundType {
    None = 0,
    Buttonclick = 1,
    GoldInscrease = 2,
    GoldNo = 3,
    BallStart = 4,
    BallPassed = 5,
    BallDestroy = 6,
    BallBomb = 7,
    Fireworks = 8,
};

// A small sound service: four audio sources on child nodes, clips assigned in the authored scene
// (resource paths; empty is unassigned), and play() for one effect by type. An effect is heard
// only while both this service's switch and the player's sound setting are on.
class ZbSound : public Component {
public:
    AudioSource* sourceBackground = nullptr;
    AudioSource* sourceBackground2 = nullptr;
    AudioSource* sourceGame = nullptr;
    AudioSource* sourceGame2 = nullptr;
    MainControl* mc = nullptr;
    std::string gameAudio1, gameAudio2, gameEndClip;  // no use in the game
    std::string background1, background2;
    std::string goldAdd, goldNo, buttonClickClip, ballStart, ballPassed, ballDestroy, ballBomb, fireworks;
    bool isSound = false;
    bool isMusic = false;  // nothing reads or writes it

    void firstSetting();
    void play(SoundType soundType);
    void setSound(bool isSound_) { isSound = isSound_; }
    // Music never plays: these stay empty.
    void setMusic(bool) {}
    void backgroundMainWait(bool) {}
    void backgroundGameGround(bool) {}
    void playBackGround() {}
};

}  // namespace pel
