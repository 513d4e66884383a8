/*
 * Builds a whole UI from JSON text and then uses it as a player would, to show that authored
 * values, references and button bindings arrive in working components. The text is loaded as a
 * template and instantiated, and one step lets it wake and be laid out before anything is read.
 * Pointer input then goes through the button and the joystick. A second test loads a bad enum name
 * and reads the error it raises.
 */
#include <gmock/gmock.h>

#include "UiTestScene.h"
#include "engine/data/Templates.h"

using namespace UiTest;

namespace {

struct UiTestLevels : Component {
    int next = 0;
    float speed = 0;
    void NextLevel() { ++next; }
    void SetSpeed(float v) { speed = v; }
    // The name given here is the one the button's "operation" in the JSON refers to, so the two
    // must be changed together.
    static void Reflect(Fields<UiTestLevels>& f) { f.Operation("NextLevel", &UiTestLevels::NextLevel); }
};

// References are paths: one with a leading slash starts at the top object of this text, the others
// at the object that holds them. The button names the manager although it comes later in the text,
// so references can't be resolved while objects are still being read in order.
const char* kHud = R"({
  "name": "HUD",
  "components": [
    { "type": "Canvas", "sortOrder": 2 },
    { "type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
      "matchWidthOrHeight": 0 } ],
  "children": [
    { "name": "Next", "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 100], "sizeDelta": [400, 120] },
        { "type": "Image", "color": "#3080FF", "shape": "RoundedRectangle", "cornerRadius": 20 },
        { "type": "Button", "onClick": [ { "target": {"ref": "/Manager"}, "component": "UiTestLevels",
                                            "operation": "NextLevel" } ] } ],
      "children": [ { "name": "Label", "components": [
          { "type": "Text", "text": "<b>Next</b>", "fontSize": 48, "alignment": "UpperLeft", "raycastTarget": false,
            "color": [0, 0, 0, 1] } ] } ] },
    { "name": "Joystick", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [1, 1, 1, 0] },
        { "type": "FloatingJoystick", "background": {"ref": "Background"}, "handle": {"ref": "Background/Handle"},
          "handleRange": 80 } ],
      "children": [ { "name": "Background", "components": [
          { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image", "shape": "Circle" } ],
        "children": [ { "name": "Handle", "components": [
          { "type": "RectTransform", "sizeDelta": [80, 80] }, { "type": "Image", "shape": "Circle" } ] } ] } ] },
    { "name": "Speed", "components": [
        { "type": "RectTransform" },
        { "type": "Slider", "minValue": 0, "maxValue": 3, "value": 5, "wholeNumbers": true, "direction": "BottomToTop",
          "fillRect": {"ref": "Fill"} },
        { "type": "Toggle", "isOn": true } ],
      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" } ] } ] },
    { "name": "Manager", "components": [ { "type": "UiTestLevels" } ] },
    { "name": "Price", "components": [
        { "type": "TextLabel", "text": "$5", "size": 24, "sizeMode": "Pixels", "color": "#FFD000", "bold": true } ] } ] })";

struct UiDataTest : ::testing::Test {
    // Runs once before the first test of the suite. Without it the loader would not know the type
    // name used in the text.
    static void SetUpTestSuite() { Registry::Register<UiTestLevels>("UiTestLevels"); }
    UiDataTest() { Screen::SetSize(540, 960); }
    Scene scene;
    Templates& templates = scene.System<Templates>();
};

TEST_F(UiDataTest, ASceneFileBuildsAWorkingUI) {
    SceneObject& hud = Instantiate(templates.LoadFromText("hud.json", kHud));
    scene.Step(1.f / 60.f);
    // Paths start below the HUD object. The result is dereferenced at once, so a path has to
    // exist.
    auto find = [&](const char* path) { return &hud.GetTransform().Find(path)->Object(); };

    EXPECT_EQ(hud.GetComponent<Canvas>()->SortOrder(), 2);
    EXPECT_FLOAT_EQ(hud.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    // The button hangs from the middle of the bottom edge: 400 x 120 units are 200 x 60 pixels,
    // centred on x = 270 and raised by 50.
    ExpectRect(find("Next")->GetComponent<RectTransform>()->GetScreenRect(), {170, 50}, {200, 60});
    const Image* next = find("Next")->GetComponent<Image>();
    EXPECT_EQ(next->shape, ImageShape::RoundedRectangle);
    EXPECT_EQ(next->cornerRadius, 20.f);
    const Text* label = find("Next/Label")->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAlignment::UpperLeft);
    EXPECT_EQ(label->Runs(), (std::vector<TextRun>{{"Next", true, Color::Black()}}));
    const Slider* slider = find("Speed")->GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 3.f) << "an authored value outside the range is clamped when it wakes";
    EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);
    EXPECT_EQ(slider->fillRect.Get(), find("Speed/Fill")->GetComponent<RectTransform>());
    // The value 3 is the whole range, and with this direction the fill grows along y, so its upper
    // anchor reaches 1.
    EXPECT_EQ(slider->fillRect->AnchorMax().y, 1.f);
    EXPECT_TRUE(find("Speed")->GetComponent<Toggle>()->IsOn());
    const TextLabel* price = find("Price")->GetComponent<TextLabel>();
    EXPECT_EQ(price->sizeMode, TextLabelSizeMode::Pixels);
    EXPECT_TRUE(price->bold);
    EXPECT_EQ(price->Runs().size(), 1u);

    // The button calls the bound operation; the label on it lets the press through to it.
    Input::PointerDown({270, 80});
    // Press and release get a frame each, so the button sees them as two separate events. The
    // point lies inside its rectangle, 170 to 370 by 50 to 110.
    scene.Step(1.f / 60.f);
    Input::PointerUp({270, 80});
    scene.Step(1.f / 60.f);
    EXPECT_EQ(find("Manager")->GetComponent<UiTestLevels>()->next, 1);

    // The joystick in the upper half: 80 units are 40 pixels.
    auto* joystick = find("Joystick")->GetComponent<FloatingJoystick>();
    EXPECT_FALSE(find("Joystick/Background")->ActiveSelf());
    Input::PointerDown({100, 600});
    scene.Step(1.f / 60.f);
    Input::PointerMove({140, 600});
    scene.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 1.f);
    EXPECT_EQ(find("Joystick/Background")->GetTransform().Position(), Vec3(100, 600, 0));
    // Full deflection moves the handle by the whole range of 40 pixels from the press point, so
    // here it sits right under the finger.
    EXPECT_EQ(find("Joystick/Background/Handle")->GetTransform().Position(), Vec3(140, 600, 0));
}

TEST_F(UiDataTest, UnknownEnumNamesAreRefusedWithTheFieldNamed) {
    try {
        templates.LoadFromText("bad-ui.json", R"({"components": [{"type": "Image", "shape": "Triangle"}]})");
        // Reached only if the load did not throw. Without it the test would pass silently, as the
        // checks are all in the handler.
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("bad-ui.json"));
        // The message has to name the file, the field and the component type, so that whoever
        // wrote the data can find the spot.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'shape' of Image"));
    }
}

} // namespace
