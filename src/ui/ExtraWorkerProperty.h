#pragma once

namespace pel {

// One entry of the extra-worker catalogue. Offers point at entries, so isAdded set by a purchase
// shows on every slot offering the same entry, in this level and the later ones of the run.
struct ExtraWorkerProperty {
    int index = 0;      // kind of extra worker: its portrait and its model in the level
    int speed = 10;     // speed factor in tenths: 15 is 1.5 times
    int capasity = 1;   // pieces carried at once
    int gemsCount = 0;  // price in gems
    bool isAdded = false;

    ExtraWorkerProperty(int index_, int speed_, int capasity_, int gemsCount_)
        : index(index_), speed(speed_), capasity(capasity_), gemsCount(gemsCount_) {}
};

}  // namespace pel
