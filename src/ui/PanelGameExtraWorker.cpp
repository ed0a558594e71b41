// The extra-worker offer panel of PanelGame: three offers drawn from the catalogue at every level
// start but the first, bought with gems.
#include <cstddef>
#include <string>

#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/ZBRateUs.h"

namespace pel {

namespace {

UiElement* elementAt(SceneNode* panel, const std::string& path) {
    SceneNode* n = panel ? panel->findPath(path) : nullptr;
    return n ? n->getComponent<UiElement>() : nullptr;
}

std::string slotPath(int slot, const char* child) { return "Panel/Center/Worker" + std::to_string(slot) + "/" + child; }

// Writes the level record with what the offers changed in it; only over a stored record of this
// level, never one of its own before the level is chosen.
void storeRecord(MainControl& mc, Engine& e) {
    if (mc.levelControl && !JsonLevelPuzzleSave::isSaveLevel(e.prefs()))
        mc.levelControl->currentJsonLevelPuzzle.saveJSON(e.prefs());
}

}  // namespace

bool PanelGame::isExtraWorkerBuyable(const ExtraWorkerProperty& entry) const {
    return !entry.isAdded && mc->zbPrefs->gameJson.gemCount >= entry.gemsCount;
}

void PanelGame::extraWorkersPanelOpen(bool isNew) {
    if (mc->zbPrefs->gameJson.level == 0) return;  // the first level has no offers
    PanelMain& main = *mc->pm;
    PanelCustimization* catalogue = main.panelCustimization;
    if (!catalogue || catalogue->extraWrokerProperties.empty()) return;
    std::vector<ExtraWorkerProperty>& entries = catalogue->extraWrokerProperties;

    JsonLevelPuzzleSave& record = mc->levelControl->currentJsonLevelPuzzle;
    bool closedBefore = false;
    if (isNew) {
        extraWorkers.clear();
        // A level makes its offers once: a relaunch shows the same three, and not at all once the
        // player has closed them.
        if (record.sv_offers.size() == static_cast<std::size_t>(kOfferSlots)) {
            for (const int kind : record.sv_offers)
                for (ExtraWorkerProperty& entry : entries)
                    if (entry.index == kind) {
                        extraWorkers.push_back(&entry);
                        break;
                    }
            closedBefore = record.sv_offersClosed;
        }
        if (extraWorkers.size() != static_cast<std::size_t>(kOfferSlots)) {
            extraWorkers.clear();
            Random& random = engineOf(*this).random();
            // Independent draws: one entry may fill two or three slots.
            for (int n = 0; n < kOfferSlots; ++n)
                extraWorkers.push_back(
                    &entries[static_cast<std::size_t>(random.range(0, static_cast<int>(entries.size())))]);
            closedBefore = false;
            record.sv_offers.clear();
            for (const ExtraWorkerProperty* entry : extraWorkers) record.sv_offers.push_back(entry->index);
            record.sv_offersClosed = false;
            storeRecord(*mc, engineOf(*this));
        }
    }
    if (extraWorkers.size() != static_cast<std::size_t>(kOfferSlots)) return;  // nothing drawn yet

    SceneNode* panel = main.workerExtraUI;
    for (int n = 1; n <= kOfferSlots; ++n) {
        const ExtraWorkerProperty& entry = *extraWorkers[static_cast<std::size_t>(n - 1)];
        if (UiElement* image = elementAt(panel, slotPath(n, "Image")))
            image->color = catalogue->portraitFor(entry.index);
        if (UiElement* text = elementAt(panel, slotPath(n, "Text"))) text->text = PanelCustimization::offerText(entry);
        if (UiElement* price = elementAt(panel, slotPath(n, "Button/Text")))
            price->text = std::to_string(entry.gemsCount);
        const bool buyable = isExtraWorkerBuyable(entry);
        if (UiElement* button = elementAt(panel, slotPath(n, "Button"))) button->interactable = buyable;
        if (UiElement* mark = elementAt(panel, slotPath(n, "Button/Close"))) mark->setShown(!buyable);
    }
    if (!panel) return;
    // One dialog at a time: offers made while the rate-us dialog is up wait for it to go.
    offersWaiting_ = !closedBefore && isNew && mc->zBRateUs->isShown();
    panel->setActive(!closedBefore && !offersWaiting_);
}

void PanelGame::showWaitingOffers() {
    if (!offersWaiting_) return;
    offersWaiting_ = false;
    if (mc->pm->workerExtraUI && extraWorkers.size() == static_cast<std::size_t>(kOfferSlots))
        mc->pm->workerExtraUI->setActive(true);
}

void PanelGame::buttonClickedIndex_ExtraWorker(int index) {
    if (index == 0) {
        if (mc->pm->workerExtraUI) mc->pm->workerExtraUI->setActive(false);
        if (!mc->levelControl->currentJsonLevelPuzzle.sv_offersClosed) {
            mc->levelControl->currentJsonLevelPuzzle.sv_offersClosed = true;
            storeRecord(*mc, engineOf(*this));
        }
        mc->zBRateUs->showIfWaiting();
        return;
    }
    if (index < 1 || index > static_cast<int>(extraWorkers.size())) return;
    ExtraWorkerProperty& entry = *extraWorkers[static_cast<std::size_t>(index - 1)];
    // The button was judged when the panel was drawn; a tap that arrives after the gems or the entry
    // changed is judged again here, so it never buys twice nor drives the gems below zero.
    if (!isExtraWorkerBuyable(entry)) return;
    LevelPC* level = mc->levelControl->currentLevel;
    if (!level) return;  // nowhere to put the worker: nothing is charged
    mc->pm->addGem(-entry.gemsCount, true);
    entry.isAdded = true;
    extraWorkersPanelOpen(false);
    level->addExtraWorker(ExtraWorker{entry.index, entry.capasity, entry.speed});
}

}  // namespace pel
