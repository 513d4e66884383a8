/*
 * Checks the labels that show money: the balance label reads the wallet when it starts and then
 * follows its announcements, and the price label shows the number it is given. Setting up the
 * label, stepping once and then changing the money is the order used for the balance tests.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/elements/EconomyTestSupport.h"
#include "game/player/PlayerMoney.h"
#include "game/ui/MoneyPresenter.h"
#include "game/ui/UnlockMoneyPresenter.h"

using namespace Engine;
using Project::Scripts::Player::PlayerMoney;
using Project::Scripts::UI::MoneyPresenter;
using Project::Scripts::UI::UnlockMoneyPresenter;

namespace {

using MoneyPresenterTest = EconomyTest::Fixture;

TEST_F(MoneyPresenterTest, ALatePresenterShowsTheBalanceAtOnceThenFollowsIt) {
    PlayerMoney::AddMoney(42);
    SceneObject& display = scene.CreateObject("MoneyDisplay");
    auto& rect = display.AddComponent<RectTransform>();
    SceneObject& label = scene.CreateObject("Label", &display);
    auto& text = label.AddComponent<Text>();
    label.AddComponent<MoneyPresenter>();
    // The 42 was announced before the presenter existed, so the label can get it only by reading
    // the balance when it starts.
    Step();
    EXPECT_EQ(text.text, "42");
    // The element published here is the RectTransform of the parent display; the label that holds
    // the presenter has none added.
    EXPECT_EQ(MoneyPresenter::MoneyUIElement(), &rect);
    PlayerMoney::AddMoney(-50);
    EXPECT_EQ(text.text, "-8");
    PlayerMoney::AddMoney(1000008);
    EXPECT_EQ(text.text, "1000000"); // no grouping separators, no currency sign

    // Once gone it no longer listens.
    const size_t listeners = PlayerMoney::OnMoneyUpdate.Count();
    scene.Destroy(label);
    Step();
    EXPECT_EQ(PlayerMoney::OnMoneyUpdate.Count(), listeners - 1);
}

TEST_F(MoneyPresenterTest, TheLabelIsWrittenOnlyWhenTheBalanceShownChanges) {
    PlayerMoney::AddMoney(7);
    SceneObject& label = scene.CreateObject("Label");
    auto& text = label.AddComponent<Text>();
    auto& presenter = label.AddComponent<MoneyPresenter>();
    Step();
    ASSERT_EQ(text.text, "7");
    // A marker that any write would replace. Both calls below repeat the 7 already shown, once
    // directly and once through AddMoney(0), which announces an unchanged balance.
    text.text = "untouched";
    presenter.OnMoneyUpdate(7);
    PlayerMoney::AddMoney(0);
    EXPECT_EQ(text.text, "untouched");
    presenter.OnMoneyUpdate(8);
    EXPECT_EQ(text.text, "8");
    // Going back to 7 must write again: the comparison is with the value shown last, not with the
    // first one.
    presenter.OnMoneyUpdate(7);
    EXPECT_EQ(text.text, "7");
}

TEST_F(MoneyPresenterTest, UnlockMoneyLabelShowsADollarSign) {
    SceneObject& label = scene.CreateObject("Price");
    auto& text = label.AddComponent<Text>();
    auto& presenter = label.AddComponent<UnlockMoneyPresenter>();
    Step();
    presenter.OnUnlockMoneyUpdate(250);
    EXPECT_EQ(text.text, "$250");
}

} // namespace
