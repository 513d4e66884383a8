// Every level on the portrait phone screen, at 540x960 and 1080x1920: at the start view what the first
// goal needs stands whole on screen below the HUD's bar, and the bar (with the tutorial's hint in the
// first level) covers no order badge or movie screen; wherever the character stands at a place it uses,
// that place's floor marking and its label (a sign, a price, a caption, an order badge) are whole on
// screen below the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/render/FontAtlas.h"
#include "app/support/AutopilotGame.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/video/VideoPlayer.h"
#include "game/areas/Cinema.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/cameras/CameraMover.h"
#include "game/feel/FloorMarking.h"
#include "game/feel/TutorialGuide.h"
#include "game/ui/CustomerNeedsPresenter.h"
#include "game/zones/Zone.h"

using namespace Project::Scripts;

namespace {

struct ScreenBox {
    Engine::Vec2 min{1e9f}, max{-1e9f};
    void Add(Engine::Vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const ScreenBox& b) {
        if (b.Empty()) return;
        Add(b.min);
        Add(b.max);
    }
    bool Empty() const { return min.x > max.x; }
};

struct Framing {
    int level;
    int width, height;
};

class LevelFraming : public ::testing::TestWithParam<Framing> {
protected:
    static void SetUpTestSuite() {
        font = new App::FontAtlas;
        std::vector<std::string> messages;
        font->Load(App::FontAtlas::DefaultRegularPath(), App::FontAtlas::DefaultBoldPath(), messages);
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(font->Loaded()) << App::FontAtlas::DefaultRegularPath() << " (fonts-dejavu-core)";
        Engine::Storage::SetInt(Managers::LevelManager::PrefsLevelKey, GetParam().level - 1);
        Engine::Screen::SetSize(GetParam().width, GetParam().height);
        game.PlayUntil(0.2, [] { return false; });
        ASSERT_NE(game.scene.Find("Level" + std::to_string(GetParam().level)), nullptr);
        camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        // The view ends at the HUD's bar, and at the hint below it while the tutorial shows.
        viewTop = Rect("UI/TopBar").min.y;
        if (auto* guide = game.scene.FindObjectOfType<Feel::TutorialGuide>(); guide && guide->IsShowing())
            viewTop = std::min(viewTop, Rect("UI/TutorialPanel/Hint").min.y);
        ASSERT_LT(viewTop, static_cast<float>(GetParam().height));
    }
    std::string Level() const { return "level " + std::to_string(GetParam().level) + ": "; }
    Engine::Rect Rect(const char* path) {
        Engine::SceneObject* o = game.scene.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<Engine::RectTransform>()->GetScreenRect() : Engine::Rect{};
    }
    Engine::Vec2 Screen(const Engine::Vec3& world) const { return Engine::Vec2(camera->WorldToScreenPoint(world)); }
    // The floor marking of a place, as the screen shows it.
    ScreenBox Marking(const Engine::Component& place) {
        ScreenBox box;
        const auto* marking = place.GetComponent<Feel::FloorMarking>();
        EXPECT_NE(marking, nullptr) << place.GetSceneObject().Name();
        if (!marking) return box;
        const Engine::Vec4 f = marking->Footprint();
        for (const Engine::Vec2 corner :
             {Engine::Vec2(f.x, f.y), Engine::Vec2(f.z, f.y), Engine::Vec2(f.x, f.w), Engine::Vec2(f.z, f.w)})
            box.Add(Screen(place.GetTransform().TransformPoint({corner.x, 0.f, corner.y})));
        return box;
    }
    // What a place says above its marking: its world labels as the renderer lays them out (centred on
    // their point, at the size their distance gives) and the backgrounds of its badges, which face the
    // camera.
    ScreenBox Label(const Engine::SceneObject& place) {
        ScreenBox box;
        const Engine::Vec3 eye = camera->GetTransform().Position();
        const float focal = static_cast<float>(GetParam().height) /
                            (2.f * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
        auto visit = [&](auto& self, const Engine::SceneObject& o) -> void {
            if (const auto* label = o.GetComponent<Engine::TextLabel>(); label && !label->text.empty()) {
                const Engine::Vec3 at = o.GetTransform().Position();
                const float pixels = label->sizeMode == Engine::TextLabelSizeMode::Pixels
                                         ? label->size
                                         : label->size * focal / std::max(0.1f, glm::length(at - eye));
                const Engine::Vec2 half = 0.5f * font->Measure(label->Runs(), pixels);
                const Engine::Vec2 centre = Screen(at);
                box.Add(centre - half);
                box.Add(centre + half);
            }
            if (o.Name() == "Bg" && o.Parent() && o.Parent()->Name() == "Badge") {
                const auto* quad = o.GetComponent<Engine::Renderer>();
                const Engine::Vec3 centre = o.GetTransform().TransformPoint(quad->offset);
                const Engine::Vec3 right = camera->GetTransform().Right() * (quad->size.x * 0.5f);
                const Engine::Vec3 up = camera->GetTransform().Up() * (quad->size.y * 0.5f);
                for (const Engine::Vec3& corner :
                     {centre - right - up, centre + right - up, centre - right + up, centre + right + up})
                    box.Add(Screen(corner));
            }
            for (const auto& child : o.Children())
                self(self, *child);
        };
        visit(visit, place);
        return box;
    }
    void ExpectInView(const ScreenBox& box, const std::string& what) {
        if (box.Empty()) return;
        const float w = static_cast<float>(GetParam().width);
        EXPECT_GE(box.min.x, 0.f) << what;
        EXPECT_LE(box.max.x, w) << what;
        EXPECT_GE(box.min.y, 0.f) << what;
        EXPECT_LE(box.max.y, viewTop) << what;
    }

    static inline App::FontAtlas* font = nullptr;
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
    for (const Engine::Component* place : places) {
        const std::string what = Level() + place->GetSceneObject().Name();
        ExpectInView(Marking(*place), what);
        ExpectInView(Label(place->GetSceneObject()), what + "'s label");
    }
    // Nothing the start view shows is cut at its edges ("ROLLS", "COL"): every place that shows is whole,
    // the others wait off screen for the character to walk there.
    const float w = static_cast<float>(GetParam().width);
    for (const auto* marking : game.scene.FindObjectsOfType<Feel::FloorMarking>()) {
        ScreenBox box = Marking(*marking);
        box.Add(Label(marking->GetSceneObject()));
        const bool shows = box.max.x > 0.f && box.min.x < w && box.max.y > 0.f && box.min.y < viewTop;
        const bool whole = box.min.x >= 0.f && box.max.x <= w && box.min.y >= 0.f && box.max.y <= viewTop;
        EXPECT_TRUE(whole || !shows) << Level() << marking->GetSceneObject().Name() << " is cut: x " << box.min.x
                                     << " to " << box.max.x << ", y " << box.min.y << " to " << box.max.y;
    }
}

// The camera follows the character, so a place is checked with the character standing in the middle of
// its trigger and near each of its corners.
TEST_P(LevelFraming, StandingAtAPlaceShowsItsMarkingAndLabelWholeBelowTheBar) {
    auto* mover = game.scene.FindObjectOfType<Cameras::CameraMover>();
    Engine::SceneObject* player = game.scene.FindWithTag("Player");
    const Engine::SceneObject* level = game.scene.Find("Level" + std::to_string(GetParam().level));
    ASSERT_TRUE(mover && player && level);
    int places = 0;
    for (const auto* marking : game.scene.FindObjectsOfType<Feel::FloorMarking>(true)) {
        const Engine::SceneObject& place = marking->GetSceneObject();
        if (!place.GetTransform().IsChildOf(level->GetTransform())) continue;
        const Engine::Vec4 f = marking->Footprint();
        const Engine::Vec2 lo(f.x, f.y), hi(f.z, f.w), mid = 0.5f * (lo + hi);
        const Engine::Vec2 inset = glm::min(Engine::Vec2(0.35f), 0.5f * (hi - lo));
        for (const Engine::Vec2 at : {mid, lo + inset, Engine::Vec2(hi.x - inset.x, lo.y + inset.y),
                                      Engine::Vec2(lo.x + inset.x, hi.y - inset.y), hi - inset}) {
            Engine::Vec3 stand = place.GetTransform().TransformPoint({at.x, 0.f, at.y});
            stand.y = player->GetTransform().Position().y;
            player->GetTransform().SetPosition(stand);
            mover->LateUpdate();
            const std::string what = Level() + "standing at " + place.Name() + " (" +
                                     std::to_string(stand.x) + ", " + std::to_string(stand.z) + ")";
            ExpectInView(Marking(*marking), what);
            ExpectInView(Label(place), what + ", its label");
            if (HasFailure()) return; // one place at a time
        }
        ++places;
    }
    EXPECT_GE(places, 7);
}

// A badge or a movie screen the start view shows is not cut by the bar or the hint: each lies wholly
// below them or wholly above the screen (a hall further on, shown as the character walks there).
TEST_P(LevelFraming, NoOrderBadgeOrMovieScreenIsCutByTheBarOrTheHint) {
    const float top = static_cast<float>(GetParam().height);
    auto expectNotCut = [&](float lowest, float highest, const std::string& what) {
        EXPECT_TRUE(highest <= viewTop + 1.f || lowest >= top) << what << " from " << lowest << " to " << highest;
    };
    int badges = 0;
    for (const auto* badge : game.scene.FindObjectsOfType<UI::CustomerNeedsPresenter>(true)) {
        const ScreenBox box = Label(badge->GetSceneObject());
        ASSERT_FALSE(box.Empty());
        expectNotCut(box.min.y, box.max.y, Level() + "the badge of " + badge->GetSceneObject().Parent()->Name());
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
        const Engine::Vec3 half = mesh->size * 0.5f;
        const float bottom = Screen(frame->GetTransform().TransformPoint(mesh->offset - Engine::Vec3(0, half.y, 0))).y;
        const float upper = Screen(frame->GetTransform().TransformPoint(mesh->offset + Engine::Vec3(0, half.y, 0))).y;
        expectNotCut(bottom, upper, Level() + "the screen of " + movie->GetSceneObject().Parent()->Parent()->Name());
        ++screens;
    }
    EXPECT_GE(screens, 1);
}

std::vector<Framing> EveryLevelAtBothSizes() {
    std::vector<Framing> out;
    for (int level = 1; level <= 12; ++level)
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
            out.push_back({level, w, h});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelFraming, ::testing::ValuesIn(EveryLevelAtBothSizes()),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "_" +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
