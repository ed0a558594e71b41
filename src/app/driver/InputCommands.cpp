// Commands that stand in for the player's hands: taps, keys, fingers, the stick and buttons.
#include <optional>
#include <string>
#include <vector>

#include "app/driver/DriverCommands.h"
#include "app/driver/DriverContext.h"
#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "factory/PicieGold.h"
#include "level/LevelControl.h"
#include "platform/input/Input.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UiElement.h"

namespace pel::driver {

namespace {

// The element's path below the interface root, as the "ui" state lists it.
std::string pathBelow(const SceneNode& root, const SceneNode& node) {
    // Starts with the node's own name and puts each parent's name in front, stopping short of the
    // root, whose name is left out. A Button under Panel under the root gives "Panel/Button". The
    // node must lie below the root; otherwise the climb goes on to the top of its tree.
    std::string path = node.name();
    for (const SceneNode* n = node.parent(); n && n != &root; n = n->parent()) path = n->name() + "/" + path;
    return path;
}

}  // namespace

// Offers the point to the interface first and presses in the game only if no element took it, so
// one tap never reaches both. Either way the answer is ok; "taken" tells which of the two
// happened.
Json cmdTap(DriverContext& context, const Json& command) {
    const double x = asNumber(requireField(command, "x"), "\"x\"");
    const double y = asNumber(requireField(command, "y"), "\"y\"");
    GameSession& session = context.session;
    const Vec2 screen = session.screenSize();
    // Tested as doubles, before the narrowing to float, so a huge number is refused rather than
    // converted. The edges count as inside: x = 1080 is accepted on a screen 1080 wide. Written as
    // a negation, the test also turns away a NaN.
    if (!(x >= 0.0 && y >= 0.0 && x <= screen.x && y <= screen.y))
        return refused("the point lies outside the screen (" + std::to_string(static_cast<int>(screen.x)) + " x " +
                       std::to_string(static_cast<int>(screen.y)) + " pixels)");
    const Vec2 at(static_cast<float>(x), static_cast<float>(y));
    const UiHit hit = session.tapInterface(at);
    if (!hit.taken()) {
        // The game sees the press for exactly one frame, as a quick tap.
        context.runner.tapPointerForOneFrame(at);
        return Json{{"ok", true}, {"taken", false}};
    }
    const SceneNode& root = session.canvas().node();
    // The element that took the tap and the button it belongs to are reported apart; "button" is
    // null when the hit names no button.
    return Json{{"ok", true},
                {"taken", true},
                {"element", pathBelow(root, hit.target->node())},
                {"button", hit.button ? Json(pathBelow(root, hit.button->node())) : Json(nullptr)},
                {"fired", hit.fired}};
}

// A mode outside the three is a malformed command and throws, while an unknown key name is an
// ordinary refusal. Both are settled before any input changes.
Json cmdKey(DriverContext& context, const Json& command) {
    const std::string name = stringField(command, "key");
    // Only a missing mode means a press; a mode that is not a string still throws.
    const std::string mode = optionalStringField(command, "mode").value_or("press");
    if (mode != "press" && mode != "hold" && mode != "release")
        throw Malformed("\"mode\" must be \"press\", \"hold\" or \"release\"");
    const std::optional<Key> key = keyFromName(name);
    if (!key) return refused("unknown key name \"" + echoed(name) + "\"");

    Input& input = context.session.engine().input();
    // A press is left to the runner, which times its single frame. Hold and release change the
    // input at once and then pass the key to keepKey.
    if (mode == "press") {
        context.runner.pressKeyForOneFrame(*key);
    } else if (mode == "hold") {
        input.pressKey(*key);
        context.runner.keepKey(*key);
    } else {
        input.releaseKey(*key);
        context.runner.keepKey(*key);
    }
    return done();
}

// Replaces the whole set of fingers, so [[10,20],[30,40]] leaves exactly two down and an empty
// array lifts them all.
Json cmdTouches(DriverContext& context, const Json& command) {
    const Json& points = requireField(command, "points");
    if (!points.is_array()) throw Malformed("\"points\" must be an array of [x,y] pairs");
    std::vector<Vec2> positions;
    positions.reserve(points.size());
    // The points are gathered before the input is touched: a bad one halfway throws and leaves the
    // earlier fingers as they were.
    for (const Json& p : points) {
        if (!p.is_array() || p.size() != 2) throw Malformed("\"points\" must be an array of [x,y] pairs");
        const double x = asNumber(p[0], "a point's x");
        const double y = asNumber(p[1], "a point's y");
        positions.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    context.session.engine().input().setTouches(positions);
    return done();
}

Json cmdStick(DriverContext& context, const Json& command) {
    const double x = asNumber(requireField(command, "x"), "\"x\"");
    const double y = asNumber(requireField(command, "y"), "\"y\"");
    Input& input = context.session.engine().input();
    // Zero on both axes removes the injected stick rather than injecting a stick at rest. Other
    // values go on as given, with no scaling to unit length here.
    if (x == 0.0 && y == 0.0)
        input.clearStick();
    else
        input.setStick(Vec2(static_cast<float>(x), static_cast<float>(y)));
    return done();
}

Json cmdClick(DriverContext& context, const Json& command) {
    const std::string handler = stringField(command, "handler");
    // Stays 0 when the field is missing and becomes empty only for a whole number too large for an
    // int, such as 3000000000. A fraction such as 1.5 throws inside intField.
    std::optional<int> index = 0;
    if (findField(command, "index")) index = intField(command, "index");
    if (!index) return refused("\"index\" does not fit an int");
    std::string why;
    if (!context.session.click(handler, *index, &why)) {
        // The session quotes the handler whole; here it is cut as all quoted input is.
        if (const std::size_t at = why.find(handler); !handler.empty() && at != std::string::npos)
            why.replace(at, handler.size(), echoed(handler));
        return refused(why);
    }
    return done();
}

// Each link from the level control to the gold piece may be missing, and so may the camera; every
// such case is refused before the pointer is touched. The press goes straight to the runner,
// without the interface being asked first as cmdTap does.
Json cmdTapGold(DriverContext& context, const Json&) {
    MainControl& mc = context.session.mainControl();
    const LevelControl* lc = mc.levelControl;
    const PicieGold* gold = lc && lc->currentLevel ? lc->currentLevel->currentPicieGold : nullptr;
    if (!gold || !gold->isShown()) return refused("the gold piece is not showing");
    const ZBCamera* rig = mc.zBCamera;
    if (!rig || !rig->cam) return refused("no camera");
    // The z of the result is the depth in front of the camera. A point behind it still yields an x
    // and y, which would put the tap at a meaningless place, hence the test on z.
    const Vec3 screen = rig->cam->worldToScreenPoint(gold->node().position());
    if (screen.z <= 0.f) return refused("the gold piece is behind the camera");
    // A real tap: the pointer goes down for one frame where the piece is on screen.
    context.runner.tapPointerForOneFrame(Vec2(screen.x, screen.y));
    return Json{{"ok", true}, {"x", screen.x}, {"y", screen.y}};
}

}  // namespace pel::driver
