// Stars for won levels and the lasting perks they buy, played in the shipped main scene through its
// screens' buttons, across level changes and restarts on one data folder.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "debug/DebugTypes.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Application.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/core/EventBus.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/player/SupplyTestScene.h"
#include "game/progress/CampaignMap.h"
#include "game/progress/CampaignStars.h"
#include "game/progress/PerkButton.h"
#include "game/progress/Perks.h"
#include "game/progress/Stars.h"
#include "game/staff/Helper.h"

using namespace Project::Scripts;
using Progress::StarRecord;
using Progress::StarsForWin;

namespace {

// One run of the game on the test's data folder.
struct Game {
    Game() {
        Engine::Screen::SetSize(540, 960);
        Project::RegisterGameTypes();
        RegisterDebugTypes();
        Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
        scene = std::make_unique<Engine::Scene>();
        scene->System<Engine::Templates>().LoadScene("scenes/main.json");
        Run(0.1);
    }
    ~Game() { Engine::Input::Reset(); }
    void Run(double seconds) { scene->Run(static_cast<float>(seconds), 1.f / 60.f); }

    Managers::LevelManager& Levels() { return *scene->FindObjectOfType<Managers::LevelManager>(); }
    std::string LevelName() { return Levels().GetCurrentLevelObject()->Name(); }
    Progress::CampaignStars& Stars() { return *scene->FindObjectOfType<Progress::CampaignStars>(); }
    Progress::Perks& Perks() { return *scene->FindObjectOfType<Progress::Perks>(); }
    Progress::CampaignMap& Map() { return *scene->FindObjectOfType<Progress::CampaignMap>(); }
    // An object by its path from a root ("/UI/WinPanel"), shown or not.
    Engine::SceneObject& Object(const std::string& path) {
        const size_t slash = path.find('/', 1);
        for (const auto& root : scene->Roots())
            if (root->Name() == path.substr(1, slash - 1)) {
                if (slash == std::string::npos) return *root;
                if (Engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1)))
                    return t->Object();
            }
        throw std::runtime_error("no object at " + path);
    }
    int StackLimit() {
        return scene->FindWithTag("Player")->GetComponent<Player::PlayerStackOrderer>()->stackLimit;
    }
    float MoveSpeed() { return scene->FindWithTag("Player")->GetComponent<Player::PlayerMover>()->moveSpeed; }
    // The level is won after `seconds` of play (as paying its level zone announces it).
    void WinAfter(double seconds) {
        Run(seconds - Stars().PlayedSeconds());
        Core::EventBus::OnLevelWin.Invoke();
        Run(0.1);
    }
    // A press and release over the middle of a UI element, as a finger would.
    void Click(const std::string& path) {
        const Engine::Vec2 at = Object(path).GetComponent<Engine::RectTransform>()->GetScreenRect().Center();
        Engine::Input::PointerDown(at);
        Run(1.0 / 60.0);
        Engine::Input::PointerUp(at);
        Run(1.0 / 60.0);
    }
    // The row of the campaign screen for the perk named `name`.
    Progress::PerkButton& Row(const std::string& name) {
        for (auto* row : scene->FindObjectsOfType<Progress::PerkButton>(true))
            if (row->perk >= 0 && Perks().perks[static_cast<size_t>(row->perk)].name == name) return *row;
        throw std::runtime_error("no row for the perk " + name);
    }
    std::string RowPath(const std::string& name) {
        std::string path;
        for (auto* o = &Row(name).GetSceneObject(); o; o = o->Parent())
            path = "/" + o->Name() + path;
        return path;
    }

    std::unique_ptr<Engine::Scene> scene;
};

class ProgressTest : public ::testing::Test {
protected:
    SupplyTest::StorageFolder storage;
};

