#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace pel {

// The shape of a fuller analytics binding. No kit is bound in this game, so every operation is
// empty and nothing calls it; it stays so a binding has its place.
class ZbAnalytics : public Component {
public:
    void firstSetting(int versiyon, const std::string& userLocalID) {
        (void)versiyon;
        (void)userLocalID;
    }
    void gameStart(const std::string& category, int level, int part) {
        (void)category;
        (void)level;
        (void)part;
    }
    void gameEnd(const std::string& category, int level, int part, bool isComplete) {
        (void)category;
        (void)level;
        (void)part;
        (void)isComplete;
    }
    void InitCallback() {}
    void onGameVisibility(bool isGameShown) { (void)isGameShown; }
    void start() {}
    void onApplicationPause(bool paused) { (void)paused; }
};

}  // namespace pel
