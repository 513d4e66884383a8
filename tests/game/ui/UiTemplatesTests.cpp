/*
 * Loads the shipped JSON templates into a test scene and checks that the objects built from them
 * are wired as the game expects. The fixture registers the component types and points the resource
 * root at the assets; each test then instantiates or loads templates, steps frames and reads the
 * result back from components found by path. Stimuli go in as pointer presses, EventBus
 * invocations or direct setter calls, mostly with a step before the check so that the scene can
 * react.
 */
#include <gtest/gtest.h>

#include <string>

#include "debug/DebugManager.h"
#include "debug/DebugTypes.h"
#include "debug/InspectorSwitch.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "game/GameTypes.h"
#include "game/core/EventBus.h"
#include "game/elements/EconomyTestSupport.h"
#include "game/managers/UIManager.h"
#include "game/player/PlayerMoney.h"
#include "game/settings/SMoneySettings.h"
#include "game/zones/Zone.h"

using namespace Engine;
using namespace Project::Scripts;
using Core::EventBus;

namespace {

// The shipped templates of assets/: they load, and the canvas and the debug menu behave as authored.
struct UiTemplatesTest : EconomyTest::Fixture {
    // Types, asset root and screen size are set before a test loads anything, because the template
    // paths are relative to that root and Click depends on the layout.
    void SetUp() override {
        Fixture::SetUp();
        Project::RegisterGameTypes();
        RegisterDebugTypes();
        Resources::SetRoot(CINEMA_ASSETS_DIR);
        Screen::SetSize(540, 960);
        // The returned system is not needed here; the call is made so that the event system is in
        // place before the first pointer event.
        scene.System<EventSystem>();
    }
    SceneObject& Make(const std::string& path) { return Instantiate(scene.System<Templates>().Load(path)); }
    // Presses and releases at the centre of the button's screen rectangle, with a step after each
    // so that the two land in different frames. The button must be found and have a RectTransform,
    // as neither is checked.
    void Click(const SceneObject& button) {
        const Vec2 at = button.GetComponent<RectTransform>()->GetScreenRect().Center();
        Input::PointerDown(at);
        Step();
        Input::PointerUp(at);
        Step();
    }
};

TEST_F(UiTemplatesTest, MoneyAndZoneTemplatesLoadAndPricesAreWholePieces) {
    const int value = GameSettings::SMoneySettings::Instance().MoneyValue();
    // Guards the modulo below against a zero divisor. A price has to be a multiple of one piece's
    // value: with a value of 5, a price of 35 passes and 37 would leave 2 over.
    ASSERT_GT(value, 0);
    for (const char* path : {"templates/money.json", "templates/money_paid.json"})
        EXPECT_NO_THROW(scene.System<Templates>().Load(path)) << path;
    for (const char* path : {"templates/zone_unlock.json", "templates/zone_level.json"}) {
        SceneObject& zone = Make(path);
        Step();
        auto* z = zone.GetComponent<Zones::Zone>();
        ASSERT_NE(z, nullptr) << path;
        EXPECT_EQ(z->UnlockMoney() % value, 0) << path;
        EXPECT_EQ(z->unlockMoneyText->text, std::to_string(z->UnlockMoney())) << path;
        EXPECT_TRUE(z->confetti);
        EXPECT_TRUE(z->moneyModel);
    }
}

TEST_F(UiTemplatesTest, CanvasShowsJoystickOnResetAndTheWinPanelOnWin) {
    SceneObject& ui = Make("templates/ui_canvas.json");
    Player::PlayerMoney::AddMoney(35);
    Step();
    EventBus::OnLevelReset.Invoke();
    Step();
    SceneObject* joystickPanel = scene.Find("UI/JoystickPanel");
    SceneObject* winPanel = scene.Find("UI/WinPanel");
    ASSERT_NE(joystickPanel, nullptr);
    EXPECT_FALSE(winPanel); // Find sees active objects only
    EXPECT_EQ(scene.Find("UI/LevelText")->GetComponent<Text>()->text, "Level 1");
    EXPECT_EQ(scene.Find("UI/MoneyDisplay/Amount")->GetComponent<Text>()->text, "35");
    EXPECT_TRUE(ui.GetComponent<Managers::UIManager>()->moneyUI);

    EventBus::OnLevelWin.Invoke();
    Step();
    // The lookup is repeated because the earlier one returned null while the panel was inactive.
    winPanel = scene.Find("UI/WinPanel");
    ASSERT_NE(winPanel, nullptr);
    EXPECT_EQ(scene.Find("UI/JoystickPanel/Joystick"), nullptr);
    EXPECT_EQ(scene.Find("UI/WinPanel/Title")->GetComponent<Text>()->text, "Level 1 Completed");
    EXPECT_TRUE(scene.Find("UI/WinPanel/Confetti")->GetComponent<ParticleSystem>()->IsPlaying());
    for (auto [button, operation] : {std::pair{"UI/WinPanel/NextButton", "NextLevel"},
                                     std::pair{"UI/WinPanel/ReplayButton", "ReplayLevel"}}) {
        // No LevelManager is created in this test, so the stored call is compared by component and
        // operation name instead of clicking the button. The size is asserted first because
        // calls[0] is read next.
        const auto& calls = scene.Find(button)->GetComponent<Button>()->onClick.calls;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].component, "LevelManager");
        EXPECT_EQ(calls[0].operation, operation);
    }
}

TEST_F(UiTemplatesTest, DebugMenuOpensFromItsButtonAndItsButtonsReachTheirOperations) {
    SceneObject& root = Make("templates/ui_debug.json");
    Step(2);
    Click(*scene.Find("DebugUI/OpenButton"));
    auto* debug = root.GetComponent<DebugManager>();
    ASSERT_TRUE(debug->debugPanel->ActiveSelf());
    EXPECT_EQ(debug->lastActionText->text, "Last Action\nDebug Panel Opened");
    Step();
    Click(*scene.Find("DebugUI/Panel/AddMoneyButton"));
    // The exact 100 also relies on the wallet being empty when the test begins.
    EXPECT_EQ(Player::PlayerMoney::CurrentMoney(), 100);
    Click(*scene.Find("DebugUI/Panel/GizmosButton"));
    EXPECT_EQ(debug->gizmosText->text, "Gizmos\nON");
    debug->timeScaleSlider->SetValue(2.f);
    EXPECT_EQ(debug->timeScaleText->text, "Current Time Scale : 2.0");
    Click(*scene.Find("DebugUI/Panel/ResetTimeScaleButton"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    // The switch is reached through static functions, so its state does not belong to this scene.
    // Closing it first gives the two clicks a known start: the first opens it, the second closes
    // it.
    InspectorSwitch::Close();
    Click(*scene.Find("DebugUI/Panel/InspectorButton"));
    EXPECT_TRUE(InspectorSwitch::IsOpen());
    Click(*scene.Find("DebugUI/Panel/InspectorButton"));
    EXPECT_FALSE(InspectorSwitch::IsOpen());
    Click(*scene.Find("DebugUI/Panel/CloseButton"));
    EXPECT_FALSE(debug->debugPanel->ActiveSelf());
    // The frame-rate label runs from the first frame.
    EXPECT_EQ(scene.Find("DebugUI/FPS")->GetComponent<Text>()->text.rfind("MS: ", 0), 0u);
}

} // namespace