// 3 at or under the three-star time, 2 under one and a half times it, 1 from there on.
TEST(StarsTest, AWinsTimeGivesStarsAtTheBoundaries) {
    struct Case {
        double seconds, threeStars;
        int stars;
    };
    for (const Case c :
         {Case{0.0, 120.0, 3}, Case{120.0, 120.0, 3}, Case{120.01, 120.0, 2}, Case{179.99, 120.0, 2},
          Case{180.0, 120.0, 1}, Case{3600.0, 120.0, 1}, Case{100.0, 0.0, 0}, Case{100.0, -5.0, 0}})
        EXPECT_EQ(StarsForWin(c.seconds, c.threeStars), c.stars)
            << c.seconds << " s against " << c.threeStars;
}

TEST_F(ProgressTest, TheStoreKeepsTheBestStarsAndNeverLowersThem) {
    EXPECT_EQ(StarRecord::Best("Level1"), 0);
    EXPECT_TRUE(StarRecord::Record("Level1", 2));
    EXPECT_FALSE(StarRecord::Record("Level1", 1));
    EXPECT_EQ(StarRecord::Best("Level1"), 2);
    EXPECT_TRUE(StarRecord::Record("Level1", 3));
    EXPECT_FALSE(StarRecord::Record("Level1", 3));
    EXPECT_EQ(StarRecord::Best("Level1"), 3);
    // A stored value no game wrote counts as none.
    Engine::Storage::SetInt("Stars.Level2", 9);
    EXPECT_EQ(StarRecord::Best("Level2"), 0);
    EXPECT_EQ(StarRecord::Total({"Level1", "Level2", "Level3"}), 3);
}

// The win panel shows the stars of this win; a slower replay shows fewer but leaves the best as it was.
TEST_F(ProgressTest, AWinShowsItsStarsAndASlowerReplayKeepsTheBest) {
    Game game;
    ASSERT_EQ(game.LevelName(), "Level1");
    const double threeStars =
        game.Levels().GetCurrentLevelObject()->GetComponent<Progress::LevelStars>()->threeStarMinutes * 60.0;
    ASSERT_GT(threeStars, 60.0);
    EXPECT_FALSE(game.Object("/ProgressUI/WinStars").ActiveSelf());
    game.WinAfter(threeStars - 30.0);
    EXPECT_EQ(game.Stars().LastStars(), 3);
    EXPECT_EQ(StarRecord::Best("Level1"), 3);
    EXPECT_TRUE(game.Object("/ProgressUI/WinStars").ActiveInHierarchy());
    EXPECT_EQ(game.Object("/ProgressUI/WinStars/Stars").GetComponent<Engine::Text>()->text,
              Progress::StarGlyphs(3));

    // The panel offers the cheapest perk and buys it with a click.
    const int offered = game.Perks().NextPerk();
    ASSERT_GE(offered, 0);
    const int price = game.Perks().NextPrice(offered);
    ASSERT_LE(price, 3);
    game.Click("/ProgressUI/WinStars/NextPerk");
    EXPECT_EQ(game.Perks().Steps(offered), 1);
    EXPECT_EQ(game.Perks().AvailableStars(), 3 - price);

    game.Click("/UI/WinPanel/ReplayButton");
    EXPECT_FALSE(game.Object("/ProgressUI/WinStars").ActiveSelf()) << "a new level hides the stars";
    game.WinAfter(threeStars * 1.5 + 30.0);
    EXPECT_EQ(game.Stars().LastStars(), 1);
    EXPECT_EQ(game.Object("/ProgressUI/WinStars/Stars").GetComponent<Engine::Text>()->text,
              Progress::StarGlyphs(1));
    EXPECT_EQ(StarRecord::Best("Level1"), 3) << "the best is never lowered";
    EXPECT_EQ(Progress::CampaignStars::TotalStars(), 3);
}

