/*
 * Plays the game's short effects and its looping background music through audio sources on child
 * nodes. firstSetting has to run first: it finds those sources and the MainControl, gives the
 * music sources their clips and turns the service on. The two screen switches and setMusic change
 * state and then call playBackGround, which alone decides whether a clip loops. Effects take a
 * separate path through play and leave the music state untouched.
 */
#include "services/ZbSound.h"

#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "platform/engine/Engine.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {

// Null both when the child is missing and when it carries no AudioSource. The code below tests for
// that, so a scene without one of these nodes is silent there instead of crashing.
AudioSource* sourceOn(SceneNode& parent, const char* name) {
    SceneNode* child = parent.find(name);
    return child ? child->getComponent<AudioSource>() : nullptr;
}

}  // namespace

void ZbSound::firstSetting() {
    isSound = true;
    mc = node().scene().root().getComponentInChildren<MainControl>();
    sourceBackground = sourceOn(node(), "BackgroundSound");
    sourceBackground2 = sourceOn(node(), "BackgroundSound2");
    sourceGame = sourceOn(node(), "GameSound");
    sourceGame2 = sourceOn(node(), "GameSound2");
    if (sourceBackground) sourceBackground->clip = background1;
    if (sourceBackground2) sourceBackground2->clip = background2;
    if (mc && mc->zbPrefs) isMusic = mc->zbPrefs->gameJson.isMusic;
    Engine& engine = engineOf(*this);
    engine.loop().addPauseListener(this, [&engine](bool paused) { engine.audio().setPaused(paused); });
}

void ZbSound::setMusic(bool isMusic_) {
    isMusic = isMusic_;
    // The record is saved only when the value differs, so repeating the same setting causes no
    // write.
    if (mc && mc->zbPrefs && mc->zbPrefs->gameJson.isMusic != isMusic_) {
        mc->zbPrefs->gameJson.isMusic = isMusic_;
        mc->zbPrefs->setGameJson();
    }
    playBackGround();
}

// Turning this music off clears the state only while it is still the chosen one. After
// backgroundGameGround(true), a late backgroundMainWait(false) leaves the game clip looping, so
// the two calls may come in either order.
void ZbSound::backgroundMainWait(bool isPlay) {
    if (isPlay)
        background_ = Background::MainWait;
    else if (background_ == Background::MainWait)
        background_ = Background::None;
    playBackGround();
}

void ZbSound::backgroundGameGround(bool isPlay) {
    if (isPlay)
        background_ = Background::GameGround;
    else if (background_ == Background::GameGround)
        background_ = Background::None;
    playBackGround();
}

// A settings record replaced under the service (a reset from the admin panel) is heeded too.
bool ZbSound::musicWanted() const { return isMusic && (!mc || !mc->zbPrefs || mc->zbPrefs->gameJson.isMusic); }

void ZbSound::playBackGround() {
    AudioDevice& device = engineOf(*this).audio();
    // Background::None gives a null source, which ends in stopMusic below, as does an unassigned
    // clip.
    const AudioSource* source = background_ == Background::MainWait     ? sourceBackground
                                : background_ == Background::GameGround ? sourceBackground2
                                                                        : nullptr;
    if (musicWanted() && source && !source->clip.empty())
        source->playLoop(device);
    else
        device.stopMusic();
}

void ZbSound::play(SoundType soundType) {
    if (!isSound) return;
    // The player's setting is read at every call: a muted game plays nothing.
    if (!mc || !mc->zbPrefs || !mc->zbPrefs->gameJson.isSound) return;
    const std::string* clip = nullptr;
    AudioSource* source = sourceGame2;
    switch (soundType) {
    case SoundType::Buttonclick: clip = &buttonClickClip; break;
    case SoundType::GoldInscrease: clip = &goldAdd; break;
    case SoundType::GoldNo: clip = &goldNo; break;
    case SoundType::BallPassed: clip = &ballPassed; break;
    case SoundType::BallDestroy: clip = &ballDestroy; break;
    case SoundType::BallBomb:
        clip = &ballBomb;
        source = sourceGame;
        break;
    case SoundType::Fireworks: clip = &fireworks; break;
    case SoundType::None:
    case SoundType::BallStart: return;
    }
    // clip is still null here if soundType held a number outside the enum.
    if (clip && source) source->playOneShot(engineOf(*this).audio(), *clip);
}

}  // namespace pel
