// The goal pointer of the shipped main scene: which station the rule picks, and the arrow at the screen's
// edge that points at it while it is out of view, at the two phone sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/areas/TrashArea.h"
#include "game/core/EventBus.h"
#include "game/feel/FloorMarking.h"
#include "game/feel/GoalPointer.h"
#include "game/feel/TutorialGuide.h"
#include "game/managers/MainSceneFixture.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/zones/LevelZone.h"

using namespace Engine;
using namespace Project::Scripts;
using Feel::GoalKind;
using Feel::GoalPointer;

namespace {

struct GoalPointerTest : ::testing::Test {
    explicit GoalPointerTest(glm::ivec2 size = {540, 960}) {
        Screen::SetSize(size.x, size.y);
        game.emplace();
        game->Run(0.5);
        // The first level without the tutorial, which points on its own.
        S().FindObjectOfType<Feel::TutorialGuide>()->Skip();
        game->Run(0.1);
    }
    ~GoalPointerTest() override { Screen::SetSize(540, 960); }
    Scene& S() { return game->scene; }
    GoalPointer& Pointer() { return *S().FindObjectOfType<GoalPointer>(); }
    Player::PlayerStackOrderer& Stack() { return *game->Player().GetComponent<Player::PlayerStackOrderer>(); }
    template <class T> SceneObject& Station() {
        T* c = S().FindObjectOfType<T>();
        EXPECT_NE(c, nullptr);
        return c->GetSceneObject();
    }
    // The row zone that shows now.
    Zones::Zone& OpenRowZone() {
        for (auto* z : S().FindObjectsOfType<Zones::Zone>())
            if (!dynamic_cast<Zones::LevelZone*>(z)) return *z;
        throw std::runtime_error("no row zone shows");
    }
    // Stands the character on the station's marking until it carries `count` items (or gives up).
    void Collect(SceneObject& supply, int count) {
        game->Player().GetTransform().SetPosition(Feel::FloorMarking::MarkedPoint(supply));
        for (int frame = 0; frame < 60 * 20 && Stack().GetStackCount() < count; ++frame)
            S().Step(1.f / 60.f);
        ASSERT_GE(Stack().GetStackCount(), count);
    }
    std::optional<MainSceneTest::MainScene> game;
};

TEST_F(GoalPointerTest, TheRulePicksTheGoalKindsInTheirOrder) {
    GoalKind kind{};
    // At the start the projector waits for film rolls: their stand.
    ASSERT_GT(S().FindObjectOfType<Areas::FilmRollDropArea>()->TempFilmRollNeed(), 0);
    EXPECT_EQ(Pointer().Goal(&kind), &Station<Areas::FilmRollCollectArea>());
    EXPECT_EQ(kind, GoalKind::Fetch);
    // Carrying a roll, the projector that waits for it.
    Collect(Station<Areas::FilmRollCollectArea>(), 1);
    EXPECT_EQ(Pointer().Goal(&kind), &Station<Areas::FilmRollDropArea>());
    EXPECT_EQ(kind, GoalKind::Serve);

    // A wallet that covers the row zone's price makes the zone the goal before serving ...
    Zones::Zone& zone = OpenRowZone();
    Player::PlayerMoney::AddMoney(zone.UnlockMoney() - Player::PlayerMoney::CurrentMoney() - 5);
    EXPECT_EQ(Pointer().Goal(&kind), &Station<Areas::FilmRollDropArea>()) << "five short of the price";
    Pointer().affordShare = 0.5f;
    EXPECT_EQ(Pointer().Goal(&kind), &zone.GetSceneObject()) << "half the price is enough now";
    Pointer().affordShare = 1.f;
    Player::PlayerMoney::AddMoney(5);
    EXPECT_EQ(Pointer().Goal(&kind), &zone.GetSceneObject());
    EXPECT_EQ(kind, GoalKind::Pay);
    // ... unless the data puts serving first; with no kind listed there is no goal.
    Pointer().order = {GoalKind::Serve, GoalKind::Pay};
    EXPECT_EQ(Pointer().Goal(&kind), &Station<Areas::FilmRollDropArea>());
    Pointer().order = {};
    EXPECT_EQ(Pointer().Goal(), nullptr);
}

TEST_F(GoalPointerTest, AFullStackThatNothingWantsPointsAtTheTrash) {
    // Popcorn while no counter has ordered yet, and the projector wants rolls.
    Stack().stackLimit = 2;
    Collect(Station<Areas::PopcornCollectArea>(), 2);
    game->Player().GetTransform().SetPosition(Vec3(0.f));
    GoalKind kind{};
    for (auto* counter : S().FindObjectsOfType<Areas::FoodDropArea>())
        ASSERT_EQ(counter->TempPopcornNeeds(), 0) << "a row ordered already";
    EXPECT_EQ(Pointer().Goal(&kind), &Station<Areas::TrashArea>());
    EXPECT_EQ(kind, GoalKind::Trash);
    // With room for a roll, the stand instead.
    Stack().stackLimit = 3;
    EXPECT_EQ(Pointer().Goal(&kind), &Station<Areas::FilmRollCollectArea>());
    EXPECT_EQ(kind, GoalKind::Fetch);
}

// Whether the arrow's rectangle lies wholly inside the screen.
bool Inside(const RectTransform& arrow) {
    const Rect r = arrow.GetScreenRect();
    return r.min.x >= 0.f && r.min.y >= 0.f && r.min.x + r.size.x <= static_cast<float>(Screen::Width()) &&
           r.min.y + r.size.y <= static_cast<float>(Screen::Height());
}

struct GoalPointerEdgeTest : GoalPointerTest, ::testing::WithParamInterface<glm::ivec2> {
    GoalPointerEdgeTest() : GoalPointerTest(GetParam()) {}
};

TEST_P(GoalPointerEdgeTest, PointsFromTheEdgeWhileTheGoalIsOutOfViewAndHidesOnceItIsInView) {
    SceneObject& stand = Station<Areas::FilmRollCollectArea>();
    ASSERT_EQ(Pointer().Goal(), &stand);
    const RectTransform& arrow = *Pointer().arrow;
    game->Run(0.5);
    EXPECT_FALSE(Pointer().IsPointing()) << "the stand shows at the start";
    EXPECT_FALSE(arrow.GetSceneObject().ActiveSelf());

    const Vec3 home = stand.GetTransform().Position();
    const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    struct Case {
        Vec3 shift;
        const char* glyph;
    };
    // West, east, north (up the screen) and south (down it, under the camera).
    for (const Case& c : {Case{{-30.f, 0.f, 0.f}, "\u2190"}, Case{{30.f, 0.f, 0.f}, "\u2192"},
                          Case{{0.f, 0.f, 40.f}, "\u2191"}, Case{{0.f, 0.f, -25.f}, "\u2193"}}) {
        SCOPED_TRACE(c.glyph);
        stand.GetTransform().SetPosition(home + c.shift);
        game->Run(0.25);
        ASSERT_TRUE(Pointer().IsPointing());
        ASSERT_TRUE(arrow.GetSceneObject().ActiveInHierarchy());
        EXPECT_EQ(Pointer().arrowText->text, c.glyph);
        EXPECT_TRUE(Inside(arrow));
        // From the middle of the screen the arrow lies the way the stand does.
        const Rect r = arrow.GetScreenRect();
        const Vec2 at = r.min + r.size * 0.5f - screen * 0.5f;
        const Vec2 way(c.shift.x, c.shift.z);
        EXPECT_GT(glm::dot(glm::normalize(at), glm::normalize(way)), 0.6f) << at.x << ", " << at.y;
        // Clear of the HUD's bar at the top.
        EXPECT_LE(r.min.y + r.size.y, screen.y - Pointer().coveredTop * arrow.UnitScale().y);
        // Back in view, the arrow goes.
        stand.GetTransform().SetPosition(home);
        game->Run(0.25);
        EXPECT_FALSE(Pointer().IsPointing());
        EXPECT_FALSE(arrow.GetSceneObject().ActiveSelf());
    }

    // On the screen but under the HUD's bar counts as out of view; just below the bar, in view.
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float unit = arrow.UnitScale().y;
    auto standAt = [&](float fromTop) {
        const Ray ray = camera->ScreenPointToRay(Vec3(screen.x * 0.5f, screen.y - fromTop * unit, 0.f));
        ASSERT_LT(ray.direction.y, 0.f);
        const Vec3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
        const Vec3 marked = Feel::FloorMarking::MarkedPoint(stand);
        stand.GetTransform().SetPosition(stand.GetTransform().Position() +
                                         Vec3(ground.x - marked.x, 0.f, ground.z - marked.z));
        game->Run(0.1);
    };
    standAt(Pointer().coveredTop * 0.5f);
    EXPECT_TRUE(Pointer().IsPointing());
    EXPECT_EQ(Pointer().arrowText->text, "\u2191");
    standAt(Pointer().coveredTop + 40.f);
    EXPECT_FALSE(Pointer().IsPointing());
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, GoalPointerEdgeTest,
                         testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)), [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST_F(GoalPointerTest, StaysHiddenWhileTheTutorialShowsAndOnceTheLevelIsWon) {
    SceneObject& stand = Station<Areas::FilmRollCollectArea>();
    stand.GetTransform().SetPosition(stand.GetTransform().Position() - Vec3(30.f, 0.f, 0.f));
    auto pointsAway = [&] {
        game->Run(0.25);
        return Pointer().IsPointing();
    };
    ASSERT_TRUE(pointsAway());
    Engine::Storage::DeleteKey("TutorialDone");
    S().FindObjectOfType<Feel::TutorialGuide>()->Restart();
    EXPECT_FALSE(pointsAway()) << "the tutorial points on its own";
    EXPECT_FALSE(Pointer().arrow->GetSceneObject().ActiveSelf());
    S().FindObjectOfType<Feel::TutorialGuide>()->Skip();
    ASSERT_TRUE(pointsAway());
    GoalPointer& pointer = Pointer(); // not found once its panel hides
    Core::EventBus::OnLevelWin.Invoke();
    game->Run(0.25);
    EXPECT_FALSE(pointer.IsPointing());
    EXPECT_FALSE(pointer.arrow->GetSceneObject().ActiveInHierarchy()) << "the win panel shows alone";
}

} // namespace
