/*
 * Checks how ShadowReach sorts drawn boxes into those to be shaded, those in sunlight and those
 * that need shadow patches on part of their surface. Build must come first, with the sun and the
 * casters; Split then deals the receivers into three lists, and PatchFaces goes on from a shaded
 * list for a given eye. The expected shadows are worked out apart from the class, by tracing a ray
 * from a point back towards the sun. The lists point at the callers' own instances, which must
 * outlive them.
 */
#include "app/render/ShadowReach.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using namespace App;

// The direction the light travels, so -Sun leads back to it. A point at height h throws its shadow
// 0.3h along +x and 0.5h along +z on the ground: the top of a box 2 tall lands 0.6 and 1.0 away.
const glm::vec3 Sun = glm::normalize(glm::vec3(0.3f, -1.f, 0.5f)); // the scenes' sun
constexpr float Reach = 0.25f;

MeshInstance Box(glm::vec3 at, glm::vec3 size, float yaw = 0.f) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), at);
    m = glm::rotate(m, glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f));
    // Scaling is applied first, then the turn, then the move, so each of the first three columns
    // keeps the length of one side even when the box is turned. The helpers below read sizes back
    // from those lengths.
    return {PrimitiveKind::Cube, glm::scale(m, size), glm::vec4(0.8f, 0.7f, 0.6f, 1.f)};
}

struct Sorted {
    std::vector<const MeshInstance*> shaded, lit, patched;
    std::vector<MeshInstance> patches;
    bool Has(const std::vector<const MeshInstance*>& in, const MeshInstance& m) const {
        // Compares addresses, so an equal copy of a receiver is not found.
        return std::find(in.begin(), in.end(), &m) != in.end();
    }
    // Whether a patch covers the floor-top point (x, z).
    bool Patched(float x, float z) const {
        for (const MeshInstance& p : patches) {
            const glm::vec3 c(p.model[3]);
            // The plane reaches 5 to each side before scaling, so a column of length 0.2 covers 1
            // either way from the centre. Height and turn are ignored, which suits level patches
            // square to the axes.
            const float hx = glm::length(glm::vec3(p.model[0])) * 5.f,
                        hz = glm::length(glm::vec3(p.model[2])) * 5.f;
            if (std::abs(x - c.x) <= hx && std::abs(z - c.z) <= hz) return true;
        }
        return false;
    }
};

Sorted Split(const std::vector<MeshInstance>& casters, const std::vector<const MeshInstance*>& receivers,
             glm::vec3 sun = Sun) {
    // The casters keep their addresses here, so a test can pass one of them as a receiver too.
    std::vector<const MeshInstance*> c;
    for (const MeshInstance& m : casters)
        c.push_back(&m);
    ShadowReach reach;
    reach.Build(sun, Reach, c);
    Sorted s;
    reach.Split(receivers, s.shaded, s.lit, s.patched, s.patches);
    EXPECT_EQ(s.shaded.size() + s.lit.size() + s.patched.size(), receivers.size()) << "each receiver once";
    return s;
}

// Whether the ray from `p` towards the sun passes through the box (size and place, no turn).
bool InShadowOf(glm::vec3 p, const MeshInstance& box) {
    const glm::vec3 c(box.model[3]);
    const glm::vec3 half(glm::length(glm::vec3(box.model[0])) * 0.5f,
                         glm::length(glm::vec3(box.model[1])) * 0.5f,
                         glm::length(glm::vec3(box.model[2])) * 0.5f);
    // Where the ray p - Sun t enters and leaves each slab of the box.
    const glm::vec3 a = (c - half - p) / -Sun, b = (c + half - p) / -Sun;
    // Along the ray x and z fall while y rises, so which plane of a slab is met first differs by
    // axis; min and max put them in order.
    const glm::vec3 lo = glm::min(a, b), hi = glm::max(a, b);
    // The ray is inside between the last entry and the first exit; the 0 leaves out a box behind
    // the point. Take the box at (1, 0.5, 2) sized 0.6, 1, 0.6, p (1.2, 0, 2.5), and steps of the
    // sun's vector before normalising: x allows up to 1.67, y 0 to 1, z 0.4 to 1.6, so 0.4 to 1
    // remains and p is in shadow. From (1.2, 0, 3) z starts at 1.4, past y's exit, so p is lit.
    const float enter = std::max({lo.x, lo.y, lo.z, 0.f}), leave = std::min({hi.x, hi.y, hi.z});
    return enter <= leave;
}

