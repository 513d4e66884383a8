/*
 * Checks the order badge of a seat row: empty until the row is seated, then showing what is still
 * to arrive, then empty again once the order is complete. Start runs the first frame and looks up
 * the badge's objects, so it has to follow MakeHall and any change to the counter's settings.
 * Labels condenses the badge into one string, such as "bg 2 1", so one comparison covers both
 * visibility and numbers.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/TextLabel.h"
#include "game/areas/HallTestScene.h"
#include "game/ui/CustomerNeedsPresenter.h"

using namespace Engine;
using namespace CinemaTest;

namespace {

class CustomerNeedsPresenterTest : public HallScene {
protected:
    void Start() {
        scene.Step(Dt);
        bg = Find("Row0/Badge/Bg");
        popcorn = Find("Row0/Badge/Popcorn");
        cola = Find("Row0/Badge/Cola");
    }
    std::string Labels() const {
        // A hidden label reads as "-" whatever text it still holds, which keeps it distinct from a
        // visible "0".
        auto shown = [](SceneObject* o) {
            return o->ActiveSelf() ? o->GetComponent<TextLabel>()->text : "-";
        };
        return (bg->ActiveSelf() ? "bg " : "") + shown(popcorn) + " " + shown(cola);
    }
    bool RowSeated() const { return counter->SitCustomerCount() == 2; }

    SceneObject* bg = nullptr;
    SceneObject* popcorn = nullptr;
    SceneObject* cola = nullptr;
};

} // namespace

TEST_F(CustomerNeedsPresenterTest, ShowsTheItemsStillToArriveFromTheOrderUntilItIsServed) {
    MakeHall();
    Start();
    EXPECT_EQ(Labels(), "- -");
    ASSERT_GT(StepUntil([&] { return RowSeated(); }, 6.f), 0);
    EXPECT_EQ(Labels(), "bg 2 1");

    Carry({StackType::Popcorn, StackType::Cola, StackType::Popcorn});
    MoveTo(counter->GetSceneObject());
    // The stack count falls as soon as an item takes off, before the counter has received it. This
    // catches the moment when the two numbers must differ.
    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 2; }, 0.3f), 0);
    EXPECT_EQ(Labels(), "bg 2 1") << "an item in flight has not arrived";
    ASSERT_GT(StepUntil([&] { return Labels() != "bg 2 1"; }, 0.5f), 0);
    EXPECT_EQ(Labels(), "bg 1 1");
    ASSERT_GT(StepUntil([&] { return counter->IsNeedComplete(); }, 1.f), 0);
    EXPECT_EQ(Labels(), "- -");
    // The texts are brought down to 0 although the labels are hidden, so no old number remains in
    // them.
    EXPECT_EQ(popcorn->GetComponent<TextLabel>()->text, "0");
    EXPECT_EQ(cola->GetComponent<TextLabel>()->text, "0");
}

TEST_F(CustomerNeedsPresenterTest, AnOrderOfNoneOfOneKindStillShowsBothLabels) {
    MakeHall();
    counter->popcornNeedsInterval = {0, 1};
    Start();
    ASSERT_GT(StepUntil([&] { return RowSeated(); }, 6.f), 0);
    EXPECT_EQ(Labels(), "bg 0 1");
}

TEST_F(CustomerNeedsPresenterTest, FacesTheUICameraOnceAndStopsListeningWhenDisabled) {
    SceneObject& uiCamera = scene.CreateObject("UICamera");
    uiCamera.SetTag("UICamera");
    uiCamera.AddComponent<Camera>();
    uiCamera.GetTransform().SetEulerAngles({30, 45, 0});
    MakeHall();
    Start();
    SceneObject* badge = Find("Row0/Badge");
    EXPECT_LT(Math::Angle(badge->GetTransform().Rotation(), uiCamera.GetTransform().Rotation()), 0.01f);
    uiCamera.GetTransform().SetEulerAngles({0, 0, 0});
    scene.Step(Dt);
    EXPECT_GT(Math::Angle(badge->GetTransform().Rotation(), Math::Identity()), 1.f) << "set only once";

    // Switched off and on before anyone sits down. Enabling it again does not bring the listener
    // back, so the order placed later leaves the badge empty.
    badge->SetActive(false);
    badge->SetActive(true);
    ASSERT_GT(StepUntil([&] { return RowSeated(); }, 6.f), 0);
    EXPECT_EQ(Labels(), "- -");
}
