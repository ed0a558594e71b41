/*
 * Declares the picture subjects and the calls that draw them: Beast and Person are plain
 * descriptions that a caller fills in, and the free functions turn them, or a few colours and
 * sizes, into drawing on a Pen. Most fields carry a default, so a caller changes just what sets
 * one subject apart. Descriptions are passed by const reference, so one can be painted again or
 * altered for a variant.
 */
#pragma once
#include "content/pictures/Pen.h"
#include "content/pictures/Scene.h"

namespace pel {

struct Beast {
    enum class Ears { Pointy, Round, Antlers, Horns, None };
    enum class Tail { Bushy, Thin, Ringed, Thick, Stub };
    // Body, belly and muzzle get no particular colour here, unlike mark, nose and inner, so set
    // them before painting.
    Color32 body{}, belly{}, muzzle{}, mark{0, 0, 0, 255}, nose{40, 30, 30, 255}, inner{200, 140, 140, 255};
    Color32 hoof{60, 45, 35, 255}, eye{250, 240, 200, 255};
    int bodyLen = 120, bodyH = 55, legLen = 45, legW = 14;
    int neck = 0, neckX = 0, headR = 28, headTilt = 0, snout = 16, pose = 0;
    Ears ears = Ears::Pointy;
    Tail tail = Tail::Thin;
    bool stripes = false, spots = false, whiskers = false, plates = false, paws = false;

    // Returns the Beast by value, so the caller can still adjust it before handing it to
    // paintBeast.
    static Beast cat(Color32 fur);
};
void paintBeast(Pen& p, const Beast& b);

struct Person {
    enum class Hair { Short, Long, Braids, Bun, None };
    enum class Hat { None, Witch, Helmet, Fisher, Santa, Bow };
    enum class Prop { None, Broom, Rod, Shovel, Flower, Balloon, Sack };
    Color32 skin{240, 200, 165, 255}, hair{90, 55, 30, 255}, top{200, 60, 60, 255}, bottom{60, 70, 120, 255};
    Color32 shoe{50, 40, 35, 255}, hatColor{40, 30, 60, 255}, propColor{200, 40, 60, 255};
    Hair hairStyle = Hair::Short;
    Hat hat = Hat::None;
    Prop prop = Prop::None;
    bool dress = false, beard = false, collar = false, smile = true;
    int arm = 0;  // how high the prop hand is raised, 0 to 2
};
// Standing, facing the viewer, feet at the origin, about 200 units tall.
void paintPerson(Pen& p, const Person& who);

// Things, by family.
void paintCar(Scene& sc, Pen& p, Color32 body, bool sporty);
void paintHouse(Scene& sc, Pen& p, Color32 wall, Color32 roof, int width, int height, bool flatRoof);
void paintTree(Scene& sc, Pen& p, Color32 leaves, int height, bool pine);
void paintFlower(Pen& p, Color32 petal, int height, int petals);
void paintMushroom(Pen& p, Color32 cap, int size);
void paintPlanet(Pen& p, Color32 body, Color32 ring, int r, bool ringed);
void paintRocket(Pen& p, Color32 body, Color32 trim);
void paintGift(Pen& p, Color32 box, Color32 ribbon, int w, int h);
void paintHeart(Pen& p, Color32 c, int r);

}  // namespace pel
