/*
 * Runs the debug overlay in headless ImGui frames and checks what it draws, when it calls its
 * getters and how values become text. SetUp points the resource root at the shipped settings, the
 * first Debugger() call creates the overlay, tests add rows, and Frame or Click then runs the GUI
 * pass. Tracked getters append their key to a shared list, which shows both how often and in which
 * order rows were drawn. The row tests at the end need no ImGui context: they build single rows
 * and compare their text.
 */
#include "toolkit/gui/GUIDebugger.h"

#include <clocale>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gui/GuiPass.h"
#include "engine/scene/Scene.h"
#include "toolkit/gui/GuiFixture.h"

using Engine::Log;
using Engine::LogLevel;
using Toolkit::GUIDebugger;

namespace {

const ImVec2 kSquare(540.f - 30.f, 30.f); // inside the top-right square

class GUIDebuggerTest : public GuiFixture {
protected:
    // The root has to be in place before the first call of Debugger(), because the overlay loads
    // its settings while it is being created.
    void SetUp() override { UseShippedSettings(); }
    GUIDebugger& Debugger() { return GUIDebugger::Instance(); }
    // A string row whose getter notes its key in `drawn`.
    int AddTracked(int& key, std::string value = "v") {
        // The getter holds `key` by reference and reads it only when the row is drawn, after
        // AddString has filled it in. The caller's variable therefore has to live as long as
        // frames are run; `value` is a copy.
        Debugger().AddString(
            "row",
            [this, &key, value] {
                drawn.push_back(key);
                return value;
            },
            key);
        return key;
    }
    // A member of the derived class, so it is destroyed before the fixture's destructor takes down
    // the ImGui context.
    Engine::Scene scene;
    std::vector<int> drawn;
};

TEST_F(GUIDebuggerTest, LoadsItsSettingsByNameWhenCreated) {
    const auto* settings = Debugger().Settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Debugger().LayoutOptions().height, settings->guiItemHeight);
    EXPECT_EQ(Debugger().LayoutOptions().width, settings->guiItemWidth);
    EXPECT_EQ(settings->guiItemHeight, 72.f);
    EXPECT_EQ(settings->guiItemWidth, 144.f);
    EXPECT_EQ(settings->itemStyle.fontSize, 24);
    EXPECT_EQ(settings->itemStyle.padding.left, 6);
    EXPECT_EQ(Debugger().GetSceneObject().Name(), "T");
    EXPECT_FALSE(Debugger().IsOpened());
}

TEST_F(GUIDebuggerTest, KeysCountOnAndClearClosesWithoutRestartingThem) {
    int k0 = -1, k1 = -1, k2 = -1;
    Debugger().AddInt(
        "a", [] { return 1; }, k0);
    Debugger().AddBool(
        "b", [] { return true; }, k1);
    EXPECT_EQ(k0, 0);
    EXPECT_EQ(k1, 1);
    Click(kSquare);
    ASSERT_TRUE(Debugger().IsOpened());
    Debugger().Clear();
    EXPECT_FALSE(Debugger().IsOpened());
    EXPECT_EQ(Debugger().RowCount(), 0);
    // Two keys were handed out before Clear, so this row gets 2 although the list is empty again.
    // A key kept from before Clear can't match a newer row.
    Debugger().AddFloat(
        "c", [] { return 1.f; }, k2);
    EXPECT_EQ(k2, 2);
}

TEST_F(GUIDebuggerTest, ARowAddedAfterARemovalTakesTheRemovedRowsPlace) {
    int k0, k1, k2, k3;
    AddTracked(k0);
    AddTracked(k1);
    AddTracked(k2);
    Debugger().Remove(k1);
    Debugger().Remove(42); // no such row: ignored
    AddTracked(k3);
    EXPECT_EQ(k3, 3);
    // Row 1 left its place between 0 and 2, and the new row moves in there with the next unused
    // key instead of going to the end.
    EXPECT_EQ(Debugger().Keys(), (std::vector<int>{0, 3, 2}));
    Click(kSquare);
    EXPECT_EQ(drawn, (std::vector<int>{0, 3, 2})) << "getters run in drawing order";
}