TEST(ShadowReach, PatchesTheFloorWhereverACastersShadowFallsAndNowhereFarFromIt) {
    // A chair-sized box and a long wall standing on a floor slab.
    const std::vector<MeshInstance> casters{Box({1.f, 0.5f, 2.f}, {0.6f, 1.f, 0.6f}),
                                            Box({-4.f, 0.9f, 0.f}, {0.3f, 1.8f, 9.f})};
    const std::vector<MeshInstance> floor{Box({0.f, -0.05f, 0.f}, {14.f, 0.1f, 16.f})};
    const Sorted s = Split(casters, {&floor[0]});
    ASSERT_TRUE(s.Has(s.patched, floor[0]));
    int shadowed = 0, far = 0;
    for (float z = -7.9f; z < 7.9f; z += 0.1f)
        for (float x = -6.9f; x < 6.9f; x += 0.1f) {
            const glm::vec3 p(x, 0.f, z);
            if (InShadowOf(p, casters[0]) || InShadowOf(p, casters[1])) {
                ++shadowed;
                EXPECT_TRUE(s.Patched(x, z)) << "in shadow at " << x << ", " << z;
            } else if (std::abs(x - 1.f) > 3.f && std::abs(x + 4.f) > 3.f) {
                // Within the slab both distances exceed 3 only where x is above 4, about 29
                // columns of 158 samples. The strip between there and the shadows goes unchecked,
                // so a patch may spill a little past a shadow's edge.
                ++far;
                EXPECT_FALSE(s.Patched(x, z)) << "far from both at " << x << ", " << z;
            }
        }
    // Minimum counts keep the loops from passing without having tested anything.
    EXPECT_GT(shadowed, 200);
    EXPECT_GT(far, 2000);
    for (const MeshInstance& p : s.patches) {
        EXPECT_EQ(p.kind, PrimitiveKind::Plane);
        EXPECT_EQ(p.colour, floor[0].colour);
        EXPECT_FLOAT_EQ(p.model[3].y, 0.f) << "in the slab's top face";
    }
    EXPECT_LT(s.patches.size(), 12u) << "runs merged into few rectangles";
}

struct ReceiverCase {
    const char* what;
    MeshInstance receiver;
    bool shaded;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReceiverCase; failures then name the case instead of dumping its bytes.
void PrintTo(const ReceiverCase& c, std::ostream* os) {
    *os << c.what;
}

class ShadowReachReceiver : public testing::TestWithParam<ReceiverCase> {};

TEST_P(ShadowReachReceiver, TakesTheLookupsOnlyUnderAnotherCaster) {
    // A tall box at the origin; the sun shines towards +x and +z, so its shadow falls that way.
    const std::vector<MeshInstance> casters{Box({0.f, 1.f, 0.f}, {1.f, 2.f, 1.f}), GetParam().receiver};
    // The receiver is a caster as well, so a true case has to come from the tall box and a false
    // one also shows that it does not shade itself.
    const Sorted s = Split(casters, {&casters[1]});
    EXPECT_EQ(s.Has(s.shaded, casters[1]), GetParam().shaded) << GetParam().what;
}

// On the ground the tall box's shadow ends at x 0.5 + 0.6 = 1.1 and z 0.5 + 1.0 = 1.5, so a box
// centred on (0.9, 1.2) stands in it, while one starting at x 2.75 is clear. The box above has its
// underside at 3.25, over the caster's top at 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ShadowReachReceiver,
    testing::Values(ReceiverCase{"a box in its shadow", Box({0.9f, 0.25f, 1.2f}, glm::vec3(0.5f)), true},
                    ReceiverCase{"a box towards the sun", Box({-1.5f, 0.25f, -2.f}, glm::vec3(0.5f)), false},
                    ReceiverCase{"a box beside it", Box({3.f, 0.25f, -1.f}, glm::vec3(0.5f)), false},
                    ReceiverCase{"a box above it", Box({0.6f, 3.5f, 1.f}, glm::vec3(0.5f)), false},
                    ReceiverCase{"a turned box in its shadow",
                                 Box({0.9f, 0.25f, 1.2f}, glm::vec3(0.5f), 30.f), true}));

TEST(ShadowReach, ACasterAloneDoesNotShadeItself) {
    const std::vector<MeshInstance> casters{Box({0.f, 1.f, 0.f}, {1.f, 2.f, 1.f})};
    const Sorted s = Split(casters, {&casters[0]});
    EXPECT_TRUE(s.Has(s.lit, casters[0]));
}

