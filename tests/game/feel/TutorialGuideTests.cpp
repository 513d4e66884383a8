// The tutorial of the shipped main scene: when it shows, how it ends and what it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "debug/DebugManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/feel/TutorialGuide.h"
#include "game/managers/MainSceneFixture.h"
#include "game/managers/UIManager.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/staff/Helper.h"
#include "toolkit/TempDir.h"

using namespace Engine;
using namespace Project::Scripts;
using Feel::TutorialGuide;
using Feel::TutorialStep;

namespace {

// Found through the panel list: a hidden object is not found by path.
SceneObject& TutorialPanel(Scene& scene) {
    // The loop stops at the first panel of the tutorial type and hands out its object itself, so
    // the caller can ask for its active state even while it is hidden. The scene must already hold
    // a UIManager, as the result of the search is used unchecked.
    for (const auto& panel : scene.FindObjectOfType<Managers::UIManager>()->panels)
        if (panel.panelType == Managers::PanelType::Tutorial) return *panel.panelObject;
    // Without such a panel there is no reference to return; the exception makes the running test
    // fail with this text.
    throw std::runtime_error("no tutorial panel");
}

// The scene is a member with an initializer, so it is built before the constructor body runs: the
// screen size is set after the scene object exists and before the first frame that a test runs.
struct TutorialTest : ::testing::Test {
    TutorialTest() { Screen::SetSize(540, 960); }
    // Pointer state is reached through static calls and does not end with the scene, so it is
    // reset here to keep a press of one test out of the next.
    ~TutorialTest() override { Input::Reset(); }
    TutorialGuide& Guide() { return *game->scene.FindObjectOfType<TutorialGuide>(); }
    SceneObject& Panel() { return TutorialPanel(game->scene); }
    // Goes through real input: the pointer goes down and up at the middle of the rectangle, with
    // frames after each so that both are seen. A rectangle from (100, 200) of size (80, 40) is hit
    // at (140, 220). The object must be active, or the path does not find it.
    void Click(const char* path) {
        auto* rect = game->scene.Find(path)->GetComponent<RectTransform>();
        const Vec2 at = rect->GetScreenRect().min + rect->GetScreenRect().size * 0.5f;
        Input::PointerDown(at);
        game->Run(0.05);
        Input::PointerUp(at);
        game->Run(0.05);
    }
    std::optional<MainSceneTest::MainScene> game{std::in_place};
};

TEST_F(TutorialTest, ShowsTheFirstHintAndTheSkipButtonEndsItForGood) {
    game->Run(0.2);
    ASSERT_TRUE(Guide().IsShowing());
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_EQ(Guide().hintText->text, Guide().hints.front());
    EXPECT_TRUE(Guide().arrow->ActiveSelf());
    // Clicking instead of calling Skip() also covers the wiring of the button in the scene.
    Click("UI/TutorialPanel/SkipButton");
    EXPECT_FALSE(Guide().IsShowing());
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_FALSE(Guide().arrow->ActiveSelf());
    // The end is recorded as 1 under the guide's own key, besides hiding the panel and the arrow.
    EXPECT_EQ(Storage::GetInt(Guide().storageKey), 1);
}

TEST(TutorialRestartTest, AfterItEndedAStartOnTheSameStoreShowsNoTutorial) {
    // Declared ahead of both plays, so the two scenes share one store. The fixture is not used
    // here because it holds a single scene.
    SupplyTest::StorageFolder storage;
    Project::RegisterGameTypes();
    RegisterDebugTypes();
    Resources::SetRoot(CINEMA_ASSETS_DIR);
    // Each call loads a scene of its own and lets it go on return, so only the store links one
    // play to the next. The 12 steps of 1/60 s make 0.2 s of play before the check.
    auto play = [](auto check) {
        Scene scene;
        scene.System<Templates>().LoadScene("scenes/main.json");
        for (int i = 0; i < 12; ++i)
            scene.Step(1.f / 60.f);
        auto* guide = scene.FindObjectOfType<TutorialGuide>();
        ASSERT_NE(guide, nullptr);
        check(scene, *guide);
    };
    play([](Scene& scene, TutorialGuide& guide) {
        ASSERT_TRUE(guide.IsShowing());
        EXPECT_TRUE(TutorialPanel(scene).ActiveSelf());
        guide.Skip();
    });
    play([](Scene& scene, TutorialGuide& guide) {
        EXPECT_FALSE(guide.IsShowing());
        EXPECT_FALSE(TutorialPanel(scene).ActiveSelf());
        EXPECT_FALSE(guide.arrow->ActiveSelf());
    });
}

TEST_F(TutorialTest, DeletingSavedDataInTheTesterMenuBringsItBack) {
    game->Run(0.2);
    Guide().Skip();
    game->Run(0.1);
    // Makes sure the tutorial really ended first; otherwise the checks after the reset would pass
    // without it doing anything.
    ASSERT_FALSE(Guide().IsShowing());
    game->scene.FindObjectOfType<DebugManager>()->ResetSavedData();
    game->Run(0.1);
    EXPECT_EQ(Guide().Step(), TutorialStep::TakeFilmRolls);
    EXPECT_TRUE(Panel().ActiveSelf());
}

TEST_F(TutorialTest, NotShownBeyondTheFirstLevel) {
    Storage::SetInt(Managers::LevelManager::PrefsLevelKey, 1);
    // The fixture's scene exists before the level key is written, so the level is asked for again
    // to be chosen by the new value.
    game->Levels().ReplayLevel();
    game->Run(0.2);
    EXPECT_FALSE(Guide().IsShowing());
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(TutorialTest, ItsStepIsAPartOfTheLevelCheckpoint) {
    game->Run(0.2);
    // Used through the base class, the same interface by which a checkpoint saves and loads its
    // parts.
    Core::CheckpointPart& part = Guide();
    EXPECT_EQ(part.CheckpointKey(), "Tutorial");
    EXPECT_EQ(part.SaveCheckpoint(), nlohmann::json({{"step", 0}}));
    std::string error;
    ASSERT_TRUE(part.LoadCheckpoint({{"step", static_cast<int>(TutorialStep::OpenRow)}}, error)) << error;
    EXPECT_EQ(Guide().Step(), TutorialStep::OpenRow);
    EXPECT_EQ(Guide().hintText->text, Guide().hints[static_cast<size_t>(TutorialStep::OpenRow)]);
    EXPECT_EQ(part.SaveCheckpoint(), nlohmann::json({{"step", static_cast<int>(TutorialStep::OpenRow)}}));
    // Handed back as the level is rebuilt (before or after the level start in that frame), the step holds.
    ASSERT_TRUE(part.LoadCheckpoint({{"step", static_cast<int>(TutorialStep::TakePopcorn)}}, error)) << error;
    game->Levels().ReplayLevel();
    game->Run(0.1);
    EXPECT_EQ(Guide().Step(), TutorialStep::TakePopcorn);
    // A step other than 0 and other than the last one, so a refused load that reset or moved the
    // step would show up below.
    ASSERT_TRUE(part.LoadCheckpoint({{"step", static_cast<int>(TutorialStep::OpenRow)}}, error)) << error;
    // One state is no object, two hold a number outside the steps on either side, and one holds
    // text. Each must be refused with a reason and leave the step alone.
    for (const nlohmann::json& bad : {nlohmann::json(3), nlohmann::json({{"step", 99}}),
                                      nlohmann::json({{"step", -1}}), nlohmann::json({{"step", "two"}})}) {
        // Emptied for each case, so a message left by the one before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(part.LoadCheckpoint(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Guide().Step(), TutorialStep::OpenRow);
    }
}

// A first level whose file lists a hall with a working projector helper before the character: the roll
// the helper carries is not the character's, so it does not end the "take film rolls" step.
TEST(TutorialStackTest, OnlyTheCharactersOwnRollEndsTheFirstStep) {
    // The level file is rewritten below, so the test works on a copy of the assets.
    TempDir assets;
    std::filesystem::copy(CINEMA_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path levelFile = assets.Path() / "levels/level1.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(levelFile));
    auto& children = level.at("children");
    const auto player = std::find_if(children.begin(), children.end(),
                                     [](const nlohmann::json& c) { return c.value("name", "") == "Player"; });
    ASSERT_NE(player, children.end());
    // Copied before the erase, which invalidates the iterator. Putting it back at the end places
    // the character after the hall in the file.
    const nlohmann::json character = *player;
    children.erase(player);
    children.push_back(character);
    // Searched only now, since the erase and the push_back may have invalidated earlier iterators
    // into the array.
    const auto hall = std::find_if(children.begin(), children.end(),
                                   [](const nlohmann::json& c) { return c.value("name", "") == "Hall"; });
    ASSERT_NE(hall, children.end());
    (*hall)["children"].push_back({{"template", "templates/helper.json"},
                                   {"name", "ProjectorHelper"},
                                   {"position", {1.0, 0, -4.6}},
                                   {"override", {{".", {{"Helper", {{"job", "Projector"}, {"cinema", {{"ref", ".."}}}}}}}}}});
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the scene loads it.
    std::ofstream(levelFile) << level.dump(1);

    SupplyTest::StorageFolder storage;
    Project::RegisterGameTypes();
    RegisterDebugTypes();
    Resources::SetRoot(assets.Path());
    {
        Scene scene;
        scene.System<Templates>().LoadScene("scenes/main.json");
        // Steps until the condition holds, or returns false once the seconds are used up. The
        // condition is asked after a step, so at least one frame passes even if it held before.
        const auto run = [&](double seconds, const std::function<bool()>& until) {
            const double end = Time::TimeSinceStartPrecise() + seconds;
            while (Time::TimeSinceStartPrecise() < end) {
                scene.Step(1.f / 60.f);
                if (until()) return true;
            }
            return false;
        };
        // An index of 0 or more means a roll is in the stack; a missing stack counts as carrying
        // none.
        const auto carriesRoll = [](Player::PlayerStackOrderer* stack) {
            return stack && stack->GetLastStackIndex(Elements::StackType::FilmRoll) >= 0;
        };
        run(0.2, [] { return false; }); // the level is built
        auto* helper = scene.FindObjectOfType<Staff::Helper>();
        ASSERT_NE(helper, nullptr);
        auto* guide = scene.FindObjectOfType<TutorialGuide>();
        ASSERT_NE(guide, nullptr);
        SceneObject& character = *scene.FindWithTag("Player");
        auto* own = character.GetComponent<Player::PlayerStackOrderer>();
        // Guards the premise: with the helper's stack first, a guide that took the first one it
        // found would watch the wrong carrier and fail below.
        ASSERT_NE(scene.FindObjectsOfType<Player::PlayerStackOrderer>().front(), own) << "the helper's comes first";

        ASSERT_TRUE(run(60.0, [&] { return carriesRoll(helper->stack.Get()); })) << helper->Activity();
        // Gives the guide time to react wrongly to the helper's roll before the step is checked.
        run(0.5, [] { return false; });
        EXPECT_EQ(guide->Step(), TutorialStep::TakeFilmRolls);
        EXPECT_FALSE(carriesRoll(own));

        auto* station = scene.FindObjectOfType<Areas::FilmRollCollectArea>();
        // The helper's roll left the step as it was; now the character stands at the station and
        // takes one itself.
        character.GetTransform().SetPosition(station->GetTransform().Position());
        EXPECT_TRUE(run(30.0, [&] { return guide->Step() != TutorialStep::TakeFilmRolls; }));
        EXPECT_TRUE(carriesRoll(own));
    }
    // The root is set through a static call, so it is pointed back from the copy to the shipped
    // assets for the tests that follow.
    Resources::SetRoot(CINEMA_ASSETS_DIR);
}

} // namespace
