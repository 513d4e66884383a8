/*
 * Follows a customer through a visit: called by a chair, walking in, sitting, being sent off,
 * paying and leaving. The chair drives it: CallCustomer gets a customer from the manager, and
 * SendCustomer frees the seat and starts the walk to the pay point, where the generator puts out
 * money. The tests watch through the sit-down count, the animation state, the agent's enabled flag
 * and the generator's index. Later tests break the visit by sending the customer early, destroying
 * one side, or taking away the path or the templates. A Ref turns empty once its object is
 * destroyed, which is how a removed customer is noticed.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "game/customer/CinemaTestScene.h"
#include "game/customer/CustomerAnimator.h"
#include "game/elements/Chair.h"
#include "game/elements/MoneyGeneratePoint.h"

using namespace Engine;
using namespace CinemaTest;
using Project::Scripts::Customer::CustomerMover;
using Project::Scripts::Elements::Chair;
using Project::Scripts::Elements::Money;
using Project::Scripts::Elements::MoneyGeneratePoint;

namespace {

// Distance on the floor plane; height is left out so that only the walk counts.
float Horizontal(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// One chair in front of the spawn point, a payment point with its money generator.
class CustomerMoverTest : public CinemaScene {
protected:
    void SetUp() override {
        // Must come first: it creates the spawn point, manager and templates used below.
        CinemaScene::SetUp();
        spawn->GetTransform().SetEulerAngles({0, 90, 0}); // customers ignore the spawn point's turn
        SceneObject& seat = Point("Chair", {0, 0, 4});
        chair = &seat.AddComponent<Chair>();
        chair->customerPoint = &Point("CustomerPoint", {0, 0, 3}, &seat);
        // The sit point is 0.45 m up and 1.2 m beyond the point the customer walks to, so standing
        // exactly on it proves a snap and not a walk.
        sitPoint = &Point("SitPoint", {0, 0.45f, 4.2f}, &seat);
        sitPoint->GetTransform().SetEulerAngles({0, 180, 0});
        chair->customerSitPoint = sitPoint;
        chair->chairFoodPoint = &Point("FoodPoint", {0.5f, 0.8f, 4}, &seat);
        chair->OnCustomerSitDown.Add(CallbackId::Key(this), [this] { ++sitDowns; });

        payPoint = &Point("PayPoint", {6, 0, 0});
        SceneObject& gen = Point("MoneyGenerator", {6, 0, 0.5f});
        generator = &gen.AddComponent<MoneyGeneratePoint>();
        generator->moneyTemplate = templates.Load("templates/money.json").GetComponent<Money>();
        // With this single point the index reads 0 before any payment and 1 after the first piece,
        // which the tests use as a payment count.
        generator->moneyGeneratePoints = {&Point("0", {6, 0, 0.5f}, &gen)};
        chair->SetMoneyDropTarget(payPoint, generator);
        scene.Step(Dt); // starts: the graph is scanned
    }

    std::string State(const CustomerMover& c) const {
        return c.GetComponentInChildren<Animator>()->CurrentStateName();
    }

    Chair* chair = nullptr;
    SceneObject* sitPoint = nullptr;
    SceneObject* payPoint = nullptr;
    MoneyGeneratePoint* generator = nullptr;
    int sitDowns = 0;
};

} // namespace

TEST_F(CustomerMoverTest, CalledCustomerWalksFromTheSpawnPointAndSnapsOntoTheSeat) {
    chair->CallCustomer();
    Ref<CustomerMover> customer = chair->CurrentCustomer();
    ASSERT_TRUE(customer);
    // These checks come before any step, so the customer is parented and placed within
    // CallCustomer itself.
    EXPECT_EQ(customer->GetSceneObject().Parent(), &manager->GetSceneObject());
    EXPECT_EQ(customer->GetTransform().Position(), spawn->GetTransform().Position());
    // The spawn point is turned by 90 degrees, so an unturned customer shows that only its
    // position was used.
    EXPECT_EQ(customer->GetTransform().Rotation(), Math::Identity());

    scene.Step(Dt);
    EXPECT_EQ(State(*customer), "Walking") << "no animation is started on the way in";
    ASSERT_GT(StepUntil([&] { return sitDowns > 0; }, 10.f), 0);
    EXPECT_EQ(sitDowns, 1);
    EXPECT_EQ(customer->GetTransform().Position(), sitPoint->GetTransform().Position());
    EXPECT_LT(Math::Angle(customer->GetTransform().Rotation(), sitPoint->GetTransform().Rotation()), 0.01f);
    EXPECT_FALSE(customer->PathAgent()->Enabled());
    EXPECT_EQ(State(*customer), "SittingIdle");

    Run(1.f); // the disabled agent leaves the seated customer where it was put
    EXPECT_EQ(customer->GetTransform().Position(), sitPoint->GetTransform().Position());
    EXPECT_EQ(sitDowns, 1);
}

TEST_F(CustomerMoverTest, SentCustomerPaysAfterItsWaitAndIsRemovedAtTheLeavePoint) {
    chair->CallCustomer();
    Ref<CustomerMover> customer = chair->CurrentCustomer();
    ASSERT_GT(StepUntil([&] { return sitDowns > 0; }, 10.f), 0);

    chair->SendCustomer();
    EXPECT_FALSE(chair->CurrentCustomer()) << "the seat is free at once";
    ASSERT_TRUE(customer);
    // The seat put the customer at 0.45 m; no frame has run since, so SendCustomer itself brings
    // it down.
    EXPECT_EQ(customer->GetTransform().Position().y, 0.f) << "a leaving customer starts on the floor";
    EXPECT_TRUE(customer->PathAgent()->Enabled());
    EXPECT_EQ(State(*customer), "Walking");

    // The change from Walking to Idle marks the arrival at the pay point, where the wait begins.
    ASSERT_GT(StepUntil([&] { return State(*customer) == "Idle"; }, 10.f), 0);
    EXPECT_LE(Horizontal(customer->GetTransform().Position(), payPoint->GetTransform().Position()), 0.3f);
    EXPECT_EQ(generator->CurrentPositionIndex(), 0) << "no money on arrival";
    // Runs 28 of the 30 frames in half a second without money, and the next check allows only a
    // few more, so the wait is bounded from both sides.
    Run(0.5f - 2 * Dt);
    EXPECT_EQ(generator->CurrentPositionIndex(), 0);
    ASSERT_GT(StepUntil([&] { return generator->CurrentPositionIndex() == 1; }, 4 * Dt), 0);
    EXPECT_EQ(State(*customer), "Walking");
    EXPECT_NE(generator->GetComponentInChildren<Money>(), nullptr);

    Vec3 last = customer->GetTransform().Position();
    ASSERT_GT(StepUntil(
                  [&] {
                      // The position is saved on each frame while the customer exists, since it
                      // can no longer be read once the Ref is empty.
                      if (customer) last = customer->GetTransform().Position();
                      return !customer;
                  },
                  15.f),
              0);
    EXPECT_LE(Horizontal(last, leave->GetTransform().Position()), 0.3f);
    EXPECT_EQ(generator->CurrentPositionIndex(), 1) << "one piece per customer";

    chair->SendCustomer(); // an empty seat: nothing happens
    Run(0.5f);
    EXPECT_EQ(generator->CurrentPositionIndex(), 1);
}

TEST_F(CustomerMoverTest, CustomerSentAwayBeforeItSatNeverSitsAndStillPays) {
    chair->CallCustomer();
    Ref<CustomerMover> customer = chair->CurrentCustomer();
    // 18 frames are too few for the walk of over 13 m from (-8, -8) to (0, 3), so the customer is
    // sent while still on its way.
    Run(0.3f);
    chair->SendCustomer();
    ASSERT_GT(StepUntil([&] { return !customer; }, 20.f), 0);
    EXPECT_EQ(sitDowns, 0) << "the chair had already stopped listening";
    EXPECT_EQ(generator->CurrentPositionIndex(), 1);
}

TEST_F(CustomerMoverTest, ACustomerOrChairDestroyedMidWalkIsNeverTouchedAgain) {
    chair->CallCustomer();
    Ref<CustomerMover> customer = chair->CurrentCustomer();
    Run(0.2f);
    scene.Destroy(customer->GetSceneObject());
    Run(5.f);
    EXPECT_FALSE(customer);
    EXPECT_FALSE(chair->CurrentCustomer());
    EXPECT_EQ(sitDowns, 0);
    // The destroyed customer already left the seat empty, so this sends nobody and the index stays
    // at 0.
    chair->SendCustomer();
    Run(1.f);
    EXPECT_EQ(generator->CurrentPositionIndex(), 0);

    // The chair goes while its next customer walks: the customer is left where its walk took it.
    chair->CallCustomer();
    customer = chair->CurrentCustomer();
    Run(0.2f);
    // The customer is kept in a Ref of its own, so it can still be examined after its chair is
    // gone.
    scene.Destroy(chair->GetSceneObject());
    Run(5.f);
    ASSERT_TRUE(customer);
    EXPECT_EQ(sitDowns, 0);
    EXPECT_TRUE(customer->PathAgent()->Enabled()) << "it never sat";
    EXPECT_TRUE(customer->OnSitDown.Empty()) << "the chair unsubscribed when it went";
}

TEST_F(CustomerMoverTest, AnUnreachableSeatKeepsTheCustomerWalkingForGood) {
    // An island of floor that no path reaches.
    SceneObject& island = Point("Island", {30, 0, 0});
    island.AddComponent<NavSurface>().size = {4, 0, 4};
    // The graph was scanned during SetUp, before the island existed, so it has to be scanned again
    // to include it.
    static_cast<NavGraph*>(graph->GetComponent<NavGraph>())->Rescan();
    chair->customerPoint = &Point("FarPoint", {30, 0, 0});
    chair->CallCustomer();
    // Here -1 is the wanted result: the whole 15 seconds pass without a sit-down.
    EXPECT_EQ(StepUntil([&] { return sitDowns > 0; }, 15.f), -1);
    EXPECT_TRUE(chair->CurrentCustomer()->PathAgent()->Enabled());
}

TEST_F(CustomerMoverTest, AWalkToWhereTheCustomerStandsEndsAfterOneFrame) {
    chair->customerPoint = &Point("AtSpawn", spawn->GetTransform().Position());
    chair->CallCustomer();
    // The path has no length, so the first step already counts as arrival and seats the customer.
    scene.Step(Dt);
    EXPECT_EQ(sitDowns, 1);
}

TEST_F(CustomerMoverTest, AManagerWithoutTemplatesMakesNoCustomerAndSaysSo) {
    manager->customerTemplates.clear();
    // Capturing begins before the call because the error is logged during CallCustomer, not in a
    // later frame.
    Log::Capture log;
    chair->CallCustomer();
    EXPECT_FALSE(chair->CurrentCustomer());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CustomerManager on 'Customers' has no customer templates."));
    Run(0.5f);
    // Sending from a seat that never got a customer must also pass without effect.
    chair->SendCustomer();
    EXPECT_EQ(sitDowns, 0);
}
