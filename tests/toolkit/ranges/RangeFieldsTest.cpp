// Ranges and easers are fields a level can set: read from data, copied with their component.
#include <gtest/gtest.h>

#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "toolkit/easing/Easer.h"
#include "toolkit/ranges/FloatRange.h"
#include "toolkit/ranges/IntRange.h"
#include "toolkit/ranges/Vector2Range.h"
#include "toolkit/ranges/Vector3Range.h"

using namespace Engine;
using namespace Toolkit;

namespace {

// One field of each range type plus an easer, so a single load covers how all of them are read and
// copied.
struct Spawner : Component {
    FloatRange delay;
    IntRange count;
    Vector2Range area;
    Vector3Range offset;
    Easer easer;
    // These names are the keys used in the JSON below, so renaming one here means changing the
    // level data too.
    static void Reflect(Fields<Spawner>& f) {
        f.Field("delay", &Spawner::delay);
        f.Field("count", &Spawner::count);
        f.Field("area", &Spawner::area);
        f.Field("offset", &Spawner::offset);
        f.Field("easer", &Spawner::easer);
    }
};

TEST(RangeFieldsTest, ALevelSetsRangesAndEasersAndCopiesKeepThem) {
    // The loader finds the component by this name, so registration has to come before the text is
    // loaded.
    Registry::Register<Spawner>("Spawner");
    Scene scene;
    auto& templates = scene.System<Templates>();
    SceneObject& proto = templates.LoadFromText("spawner.json", R"({"components": [{"type": "Spawner",
        "delay": {"min": 0.5, "max": 2}, "count": {"min": 3, "max": 7}, "area": {"min": [0, 1], "max": [2, 3]},
        "offset": {"max": [1, 2, 3]}, "easer": {"duration": 4, "easeType": "QuadraticEaseIn"}}]})");
    // The values are read from an instance, not from the loaded prototype, so they must survive
    // both loading and copying.
    const Spawner& s = *Instantiate(proto).GetComponent<Spawner>();
    EXPECT_EQ(s.delay.min, 0.5f);
    EXPECT_EQ(s.delay.max, 2.f);
    // Halfway from 3 to 7.
    EXPECT_EQ(s.count.Get(0.5f), 5);
    EXPECT_EQ(s.area.max, Vec2(2, 3));
    // The data gives no minimum for offset, so the default of zero stays.
    EXPECT_EQ(s.offset.min, Vec3(0.f));
    EXPECT_EQ(s.offset.max, Vec3(1, 2, 3));
    EXPECT_EQ(s.easer.Duration(), 4.f);
    EXPECT_EQ(s.easer.EaseType(), EaseType::QuadraticEaseIn);
    Easer e = s.easer;
    // Two of four seconds is a time of 0.5, and the quadratic ease squares it to 0.25.
    e.Update(2.f);
    EXPECT_FLOAT_EQ(e.InterpolatedValue(), 0.25f);

    // A fraction for an integer field is refused, not cut down to 1.
    EXPECT_THROW(templates.LoadFromText("bad.json", R"({"components": [{"type": "Spawner", "count": {"min": 1.5}}]})"),
                 LoadError);
    EXPECT_THROW(templates.LoadFromText("bad.json", R"({"components": [{"type": "Spawner", "easer": {"easeType": 31}}]})"),
                 LoadError);
}

} // namespace