// The stars clock of a level rides along with its checkpoint: a restart goes on from the time of the last
// write instead of giving the level a fresh start.
TEST_F(ProgressTest, TheLevelsClockGoesOnFromTheCheckpointAfterARestart) {
    {
        Game game;
        game.Run(35.0);
        Player::PlayerMoney::AddMoney(5); // a change: written at the next periodic write
        game.Run(12.0);
        Engine::Application::NotifyQuitting();
    }
    Game game;
    game.Run(0.5);
    EXPECT_GT(game.Stars().PlayedSeconds(), 35.0);
    EXPECT_LT(game.Stars().PlayedSeconds(), 47.0);
}

// Bought on the campaign screen, a perk holds from the next level on, and again after a restart.
TEST_F(ProgressTest, APerkBoughtCarriesIntoTheNextLevelAndSurvivesARestart) {
    Engine::Storage::SetInt("Level", 1);
    for (const char* level : {"Level1", "Level2", "Level3", "Level4"})
        StarRecord::Record(level, 3);
    int baseLimit = 0, startMoney = 0;
    float baseSpeed = 0.f, baseHelperSpeed = 0.f;
    float walk = 0.f, helpers = 0.f;
    {
        Game game;
        ASSERT_EQ(game.LevelName(), "Level2");
        baseLimit = game.StackLimit();
        baseSpeed = game.MoveSpeed();
        startMoney = Player::PlayerMoney::CurrentMoney();
        game.Click("/ProgressUI/CampaignButton");
        ASSERT_TRUE(game.Map().IsOpen());
        int spent = 0;
        for (const char* perk : {"carry", "startMoney", "walkSpeed", "helperSpeed"}) {
            Progress::PerkButton& row = game.Row(perk);
            ASSERT_TRUE(row.button->interactable) << perk;
            spent += game.Perks().NextPrice(row.perk);
            game.Click(game.RowPath(perk));
            EXPECT_EQ(game.Perks().Steps(row.perk), 1) << perk;
        }
        EXPECT_EQ(game.Perks().AvailableStars(), 12 - spent);
        EXPECT_EQ(game.StackLimit(), baseLimit) << "a perk holds from the next level created";
        EXPECT_FLOAT_EQ(game.MoveSpeed(), baseSpeed);
        walk = game.Perks().perks[static_cast<size_t>(game.Row("walkSpeed").perk)].effect;
        helpers = game.Perks().perks[static_cast<size_t>(game.Row("helperSpeed").perk)].effect;
        startMoney +=
            static_cast<int>(game.Perks().perks[static_cast<size_t>(game.Row("startMoney").perk)].effect);
        game.Click("/ProgressUI/CampaignPanel/Card/CloseButton");
        EXPECT_FALSE(game.Map().IsOpen());

        game.Levels().NextLevel();
        game.Run(0.5);
        ASSERT_EQ(game.LevelName(), "Level3");
        EXPECT_EQ(game.StackLimit(), baseLimit + 1);
        EXPECT_FLOAT_EQ(game.MoveSpeed(), baseSpeed * (1.f + walk));
        EXPECT_EQ(Player::PlayerMoney::CurrentMoney(), startMoney);
        auto staff = game.Levels().GetCurrentLevelObject()->GetComponentsInChildren<Staff::Helper>(true);
        ASSERT_FALSE(staff.empty()) << "Level3 has helpers to hire";
        baseHelperSpeed = staff.front()->pathAgent->speed / (1.f + helpers);
        EXPECT_NEAR(baseHelperSpeed, 3.4f, 1e-4f) << "the helper template's speed, raised by the perk";
        Engine::Application::NotifyQuitting();
    }
    Game game;
    ASSERT_EQ(game.LevelName(), "Level3");
    EXPECT_EQ(game.StackLimit(), baseLimit + 1) << "the stored step is laid on the level after a restart";
    EXPECT_FLOAT_EQ(game.MoveSpeed(), baseSpeed * (1.f + walk));
    EXPECT_EQ(game.Perks().Steps(game.Row("carry").perk), 1);
    EXPECT_EQ(Player::PlayerMoney::CurrentMoney(), startMoney);
}