TEST(ShadowReach, ThePartsOfAModelDoNotShadeEachOtherButAnotherCasterShadesThem) {
    MeshInstance body = Box({0, 1, 0}, {1, 2, 1}), trim = body;
    body.kind = trim.kind = PrimitiveKind::Model;
    body.part = 0;
    trim.part = 1;
    // The braces copy both parts into the caster list, so the receivers have other addresses than
    // the casters; the parts must be matched by what they hold.
    const Sorted alone = Split({body, trim}, {&body, &trim});
    EXPECT_EQ(alone.lit.size(), 2u);
    // Another model's part in the same place is another body.
    MeshInstance other = Box({0, 1, -0.2f}, {1, 2, 1});
    other.kind = PrimitiveKind::Model;
    // Shares part 0 with `body` and differs only in place, 0.2 towards the sun, so an equal part
    // number alone must not join two models.
    other.part = 0;
    const Sorted beside = Split({body, trim, other}, {&body, &trim});
    EXPECT_EQ(beside.shaded.size(), 2u);
}

TEST(ShadowReach, ASlabAllInShadowIsShadedWholeAndOneInSunlightIsNotPatched) {
    const std::vector<MeshInstance> casters{Box({0.f, 1.f, 0.f}, {3.f, 2.f, 3.f})};
    const std::vector<MeshInstance> slabs{Box({0.6f, 0.01f, 0.8f}, {0.4f, 0.02f, 0.4f}),
                                          Box({-6.f, 0.01f, -6.f}, {2.f, 0.02f, 2.f})};
    // The first slab lies wholly within the caster's footprint of 1.5 to each side; the second
    // lies on its sunward side, where no shadow falls.
    const Sorted s = Split(casters, {&slabs[0], &slabs[1]});
    EXPECT_TRUE(s.Has(s.shaded, slabs[0]));
    EXPECT_TRUE(s.Has(s.lit, slabs[1]));
    EXPECT_TRUE(s.patches.empty());
}

TEST(ShadowReach, ASunNearTheHorizonShadesEverything) {
    const std::vector<MeshInstance> casters{Box({0.f, 1.f, 0.f}, {1.f, 2.f, 1.f})};
    const std::vector<MeshInstance> far{Box({30.f, 0.5f, -30.f}, glm::vec3(1.f))};
    // This sun makes shadows 100 times as long as the caster is high. The receiver is 30 to the
    // side of the shadow's path along x, so it is shaded because of the low sun, not because the
    // shadow meets it.
    const Sorted s = Split(casters, {&far[0]}, glm::vec3(1.f, -0.01f, 0.f));
    EXPECT_TRUE(s.Has(s.shaded, far[0]));
}

TEST(ShadowReach, ACasterThatIsNotANumberLeavesTheOthersShadows) {
    MeshInstance broken = Box({0.f, 1.f, 0.f}, glm::vec3(1.f));
    // Comparisons with NaN are false, so one such position can spoil bounds gathered over all
    // casters. The broken one comes first, ahead of the caster whose shadow must survive.
    broken.model[3].x = std::nanf("");
    const std::vector<MeshInstance> casters{broken, Box({0.f, 1.f, 0.f}, {1.f, 2.f, 1.f})};
    const std::vector<MeshInstance> receivers{Box({0.9f, 0.25f, 1.2f}, glm::vec3(0.5f))};
    const Sorted s = Split(casters, {&receivers[0]});
    EXPECT_TRUE(s.Has(s.shaded, receivers[0]));
}

TEST(ShadowReach, WithoutCastersEverythingIsInSunlight) {
    const std::vector<MeshInstance> receivers{Box({0.f, -0.05f, 0.f}, {10.f, 0.1f, 10.f}),
                                              Box({0.f, 0.5f, 0.f}, glm::vec3(1.f))};
    const Sorted s = Split({}, {&receivers[0], &receivers[1]});
    EXPECT_EQ(s.lit.size(), 2u);
}

