// The start view of every level on the portrait phone screen: what the first goal needs stands whole on
// screen below the HUD's bar, and the bar (with the tutorial's hint in the first level) covers no order
// badge. The camera only follows sideways, so what lies below the bar at the start stays below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/support/AutopilotGame.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/areas/Cinema.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/feel/FloorMarking.h"
#include "game/feel/TutorialGuide.h"
#include "game/ui/CustomerNeedsPresenter.h"
#include "game/zones/Zone.h"

using namespace Project::Scripts;

namespace {

struct ScreenBox {
    Engine::Vec2 min{1e9f}, max{-1e9f};
    void Add(Engine::Vec3 p) {
        min = glm::min(min, Engine::Vec2(p));
        max = glm::max(max, Engine::Vec2(p));
    }
};

class LevelFraming : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Engine::Storage::SetInt(Managers::LevelManager::PrefsLevelKey, GetParam() - 1);
        game.PlayUntil(0.2, [] { return false; });
        ASSERT_NE(game.scene.Find("Level" + std::to_string(GetParam())), nullptr);
        camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        // The view ends at the HUD's bar, and at the hint below it while the tutorial shows.
        viewTop = Rect("UI/TopBar").min.y;
        if (auto* guide = game.scene.FindObjectOfType<Feel::TutorialGuide>(); guide && guide->IsShowing())
            viewTop = std::min(viewTop, Rect("UI/TutorialPanel/Hint").min.y);
    }
    Engine::Rect Rect(const char* path) {
        Engine::SceneObject* o = game.scene.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<Engine::RectTransform>()->GetScreenRect() : Engine::Rect{};
    }
    // The floor marking of a place, as the screen shows it.
    ScreenBox Marking(const Engine::Component& place) {
        ScreenBox box;
        const auto* marking = place.GetComponent<Feel::FloorMarking>();
        EXPECT_NE(marking, nullptr) << place.GetSceneObject().Name();
        if (!marking) return box;
        const Engine::Vec4 f = marking->Footprint();
        for (const Engine::Vec2 corner :
             {Engine::Vec2(f.x, f.y), Engine::Vec2(f.z, f.y), Engine::Vec2(f.x, f.w), Engine::Vec2(f.z, f.w)})
            box.Add(
                camera->WorldToScreenPoint(place.GetTransform().TransformPoint({corner.x, 0.f, corner.y})));
        return box;
    }
    void ExpectInView(const ScreenBox& box, const std::string& what) {
        const float w = static_cast<float>(Engine::Screen::Width());
        EXPECT_GE(box.min.x, 0.f) << what;
        EXPECT_LE(box.max.x, w) << what;
        EXPECT_GE(box.min.y, 0.f) << what;
        EXPECT_LE(box.max.y, viewTop) << what;
    }

    AppTest::AutopilotGame game;
    Engine::Camera* camera = nullptr;
    float viewTop = 0.f;
};

TEST_P(LevelFraming, TheFirstGoalsStationsAreWholeOnScreenBelowTheBar) {
    std::vector<const Engine::Component*> places;
    auto add = [&](auto* place) {
        if (place) places.push_back(place);
    };
    add(game.scene.FindObjectOfType<Areas::FilmRollCollectArea>());
    add(game.scene.FindObjectOfType<Areas::PopcornCollectArea>());
    add(game.scene.FindObjectOfType<Areas::ColaCollectArea>());
    // The first zone that shows, and the hall it belongs to: its projector and its open counters.
    const Zones::Zone* first = nullptr;
    for (const auto* zone : game.scene.FindObjectsOfType<Zones::Zone>())
        if (zone->_cinema) first = zone;
    ASSERT_NE(first, nullptr);
    add(first);
    const Areas::Cinema& hall = *first->_cinema;
    add(hall.filmRollDropArea.Get());
    for (const auto& counter : hall.foodDropAreas)
        if (counter && counter->GetSceneObject().ActiveInHierarchy()) add(counter.Get());
    ASSERT_GE(places.size(), 5u);
    for (const Engine::Component* place : places)
        ExpectInView(Marking(*place),
                     "level " + std::to_string(GetParam()) + ": " + place->GetSceneObject().Name());
}

TEST_P(LevelFraming, NoOrderBadgeOrMovieScreenLiesUnderTheBarOrTheHint) {
    const Engine::Vec3 up = camera->GetTransform().Up();
    int badges = 0;
    for (const auto* badge : game.scene.FindObjectsOfType<UI::CustomerNeedsPresenter>(true)) {
        const auto* bg = badge->bgObject.Get();
        ASSERT_NE(bg, nullptr);
        const auto* quad = bg->GetComponent<Engine::Renderer>();
        const Engine::Vec3 centre = bg->GetTransform().TransformPoint(quad->offset);
        // The badge turns to face the camera; its top edge is half its height above its middle.
        const Engine::Vec3 top = camera->WorldToScreenPoint(centre + up * (quad->size.y * 0.5f));
        EXPECT_LE(top.y, viewTop) << "level " << GetParam() << ": the badge of "
                                  << badge->GetSceneObject().Parent()->Name();
        ++badges;
    }
    EXPECT_GE(badges, 2);
    // The movie screens: a playing movie is the sign that a hall works.
    int screens = 0;
    for (const auto* movie : game.scene.FindObjectsOfType<Engine::VideoPlayer>(true)) {
        const Engine::SceneObject* frame = nullptr;
        for (const auto& child : movie->GetSceneObject().Parent()->Children())
            if (child->Name() == "Frame") frame = child.get();
        ASSERT_NE(frame, nullptr);
        const auto* mesh = frame->GetComponent<Engine::Renderer>();
        const Engine::Vec3 top =
            frame->GetTransform().TransformPoint(mesh->offset + Engine::Vec3(0, mesh->size.y / 2, 0));
        EXPECT_LE(camera->WorldToScreenPoint(top).y, viewTop + 1.f)
            << "level " << GetParam() << ": the screen of "
            << movie->GetSceneObject().Parent()->Parent()->Name();
        ++screens;
    }
    EXPECT_GE(screens, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelFraming, ::testing::Range(1, 13),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
