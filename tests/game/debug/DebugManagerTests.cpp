/*
 * Builds a small debug scene in code and checks what opening, closing, toggling and resetting do
 * to it, plus two ways the runtime editor changes the wallet. The fixture extends the economy
 * set-up, so a test starts with a zero balance and a private storage folder, then wires the
 * manager's references by hand and runs one frame. Results are read back from label texts, object
 * activity, listener counts and the time scale. The time scale and the wallet are shared by the
 * whole process, so the tear-downs put both back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "debug/DebugManager.h"
#include "debug/DebugTypes.h"
#include "debug/RuntimeEditor.h"
#include "engine/core/Time.h"
#include "engine/data/Templates.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/elements/EconomyTestSupport.h"
#include "game/player/PlayerMoney.h"

using namespace Engine;

namespace {

// The pointers are borrowed: the scene in the base fixture owns the objects. The list of changes
// keeps each state the gizmo event raises, in order.
struct DebugManagerTest : EconomyTest::Fixture {
    DebugManager* debug = nullptr;
    SceneObject* panel = nullptr;
    Text* lastAction = nullptr;
    Text* gizmosText = nullptr;
    Text* timeScaleText = nullptr;
    Slider* slider = nullptr;
    std::vector<SceneObject*> gizmos;
    std::vector<DebugState> changes;

    void SetUp() override {
        Fixture::SetUp();
        RegisterDebugTypes();
        SceneObject& root = scene.CreateObject("Debug");
        debug = &root.AddComponent<DebugManager>();
        panel = &scene.CreateObject("Panel", &root);
        // The panel starts inactive, so finding it active later proves that opening did it.
        panel->SetActive(false);
        lastAction = &scene.CreateObject("LastAction", &root).AddComponent<Text>();
        gizmosText = &scene.CreateObject("Gizmos", &root).AddComponent<Text>();
        timeScaleText = &scene.CreateObject("TimeScale", &root).AddComponent<Text>();
        slider = &scene.CreateObject("Slider", panel).AddComponent<Slider>();
        // The range reaches below zero, so a slider value of -0.5 is legal and the clamp to zero
        // has to come from the manager.
        slider->minValue = -1.f;
        slider->maxValue = 3.f;
        slider->value = 1.f;
        for (int i = 0; i < 2; ++i)
            gizmos.push_back(&scene.CreateObject("Gizmo", &root));
        debug->debugPanel = panel;
        debug->lastActionText = lastAction;
        debug->gizmosText = gizmosText;
        debug->timeScaleText = timeScaleText;
        debug->timeScaleSlider = slider;
        // The empty reference sits between the two real ones, so a manager that stops at it would
        // leave the second gizmo untouched.
        debug->gizmoObjects = {Ref<SceneObject>(gizmos[0]), Ref<SceneObject>(), Ref<SceneObject>(gizmos[1])};
        debug->onGizmosVisibilityChange.listeners.Add(CallbackId::Key(this),
                                                      [this](DebugState s) { changes.push_back(s); });
        Step();
    }
    void TearDown() override {
        // Tests leave the scale at values such as 0.5 or 2, which would otherwise carry over into
        // the next test.
        Time::SetTimeScale(1.f);
        Fixture::TearDown();
    }
};

TEST_F(DebugManagerTest, SliderValuesAreClampedAtZeroAndShownWithOneDecimal) {
    debug->OpenDebugMenu();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(slider->interactable);
    EXPECT_EQ(lastAction->text, "Last Action\nDebug Panel Opened");
    struct Case {
        float value, scale;
        const char* shown;
    };
    // The label is rounded but the scale is not: 1.26 is applied as 1.26 and shown as 1.3. The
    // value 0.25 lies exactly halfway and must show 0.3, so halves round up here rather than to
    // the even digit.
    for (const Case& c : {Case{-0.5f, 0.f, "0.0"}, Case{1.26f, 1.26f, "1.3"}, Case{0.25f, 0.25f, "0.3"},
                         Case{2.f, 2.f, "2.0"}}) {
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(Time::TimeScale(), c.scale) << c.value;
        EXPECT_EQ(timeScaleText->text, std::string("Current Time Scale : ") + c.shown);
        EXPECT_EQ(lastAction->text, std::string("Last Action\nTime Scale set to : ") + c.shown);
    }
    // Reset moves the slider back as well as the scale, and the last action must end as the reset
    // message, not the "set to" message of an ordinary slider change.
    debug->ResetTimeScale();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    EXPECT_EQ(timeScaleText->text, "Current Time Scale : 1.0");
    EXPECT_EQ(lastAction->text, "Last Action\nTime Scale reset to : 1.0");

    // Closed, the slider no longer drives the time scale, which keeps its last value.
    slider->SetValue(2.f);
    debug->CloseDebugMenu();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(slider->interactable);
    EXPECT_EQ(lastAction->text, "Last Action\nDebug Panel Closed");
    // The slider was set to 2 while the panel was open, so 2 is the scale that must survive this
    // change.
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 2.f);
}

TEST_F(DebugManagerTest, OpeningTwiceListensTwiceAndOneCloseRemovesOne) {
    debug->OpenDebugMenu();
    debug->OpenDebugMenu();
    // Opening does not check for an earlier opening, so two calls leave two listeners. One close
    // takes away one, and the remaining listener still drives the time scale from the slider.
    EXPECT_EQ(slider->onValueChanged.Count(), 2u);
    debug->CloseDebugMenu();
    EXPECT_EQ(slider->onValueChanged.Count(), 1u);
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    // A manager that goes takes its listeners off the slider.
    scene.Destroy(*debug);
    // The count is read after a frame, so clean-up that runs at the end of the frame is included.
    Step();
    EXPECT_EQ(slider->onValueChanged.Count(), 0u);
}

TEST_F(DebugManagerTest, TwoTogglesComeBackAndRaiseTheEventTwice) {
    // The gizmo state is Off at the start, which is why the first toggle gives On.
    debug->ToggleGizmosVisibility();
    EXPECT_EQ(gizmosText->text, "Gizmos\nON");
    EXPECT_TRUE(gizmos[0]->ActiveSelf() && gizmos[1]->ActiveSelf());
    EXPECT_EQ(lastAction->text, "Last Action\nToggle Gizmos Visibility to <b>On</b>");
    debug->ToggleGizmosVisibility();
    EXPECT_EQ(gizmosText->text, "Gizmos\nOFF");
    EXPECT_FALSE(gizmos[0]->ActiveSelf() || gizmos[1]->ActiveSelf());
    EXPECT_EQ(lastAction->text, "Last Action\nToggle Gizmos Visibility to <b>Off</b>");
    // Comparing the whole list checks the order and also that each toggle raised the event just
    // once.
    EXPECT_EQ(changes, (std::vector<DebugState>{DebugState::On, DebugState::Off}));
    EXPECT_EQ(debug->gizmosVisibility, DebugState::Off);
}

TEST_F(DebugManagerTest, OpeningAppliesTheGizmoStateAndClosingLeavesIt) {
    debug->gizmosVisibility = DebugState::On;
    debug->OpenDebugMenu();
    EXPECT_TRUE(gizmos[0]->ActiveSelf());
    // Writing the field changes no object by itself. It is set to Off before the close, and the
    // gizmo staying active shows that closing does not apply it.
    debug->gizmosVisibility = DebugState::Off;
    debug->CloseDebugMenu();
    EXPECT_TRUE(gizmos[0]->ActiveSelf());
}

TEST_F(DebugManagerTest, ResetSavedDataDeletesEveryKeyAndRaisesTheEvent) {
    // Two unrelated keys are stored, so deleting one known key would not be enough to pass.
    Storage::SetInt("Level", 4);
    Storage::SetInt("Other", 1);
    int resets = 0;
    debug->onDataReset.listeners.Add(CallbackId::Key(&resets), [&resets] { ++resets; });
    debug->ResetSavedData();
    EXPECT_FALSE(Storage::HasKey("Level"));
    EXPECT_FALSE(Storage::HasKey("Other"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(lastAction->text, "Last Action\nReset saved data");
}

TEST_F(DebugManagerTest, DataBoundGizmoEventHandsTheStateToTheOperation) {
    // A data file binds the gizmo event to another manager's ChangeGizmoVisibility-like operation: here
    // RuntimeEditor.AddMoney receives the state as its integer argument (On = 0, Off = 1).
    auto& proto = scene.System<Templates>().LoadFromText("debug.json", R"({
      "name": "Root", "children": [
        { "name": "Editor", "components": [ { "type": "RuntimeEditor" } ] },
        { "name": "Menu", "components": [ { "type": "DebugManager", "gizmosVisibility": "On",
          "onGizmosVisibilityChange": [ { "target": { "ref": "../Editor" }, "component": "RuntimeEditor",
                                          "operation": "AddMoney" } ] } ] } ] })");
    SceneObject& root = Instantiate(proto);
    Step();
    // Children keep the order of the JSON list, so index 1 is the menu and index 0 the editor.
    auto* menu = root.Children()[1]->GetComponent<DebugManager>();
    // Starting from On matters: the toggle hands over 1 and the balance goes from 0 to 1, while a
    // toggle to On would add 0 and show nothing.
    menu->ToggleGizmosVisibility(); // to Off = 1
    EXPECT_EQ(Project::Scripts::Player::PlayerMoney::CurrentMoney(), 1);
}

TEST_F(DebugManagerTest, RuntimeEditorAddsAndSubtractsMoney) {
    auto& editor = Project::Scripts::EditorUtils::RuntimeEditor::Instance();
    editor.AddMoney(30);
    // 30 - 45 leaves -15, so the balance may go below zero on this path; it is not held at 0.
    editor.AddMoney(-45);
    EXPECT_EQ(Project::Scripts::Player::PlayerMoney::CurrentMoney(), -15);
}

} // namespace