TEST_F(GUIDebuggerTest, TheSquareTogglesAndGettersRunOnlyWhileOpen) {
    int key;
    AddTracked(key);
    Frame();
    Frame();
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(ActiveWindow(GUIDebugger::RowsWindowName), nullptr);

    // Click runs three frames and the square reacts in the last one, on release. That same frame
    // draws the rows, hence one getter call and not three.
    Click(kSquare);
    EXPECT_TRUE(Debugger().IsOpened());
    EXPECT_EQ(drawn.size(), 1u) << "drawn in the pass that opened it";
    Frame();
    EXPECT_EQ(drawn.size(), 2u) << "once per row per pass";
    EXPECT_NE(ActiveWindow(GUIDebugger::RowsWindowName), nullptr);

    Click(ImVec2(100.f, 100.f));
    EXPECT_TRUE(Debugger().IsOpened()) << "a click elsewhere does nothing";
    Click(kSquare);
    EXPECT_FALSE(Debugger().IsOpened());
    // The overlay was still open during the hover and press frames of the closing click, so the
    // calls made there are dropped before the closed frame is checked.
    drawn.clear();
    Frame();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(GUIDebuggerTest, TheSquareIsBlackInTheTopRightCorner) {
    Debugger();
    Frame();
    ImGuiWindow* square = ActiveWindow(GUIDebugger::ToggleWindowName);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Pos.x, 540.f - GUIDebugger::Size);
    EXPECT_EQ(square->Pos.y, 0.f);
    EXPECT_EQ(square->Size.x, GUIDebugger::Size);
    EXPECT_EQ(square->Size.y, GUIDebugger::Size);
    bool black = false;
    for (const ImDrawVert& v : square->DrawList->VtxBuffer)
        black |= v.col == IM_COL32(0, 0, 0, 255) && v.pos.x >= 540.f - GUIDebugger::Size &&
                 v.pos.y <= GUIDebugger::Size;
    EXPECT_TRUE(black);
}

TEST_F(GUIDebuggerTest, EachRowDrawsItsLabelAndItsCurrentValue) {
    std::string value = "7";
    int key;
    Debugger().AddString(
        "Speed", [&] { return value; }, key);
    Click(kSquare);
    Frame(); // an auto-sized window settles its size in its first frame
    const int one = Vertices(GUIDebugger::RowsWindowName);
    // The getter captures `value` by reference, so the open row shows the change in the next frame
    // without being added again.
    value = "777";
    Frame();
    const int three = Vertices(GUIDebugger::RowsWindowName);
    EXPECT_EQ(three - one, 8) << "two more glyphs of four vertices each";
    int second;
    Debugger().AddString(
        "Go", [] { return std::string("1"); }, second);
    Frame();
    Frame(); // the window grows to the new row
    EXPECT_EQ(Vertices(GUIDebugger::RowsWindowName) - three, 12) << "label and value of the new row";
}

TEST_F(GUIDebuggerTest, AFailingGetterEndsThePassButTheRowsStay) {
    int k0, k1, k2;
    AddTracked(k0);
    Debugger().AddInt(
        "bad", []() -> int { throw std::runtime_error("boom"); }, k1);
    AddTracked(k2);
    Log::Capture log;
    Click(kSquare);
    // Row 0 was drawn, row 1 threw and row 2 was not reached. The exception doesn't leave the
    // frame but becomes one logged error, since only the last frame of the click draws rows.
    EXPECT_EQ(drawn, std::vector<int>{0});
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Debugger().RowCount(), 3);
    Frame(); // the GUI state stayed balanced
    EXPECT_EQ(drawn, (std::vector<int>{0, 0}));
}

TEST_F(GUIDebuggerTest, RegistersWithTheGuiPassWhileEnabled) {
    const size_t before = Engine::GuiPass::Count();
    GUIDebugger& d = Debugger();
    EXPECT_EQ(Engine::GuiPass::Count(), before + 1);
    d.SetEnabled(false);
    EXPECT_EQ(Engine::GuiPass::Count(), before);
    d.SetEnabled(true);
    scene.Destroy(d.GetSceneObject());
    scene.Step(1.f / 60.f);
    EXPECT_EQ(Engine::GuiPass::Count(), before);
}

