/*
 * Drives the UI manager in a small scene and reads the results back from the scene objects: which
 * panels are active, what the level labels say, whether a fade takes input, and which world point
 * stands for the money display. The fixture wires panels, labels and a joystick object into the
 * manager's public fields and lets one frame pass. Tests then either call the manager directly or
 * raise level events on the bus. Level numbers come from the stored "Level" count, so a test that
 * needs a particular one writes it before raising the reset event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventBus.h"
#include "game/elements/EconomyTestSupport.h"
#include "game/managers/UIManager.h"

using namespace Engine;
using Project::Scripts::Core::EventBus;
using namespace Project::Scripts::Managers;

namespace {

struct UIManagerTest : EconomyTest::Fixture {
    UIManager* ui = nullptr;
    std::vector<SceneObject*> panelObjects; // Gameplay, Win, Joystick, a panel typed All
    SceneObject* joystick = nullptr;
    Text* levelText = nullptr;
    Text* winText = nullptr;
    Text* loseText = nullptr;

    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the inherited one has to be called by
        // hand, before the scene is filled.
        Fixture::SetUp();
        SceneObject& canvas = scene.CreateObject("Canvas");
        ui = &canvas.AddComponent<UIManager>();
        // This order is also the order of the flags Active() returns, so every expected list in
        // the tests depends on it.
        for (PanelType type : {PanelType::Gameplay, PanelType::Win, PanelType::Joystick, PanelType::All}) {
            SceneObject& p = scene.CreateObject("Panel" + std::to_string(static_cast<int>(type)), &canvas);
            panelObjects.push_back(&p);
            ui->panels.push_back(Panel{Ref<SceneObject>(p), type});
        }
        joystick = &scene.CreateObject("Joystick", &canvas);
        ui->joystickObject = joystick;
        levelText = &scene.CreateObject("LevelText", &canvas).AddComponent<Text>();
        winText = &scene.CreateObject("WinText", &canvas).AddComponent<Text>();
        loseText = &scene.CreateObject("LoseText", &canvas).AddComponent<Text>();
        ui->levelText = levelText;
        ui->winLevelText = winText;
        ui->loseLevelText = loseText;
        // The frame runs once all fields are wired, so no test body starts with a half-connected
        // manager.
        Step();
    }
    void SetAll(bool active) {
        for (SceneObject* p : panelObjects)
            p->SetActive(active);
    }
    // Reads each panel's own flag in creation order; {false, true, false, false} means that only
    // the Win panel is on.
    std::vector<bool> Active() const {
        std::vector<bool> out;
        for (SceneObject* p : panelObjects)
            out.push_back(p->ActiveSelf());
        return out;
    }
};

TEST_F(UIManagerTest, ShowAndHidePanelsByType) {
    using V = std::vector<bool>;
    struct Case {
        const char* what;
        // Starting with all panels off shows what a call switches on; starting with all on shows
        // what it switches off or leaves alone.
        bool startActive;
        void (*act)(UIManager&);
        V expected; // Gameplay, Win, Joystick, All-typed
    };
    const Case cases[] = {
        {"Show Win hiding others", true, [](UIManager& u) { u.ShowPanel(PanelType::Win, true); },
         V{false, true, false, false}},
        {"Show Win keeping others", false, [](UIManager& u) { u.ShowPanel(PanelType::Win, false); },
         V{false, true, false, false}},
        {"Show Win keeping others (all on)", true, [](UIManager& u) { u.ShowPanel(PanelType::Win, false); },
         V{true, true, true, true}},
        {"Show All", false, [](UIManager& u) { u.ShowPanel(PanelType::All, true); },
         V{true, true, true, true}},
        {"Hide All", true, [](UIManager& u) { u.HidePanel(PanelType::All); }, V{false, false, false, false}},
        {"Hide Joystick", true, [](UIManager& u) { u.HidePanel(PanelType::Joystick); },
         V{true, true, false, true}},
        // A panel typed All answers only a request for All.
        {"Show Gameplay hiding others", false, [](UIManager& u) { u.ShowPanel(PanelType::Gameplay, true); },
         V{true, false, false, false}},
        {"Show None", true, [](UIManager& u) { u.ShowPanel(PanelType::None, true); },
         V{false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Puts every panel back to the row's starting state, so no row depends on what the one
        // before it left behind.
        SetAll(c.startActive);
        c.act(*ui);
        EXPECT_EQ(Active(), c.expected) << c.what;
    }
}

TEST_F(UIManagerTest, ResetShowsJoystickPanelAndWinShowsWinPanelWithTheLevelNumber) {
    // Fresh install: level 1.
    EventBus::OnLevelReset.Invoke();
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true, false}));
    // The joystick object is separate from the panel typed Joystick, so its flag is checked on its
    // own.
    EXPECT_TRUE(joystick->ActiveSelf());
    EXPECT_EQ(levelText->text, "Level 1");
    EXPECT_EQ(winText->text, "Level 1 Completed");
    EXPECT_EQ(loseText->text, "Level 1 Failed");

    EventBus::OnLevelWin.Invoke();
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_EQ(winText->text, "Level 1 Completed"); // the count rises only when the next level is asked for

    // The label shows one more than the count of completed levels: a stored 3 reads "Level 4", as
    // an empty store read "Level 1" above.
    Storage::SetInt("Level", 3);
    EventBus::OnLevelReset.Invoke();
    EXPECT_EQ(levelText->text, "Level 4");
    EXPECT_TRUE(joystick->ActiveSelf());
}

// Adding one to 2147483647 does not fit in 32 bits, so the sum must be made in a wider type to
// read 2147483648. A negative count is shown as if nothing were completed: -3 gives "Level 1".
TEST_F(UIManagerTest, LevelNumbersAtTheEndsOfTheStoredRange) {
    const struct {
        int32_t stored;
        const char* shown;
    } cases[] = {{2147483647, "Level 2147483648"}, {-3, "Level 1"}};
    for (const auto& c : cases) {
        Storage::SetInt("Level", c.stored);
        EventBus::OnLevelReset.Invoke();
        EXPECT_EQ(levelText->text, c.shown) << c.stored;
        EXPECT_EQ(winText->text, std::string(c.shown) + " Completed") << c.stored;
    }
}

TEST_F(UIManagerTest, AbsentLabelsAreSkipped) {
    ui->levelText = nullptr;
    ui->winLevelText = nullptr;
    ui->loseLevelText = nullptr;
    ui->joystickObject = nullptr;
    EventBus::OnLevelReset.Invoke();
    EventBus::OnLevelWin.Invoke();
    // The fixture's own pointer still reaches the label after the manager's field is cleared,
    // which proves nothing was written to it. The panels switch regardless of the missing labels.
    EXPECT_EQ(levelText->text, "");
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(UIManagerTest, FadeBlocksInputUntilItEnds) {
    SceneObject& fadeObject = scene.CreateObject("Fade");
    auto& image = fadeObject.AddComponent<Image>();
    // Transparent, deaf to input and inactive at the start, so each change seen below comes from
    // the fade.
    image.color = Color{0, 0, 0, 0};
    image.raycastTarget = false;
    fadeObject.SetActive(false);
    ui->fadeImage = &image;

    Tween in = ui->Fade(FadeType::In, 0.5f, Ease::Linear);
    EXPECT_TRUE(fadeObject.ActiveSelf());
    EXPECT_TRUE(image.raycastTarget);
    // At 0.3 of 0.5 seconds a linear fade is a little over halfway, at about 0.6 alpha, and still
    // blocks input.
    StepFor(0.3f);
    EXPECT_TRUE(in.IsActive());
    EXPECT_TRUE(image.raycastTarget);
    EXPECT_GT(image.Alpha(), 0.f);
    // Brings the total to 0.6 seconds, past the end of the fade.
    StepFor(0.3f);
    EXPECT_FALSE(in.IsActive());
    EXPECT_FLOAT_EQ(image.Alpha(), 1.f);
    EXPECT_FALSE(image.raycastTarget);

    ui->Fade(FadeType::Out, 0.2f, Ease::Linear);
    EXPECT_TRUE(image.raycastTarget);
    StepFor(0.3f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.f);
    EXPECT_FALSE(image.raycastTarget);
    EXPECT_TRUE(fadeObject.ActiveSelf()); // stays active after fading out
}

TEST_F(UIManagerTest, MoneyDisplayStandsOnTheCameraRayThroughItsScreenPoint) {
    // Without a display the caller's fallback; off any canvas the element's own world position.
    EXPECT_EQ(ui->MoneyUIWorldPosition(Vec3(1, 2, 3)), Vec3(1, 2, 3));
    SceneObject& display = scene.CreateObject("MoneyDisplay");
    display.GetTransform().SetPosition({4, 5, 6});
    ui->moneyUI = &display.AddComponent<RectTransform>();
    // The fallback passed here is the origin, so getting (4, 5, 6) back shows that the element's
    // position was used instead.
    EXPECT_EQ(ui->MoneyUIWorldPosition(Vec3(0)), Vec3(4, 5, 6));
}

TEST_F(UIManagerTest, WithACameraTheDisplayStandsInFrontOfItUnderTheLabel) {
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 10, -5});
    cameraObject.GetTransform().SetEulerAngles({50, 0, 0});
    auto& camera = cameraObject.AddComponent<Camera>();
    SceneObject& canvas = scene.CreateObject("Overlay");
    canvas.AddComponent<Canvas>();
    SceneObject& display = scene.CreateObject("MoneyDisplay", &canvas);
    auto& rect = display.AddComponent<RectTransform>();
    // Anchors and pivot at (1, 1) tie the element to the top right corner; the negative offset
    // moves it left and down from there.
    rect.SetAnchorMin(Vec2(1, 1));
    rect.SetAnchorMax(Vec2(1, 1));
    rect.SetPivot(Vec2(1, 1));
    rect.SetAnchoredPosition(Vec2(-20, -30));
    ui->moneyUI = &rect;
    Step(); // lays the canvas out
    ASSERT_TRUE(rect.IsLaidOut());
    const Vec3 world = ui->MoneyUIWorldPosition(Vec3(0));
    // Projects the world point back through the same camera: it must land on the element's pivot,
    // with z giving its distance in front of the camera.
    const Vec3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, rect.ScreenPivot().x, 0.01f);
    EXPECT_NEAR(screen.y, rect.ScreenPivot().y, 0.01f);
    EXPECT_NEAR(screen.z, ui->moneyUIDepth, 1e-3f);
}

} // namespace

namespace {

TEST_F(UIManagerTest, MoneyFliesToWhereTheDisplayIsAfterAChangeInTheSameFrame) {
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    SceneObject& canvas = scene.CreateObject("Overlay");
    canvas.AddComponent<Canvas>();
    auto& rect = scene.CreateObject("MoneyDisplay", &canvas).AddComponent<RectTransform>();
    rect.SetAnchorMin(Vec2(1, 1));
    rect.SetAnchorMax(Vec2(1, 1));
    rect.SetPivot(Vec2(1, 1));
    ui->moneyUI = &rect;
    Screen::SetSize(540, 960);
    Step();

    // A turned screen and a moved display, read before any frame has passed.
    Screen::SetSize(960, 540);
    rect.SetAnchoredPosition(Vec2(-20, -30));
    // No Step() comes between the changes and this read, so the position has to be brought up to
    // date on request. The old layout would give the corner of the old screen, (540, 960).
    const Vec3 screen = camera.WorldToScreenPoint(ui->MoneyUIWorldPosition(Vec3(0)));
    // 960 - 20 = 940 across and 540 - 30 = 510 up.
    EXPECT_NEAR(screen.x, 940.f, 0.01f);
    EXPECT_NEAR(screen.y, 510.f, 0.01f);
    EXPECT_EQ(rect.GetTransform().Position(), Vec3(940, 510, 0)) << "the element's object moved with it";
    // The screen size is shared by the whole process, so the turned one must not carry over into
    // later tests.
    Screen::SetSize(540, 960);
}

} // namespace
