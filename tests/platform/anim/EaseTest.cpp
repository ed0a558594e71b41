/*
 * Checks the easing curves as plain functions of progress, first at both ends for each listed
 * curve and then at chosen points in between.
 */
#include <gtest/gtest.h>

#include "platform/anim/Ease.h"

using namespace pel;

namespace {
// Kept by hand: a curve missing from this list is not checked at its ends.
constexpr Ease kAll[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,
                         Ease::OutCubic, Ease::InOutCubic, Ease::InSine,   Ease::OutSine,   Ease::InOutSine,
                         Ease::InBack,   Ease::OutBack,    Ease::OutBounce};
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(easeValue(e, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(easeValue(e, 1.f), 1.f, 1e-6f);
    }
}

// InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The two Back curves leave the range 0 to 1 and
// mirror each other: 1 - 1.0876975 = -0.0876975, so callers must not expect clamped results.
TEST(Ease, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(easeValue(c.ease, c.t), c.expected, 1e-5f);
    }
}
