#pragma once
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraTypes.h"
#include "level/JsonLevelPuzzleSave.h"
#include "level/LevelProperties.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "puzzle/ShapeMemo.h"

namespace pel {

class Engine;
class LevelPC;
class MachinePC;
class MainControl;
class PuzzlePC;
class PuzzlePicture;
class SceneNode;
class WorkerPC;
struct Material;

// Runs the life of a level: chooses or resumes the level record, has the level built, starts
// play, keeps the play clock, the ads timer and the button refresh, applies the touch speed-up and
// moves from one level to the next. Lives on the application controller's node.
class LevelControl : public Component {
public:
    LevelControl();
    ~LevelControl() override;

    MainControl* mc = nullptr;
    bool isPlay = false;
    SceneNode* gameGround = nullptr;
    SceneNode* gamePooling = nullptr;
    SceneNode* samplePiciesType1Parent = nullptr;
    mutable ShapeMemo shapeMemo;  // lookups among samplePiciesType1Parent's children
    SceneNode* samplePiciesType2Parent = nullptr;
    SceneNode* sampleColorMarksParent = nullptr;  // the gems' colour marks, "mark_" + name
    LevelPC* sampleLevel = nullptr;
    PuzzlePC* samplePuzzle = nullptr;
    std::vector<MachinePC*> sampleMachines;
    WorkerPC* sampleWorker = nullptr;
    WorkerPC* sampleWorker2 = nullptr;
    LevelPC* currentLevel = nullptr;
    PuzzlePC* currentPuzzle = nullptr;
    float globalSpeed = 1.f;
    float globalSpeedOrijinal = 1.f;  // the speed without the touch speed-up
    float globalIncome = 1.f;
    float speedTouchTime = 0.f;  // seconds left of the speed-up window
    JsonLevelPuzzleSave currentJsonLevelPuzzle;
    std::unique_ptr<PuzzlePicture> currentPuzzlePicture;
    std::unique_ptr<LevelProperties> currentLevelProperties;
    Material* puzzleMaterial = nullptr;
    float camereParentRotationX = 60.f;  // pivot pitch as the motion steps book it, degrees
    float cameraFieldOfView = 60.f;      // the camera's at the level start, degrees
    float fark1 = 0.f;                   // finger distance at the start of the pinch ("fark": difference)
    float lastFark = 0.f;                // fark1 minus the distance at the previous zoom step
    bool isBuyutBucukBasladi = false;    // a pinch is in progress
    float motionValue = 2.5f;            // degrees per motion step; 0.2 once the keys are used
    float speedFingerMotion = 1.f;       // read by nothing
    float incomeControl = 0.f;           // seconds to the next button refresh
    float currentLevelTime = 0.f;        // seconds of play of this level
    float currentLevelTime_ADS = 0.f;    // seconds of play since the last interstitial attempt
    int csay = 0;                        // pieces placed by the one-piece shortcut (log only)
    std::vector<std::string> puzzleNamesList;

    void firstSetting();
    void newGame(int index);
    void endGame(int index);
    void nextGame(int index);
    void restartGame();
    void rastgeleLevel();   // jumps to a random level number from 0 to 32
    void oyunuHizlandir();  // speeds the crew up while a finger rests on the screen
    void setMaterialCustomize();
    void sendToServer(int levelStatus_);
    void reklamiHazirlaYayinla(int index);  // 0 preloads an interstitial, 1 tries to show one
    void appFirstOpenSetting();             // chooses or resumes the level record
    // The picture (a built-in one or a player's, by file name without extension) of the next fresh
    // level, in place of its catalogue entry's. Refused, with the reason, when it cannot be read.
    bool choosePicture(const std::string& name, std::string* error = nullptr);
    const std::string& chosenPicture() const { return chosenPicture_; }  // empty once a level took it
    // Writes the level's extra workers into its record, and with `store` the record into the store
    // at once (a purchase must outlive a crash).
    void recordExtraWorkers(bool store);
    // The player's colour-mark setting: kept in the settings record (saved at once) and shown or
    // hidden on the gems in play at once.
    void setColorMarks(bool on);

    // The view. A motion step tilts or turns the level's camera pivot; a zoom step ("buyult
    // kucult": enlarge, shrink) changes the field of view by a degree within 40 to 60; the
    // optimised view animates an overhead pose.
    void setMotion(EnumDirection direction);
    void setBuyultKucult(bool isPinc, const Vec3& touch1Position, const Vec3& touch2Poisition, bool isEditor);
    void setBuyultKucult2();  // ends a pinch
    void setOptimizeView(bool isOptimize);

    // Per-frame work, pause and quit notifications; called by the main loop.
    void update(float dtSeconds);
    void onPause(bool paused);
    void onQuit();

private:
    Engine& engine() const;
    void newGamePhase0();
    void newGamePhase1();
    void newGamePhase5();
    void developerInput();
    void addAnyExtraWorker();  // key Y
    bool placeByShortcut(int count, bool logEach);
    void saveCurrentLevel();
    void cancelEndTimers();
    void keepShownTextures();
    void hangFinishedPictures(JsonLevelPuzzleSave& fresh);
    void rememberHungPicture();  // at a room level's end

    bool stopFrame_ = false;
    std::string chosenPicture_;
};

}  // namespace pel
