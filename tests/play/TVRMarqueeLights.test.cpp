#include "play/TVRMarqueeLights.h"

#include "PlaySceneTestSupport.h"
#include "play/TVRPlayScene.h"

namespace {

class MarqueeLights : public play_test::PlaySceneFixture {};

struct Lamp {
    int index;
    float x, y, rotation;
};

// The rings trace the frame in chase order: big lamps left to right along the
// top, one on the right side, right to left along the bottom, one on the left;
// the small ring outside them the same way with two lamps on each side. The
// ends and turns of every side, on a flat-lamp machine without a lead-in
// (Classic) and on the tilted one with it (Animal).
TEST_F(MarqueeLights, RingsTraceTheFrameSideBySide) {
    struct Case {
        int machine;
        std::vector<Lamp> big, small;
    };
    const Case cases[] = {
        {LEVEL_CLASSIC,
         {{0, 40, 602, 0},
          {1, 97, 602, 0},
          {7, 439, 602, 0},
          {8, 462, 450, 90},
          {9, 439, 298, 180},
          {10, 382, 298, 180},
          {11, 325, 298, 180},
          {16, 40, 298, 180},
          {17, 18, 450, -90}},
         {{0, 69, 632, 0},
          {7, 468, 632, 0},
          {8, 468, 510, 90},
          {9, 468, 390, 90},
          {10, 468, 268, 180},
          {11, 411, 268, 180},
          {18, 12, 268, 180},
          {19, 12, 390, -90},
          {20, 12, 510, -90},
          {21, 12, 632, 0}}},
        {LEVEL_ANIMAL,
         {{0, 40, 597, -45},
          {1, 97, 597, 45},
          {7, 439, 597, 45},
          {8, 462, 445, 90},
          {9, 439, 293, 180},
          {10, 382, 293, 135},
          {11, 325, 293, 225},
          {16, 40, 293, 135},
          {17, 18, 445, -90}},
         {{0, 69, 627, 0}, {8, 468, 505, 90}, {10, 468, 263, 180}, {18, 12, 263, 180}, {21, 12, 627, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        const TVRMarqueeLights& lights = open(c.machine)->getLights();
        ASSERT_EQ(lights.getBigLights().size(), 18u);
        ASSERT_EQ(lights.getSmallLights().size(), 22u);
        for (const Lamp& l : c.big) {
            eng::Sprite* s = lights.getBigLights()[static_cast<size_t>(l.index)];
            EXPECT_EQ(s->getName(), "bigLight" + std::to_string(l.index));
            EXPECT_EQ(s->getPosition(), eng::Vec2(l.x, l.y)) << "big " << l.index;
            EXPECT_EQ(s->getRotation(), l.rotation) << "big " << l.index;
        }
        for (const Lamp& l : c.small) {
            eng::Sprite* s = lights.getSmallLights()[static_cast<size_t>(l.index)];
            EXPECT_EQ(s->getPosition(), eng::Vec2(l.x, l.y)) << "small " << l.index;
            EXPECT_EQ(s->getRotation(), l.rotation) << "small " << l.index;
        }
        // Along a side the lamps are one spacing apart.
        for (size_t i = 1; i < 8; ++i)
            EXPECT_EQ(lights.getBigLights()[i]->getPositionX() - lights.getBigLights()[i - 1]->getPositionX(),
                      57)
                << i;
    }
}

}  // namespace
