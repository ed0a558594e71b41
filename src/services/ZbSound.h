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
// Music: while the player's music setting is on, one background clip loops, background1 on the
// waiting screen (the level end) and background2 in play; a paused game pauses every sound.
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
    bool isMusic = false;  // the music switch, mirroring the settings record's

    void firstSetting();
    void play(SoundType soundType);
    void setSound(bool isSound_) { isSound = isSound_; }
    // The player's music switch: kept in the settings record (saved at once) and heard at once.
    void setMusic(bool isMusic_);
    // The screen's music: the waiting one or the game's; false stops it if it is the one playing.
    void backgroundMainWait(bool isPlay);
    void backgroundGameGround(bool isPlay);
    // Has the device loop what the screen and the switch ask for, or nothing.
    void playBackGround();

private:
    enum class Background { None, MainWait, GameGround };
    bool musicWanted() const;

    Background background_ = Background::None;
};

}  // namespace pel