// Whether a patch lies over the point `p` of a face.
bool Covers(const MeshInstance& patch, glm::vec3 p) {
    // A quad spans its x and y columns, half a unit each way, and faces along z; a plane spans x
    // and z, 5 each way, and faces along y.
    const bool quad = patch.kind == PrimitiveKind::Quad;
    const glm::vec3 u(patch.model[0]), v(patch.model[quad ? 1 : 2]), n(patch.model[quad ? 2 : 1]);
    const float half = quad ? 0.5f : 5.f;
    const glm::vec3 d = p - glm::vec3(patch.model[3]);
    // The first test rejects patches on a parallel face. The others compare without a square root:
    // for a quad side of length 2, a point 1 from the centre gives 2 against 4 * 0.5 = 2, exactly
    // on the edge.
    return std::abs(glm::dot(d, glm::normalize(n))) < 1e-3f &&
           std::abs(glm::dot(d, u)) <= glm::dot(u, u) * half &&
           std::abs(glm::dot(d, v)) <= glm::dot(v, v) * half;
}

TEST(ShadowReach, AWallIsPatchedOnlyOnItsSunlitFacesWhereAShadowFalls) {
    // A wall along x; a cabinet stands against its sunward (-z) side and shades its lower part.
    const MeshInstance wall = Box({0.f, 1.25f, 0.f}, {10.f, 2.5f, 0.3f});
    const MeshInstance cabinet = Box({1.f, 0.8f, -0.45f}, {0.6f, 1.6f, 0.6f});
    const std::vector<MeshInstance> casters{wall, cabinet};
    ShadowReach reach;
    reach.Build(Sun, Reach, {&casters[0], &casters[1]});
    // PatchFaces changes this list in place: the wall starts here and has to have left it after
    // the call.
    std::vector<const MeshInstance*> shaded{&casters[0]}, lit, patched;
    std::vector<MeshInstance> patches;
    const glm::vec3 eye(0.f, 12.f, -12.f);
    reach.PatchFaces(eye, shaded, lit, patched, patches);
    ASSERT_TRUE(shaded.empty());
    ASSERT_EQ(patched, std::vector<const MeshInstance*>{&casters[0]});
    auto covered = [&](glm::vec3 p) {
        return std::any_of(patches.begin(), patches.end(),
                           [&](const MeshInstance& m) { return Covers(m, p); });
    };
    int shadowed = 0;
    for (float x = -4.95f; x < 5.f; x += 0.1f)
        for (float y = 0.05f; y < 2.5f; y += 0.1f) {
            const glm::vec3 p(x, y, -0.15f); // on the sunward face
            if (InShadowOf(p, cabinet)) {
                ++shadowed;
                EXPECT_TRUE(covered(p)) << "in shadow at " << x << ", " << y;
            } else if (std::abs(x - 1.f) > 2.5f || y > 2.f) {
                // The cabinet is 0.6 deep, so its shadow reaches x 1.3 + 0.36 = 1.66 at most and
                // stays below its top at 1.6. These bounds leave room for patches larger than the
                // shadow.
                EXPECT_FALSE(covered(p)) << "far from the cabinet's shadow at " << x << ", " << y;
            }
        }
    EXPECT_GT(shadowed, 20);
    for (const MeshInstance& m : patches) {
        EXPECT_EQ(m.colour, wall.colour);
        EXPECT_FALSE(m.kind == PrimitiveKind::Quad && m.model[3].z > 0.f) << "the face turned from the sun";
    }

    // Seen from the far side only the top and the shaded face's back are in view: no patch.
    std::vector<const MeshInstance*> again{&casters[0]};
    // Emptied so that the checks below see the second call alone; the same Build serves both eyes.
    patches.clear();
    lit.clear();
    patched.clear();
    reach.PatchFaces(glm::vec3(0.f, 2.f, 12.f), again, lit, patched, patches);
    EXPECT_TRUE(patches.empty());
    EXPECT_EQ(lit, std::vector<const MeshInstance*>{&casters[0]});
}

TEST(ShadowReach, PatchFacesLeavesWhatIsNotAnUprightBoxShaded) {
    const std::vector<MeshInstance> casters{Box({0.f, 1.f, 0.f}, {1.f, 2.f, 1.f}),
                                            Box({0.9f, 0.25f, 1.2f}, glm::vec3(0.5f), 30.f)};
    // Keeps the turned box's matrix, so it differs from that box in kind alone.
    MeshInstance ball = casters[1];
    ball.kind = PrimitiveKind::Sphere;
    ShadowReach reach;
    reach.Build(Sun, Reach, {&casters[0], &casters[1]});
    std::vector<const MeshInstance*> shaded{&casters[1], &ball}, lit, patched;
    std::vector<MeshInstance> patches;
    reach.PatchFaces(glm::vec3(0.f, 10.f, -10.f), shaded, lit, patched, patches);
    EXPECT_EQ(shaded.size(), 2u);
    EXPECT_TRUE(patches.empty());
}

} // namespace