TEST_F(GUIDebuggerTest, WithoutTheSettingsAssetItWarnsAndUsesTheDefaults) {
    Engine::Scene other;
    // Replaces the folder chosen in SetUp. The log is captured before the component is added,
    // because the warning comes while it is being created.
    UseShippedSettings(false);
    Log::Capture log;
    GUIDebugger& d = other.CreateObject("Overlay").AddComponent<GUIDebugger>();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(d.Settings(), nullptr);
    EXPECT_EQ(d.LayoutOptions().height, 72.f);
    EXPECT_EQ(d.LayoutOptions().width, 144.f);
}

// ---- value texts ----

struct Money {
    int cents;
};
std::ostream& operator<<(std::ostream& os, const Money& m) {
    return os << m.cents / 100 << "." << m.cents % 100;
}

TEST(GUIRowsTest, ValueTexts) {
    const Toolkit::GUILayoutOptions o;
    const Toolkit::GUIRowStyleSettings s;
    EXPECT_EQ(Toolkit::BoolGUI(
                  "b", [] { return true; }, o, s)
                  .GetValue(),
              "True");
    EXPECT_EQ(Toolkit::BoolGUI(
                  "b", [] { return false; }, o, s)
                  .GetValue(),
              "False");
    EXPECT_EQ(Toolkit::IntGUI(
                  "i", [] { return -12; }, o, s)
                  .GetValue(),
              "-12");
    EXPECT_EQ(Toolkit::StringGUI(
                  "s", [] { return std::string("hi there"); }, o, s)
                  .GetValue(),
              "hi there");
    EXPECT_EQ(Toolkit::Vector3GUI(
                  "v", [] { return Engine::Vec3(1, 0.25f, -3); }, o, s)
                  .GetValue(),
              "X:1 Y:0.25 Z:-3");
    EXPECT_EQ(Toolkit::GenericGUI<Money>(
                  "m", [] { return Money{1234}; }, o, s)
                  .GetValue(),
              "12.34");
    EXPECT_EQ(Toolkit::GenericGUI<Engine::Vec2>(
                  "v", [] { return Engine::Vec2(0.5f, 2); }, o, s)
                  .GetValue(),
              "(0.5, 2)");

    // Floats are written with the fewest digits that identify the value: 0.1f gives 0.1, not
    // 0.100000001. Very large and very small values switch to an upper-case exponent with a sign
    // and at least two digits; 0.0001 is still plain, 1e-6 is not.
    struct Case {
        float value;
        const char* text;
    } floats[] = {
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {-2.f, "-2"},
        {0.f, "0"},
        {123456.f, "123456"},
        {1e20f, "1E+20"},
        {1e-6f, "1E-06"},
        {0.0001f, "0.0001"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : floats) {
        const float v = c.value;
        EXPECT_EQ(Toolkit::FloatGUI(
                      "f", [v] { return v; }, o, s)
                      .GetValue(),
                  c.text);
    }
}

TEST(GUIRowsTest, Vector2TextUsesADotWhateverTheLocale) {
    const Toolkit::GUILayoutOptions o;
    const Toolkit::GUIRowStyleSettings s;
    const std::locale before;
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        try {
            // Both locales are switched: C++ streams pick up the global one when constructed,
            // while printf-style calls read the C one. A name that isn't installed throws in the
            // std::locale constructor, before anything has changed.
            std::locale::global(std::locale(name));
            std::setlocale(LC_ALL, name);
        } catch (const std::runtime_error&) {
            continue; // not installed here
        }
        EXPECT_EQ(Toolkit::Vector2GUI(
                      "p", [] { return Engine::Vec2(1.5f, -2.f); }, o, s)
                      .GetValue(),
                  "X:1.5 Y:-2")
            << name;
    }
    // Locales are process-wide, so both go back for the tests that follow. The check in the loop
    // is an EXPECT, which lets a failing case still get here.
    std::locale::global(before);
    std::setlocale(LC_ALL, cBefore.c_str());
}

} // namespace
