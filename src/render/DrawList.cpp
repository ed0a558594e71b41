/*
 * Empties the per-frame draw lists for refilling and adds their draw calls and triangles onto
 * running totals in FrameStats.
 */
#include "render/DrawList.h"

namespace pel {

// Leaves viewProjection and lightDirection at their last values.
void SceneDrawList::clear() {
    instances.clear();
    worldVertices.clear();
    worldIndices.clear();
    cardVertices.clear();
    cardIndices.clear();
    draws.clear();
    cards = 0;
}

void InterfaceDrawList::clear() {
    vertices.clear();
    draws.clear();
}

void countScene(FrameStats& stats, const SceneDrawList& list) {
    for (const SceneDraw& d : list.draws) {
        ++stats.drawCalls;
        ++stats.sceneDrawCalls;
        stats.triangles += d.triangles;
    }
    stats.cards += list.cards;
}

void countInterface(FrameStats& stats, const InterfaceDrawList& list) {
    for (const UiDraw& d : list.draws) {
        ++stats.drawCalls;
        ++stats.interfaceDrawCalls;
        // Three vertices make a triangle: a quad's six count as 2.
        stats.triangles += static_cast<std::int64_t>(d.count / 3);
    }
}

}  // namespace pel