// A step the stars cannot pay shows greyed, its button takes no click, and a call past it is refused.
TEST_F(ProgressTest, AStepTheStarsCannotPayIsGreyedAndRefused) {
    StarRecord::Record("Level1", 1);
    Game game;
    game.Click("/ProgressUI/CampaignButton");
    Progress::PerkButton& carry = game.Row("carry");
    ASSERT_GT(game.Perks().NextPrice(carry.perk), 1);
    game.Run(0.05);
    EXPECT_FALSE(carry.button->interactable);
    EXPECT_EQ(carry.buttonImage->color, carry.greyedColor);
    game.Click(game.RowPath("carry"));
    EXPECT_EQ(game.Perks().Steps(carry.perk), 0);
    carry.Buy();
    EXPECT_FALSE(game.Perks().Buy(carry.perk));
    EXPECT_EQ(game.Perks().Steps(carry.perk), 0);
    EXPECT_EQ(game.Perks().AvailableStars(), 1);
    // A one-star step next to it is paid and leaves the rest greyed.
    const int walk = game.Row("walkSpeed").perk;
    game.Perks().perks[static_cast<size_t>(walk)].prices = {1, 2};
    game.Run(0.05);
    EXPECT_TRUE(game.Row("walkSpeed").button->interactable);
    EXPECT_EQ(game.Row("walkSpeed").buttonImage->color, game.Row("walkSpeed").affordableColor);
    game.Click(game.RowPath("walkSpeed"));
    EXPECT_EQ(game.Perks().Steps(walk), 1);
    EXPECT_EQ(game.Perks().AvailableStars(), 0);
    EXPECT_FALSE(game.Row("walkSpeed").button->interactable);
}

// The path shows the won levels with their stars, the one being played and the locked ones ahead; after
// the campaign it names the pass.
TEST_F(ProgressTest, TheCampaignScreenShowsWonCurrentAndLockedLevelsAndLaterThePass) {
    Engine::Storage::SetInt("Level", 2);
    StarRecord::Record("Level1", 3);
    StarRecord::Record("Level2", 1);
    {
        Game game;
        game.Click("/ProgressUI/CampaignButton");
        using Progress::NodeState;
        EXPECT_EQ(Progress::CampaignMap::StateOf(0), NodeState::Won);
        EXPECT_EQ(Progress::CampaignMap::StateOf(2), NodeState::Current);
        EXPECT_EQ(Progress::CampaignMap::StateOf(3), NodeState::Locked);
        const auto& nodes = game.Map().nodes;
        ASSERT_EQ(nodes.size(), 12u);
        EXPECT_EQ(nodes[0].stars->text, Progress::StarGlyphs(3));
        EXPECT_EQ(nodes[1].stars->text, Progress::StarGlyphs(1));
        EXPECT_EQ(nodes[2].circle->color, game.Map().currentColor);
        EXPECT_EQ(nodes[5].circle->color, game.Map().lockedColor);
        EXPECT_EQ(nodes[5].stars->text, "");
        EXPECT_EQ(game.Map().titleText->text, "CAMPAIGN");
        EXPECT_NE(game.Map().starsText->text.find("4 of 36"), std::string::npos)
            << game.Map().starsText->text;
    }
    Engine::Storage::SetInt("Level", 12 + 11 + 3);
    Game game;
    game.Click("/ProgressUI/CampaignButton");
    EXPECT_EQ(game.Map().titleText->text, "PASS 3");
    int current = 0;
    for (int i = 0; i < 12; ++i)
        current += Progress::CampaignMap::StateOf(i) == Progress::NodeState::Current;
    EXPECT_EQ(current, 1) << "the level being played";
    EXPECT_EQ(Progress::CampaignMap::StateOf(0), Progress::NodeState::Won) << "the opening level is past";
}

} // namespace
