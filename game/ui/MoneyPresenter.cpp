/*
 * Finds its text on waking, then subscribes to the wallet's update event and writes the balance
 * into the text, skipping the work when the same text already shows the same amount.
 */
#include "game/ui/MoneyPresenter.h"

#include <string>

#include "game/player/PlayerMoney.h"

namespace Project::Scripts::UI {

using Player::PlayerMoney;

void MoneyPresenter::Awake() {
    _moneyText = GetComponent<Engine::Text>();
    Engine::SceneObject* parent = GetSceneObject().Parent();
    _moneyUIElement = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
}

void MoneyPresenter::Start() {
    PlayerMoney::OnMoneyUpdate.Add(this, &MoneyPresenter::OnMoneyUpdate);
    // The event reports later changes, so the opening balance is fetched by hand.
    OnMoneyUpdate(PlayerMoney::CurrentMoney());
}

void MoneyPresenter::OnDestroy() {
    PlayerMoney::OnMoneyUpdate.Remove(this, &MoneyPresenter::OnMoneyUpdate);
}

void MoneyPresenter::OnMoneyUpdate(int32_t amount) {
    Engine::Text* text = _moneyText.Get();
    // Formatted only when the balance shown changes.
    if (!text || (text == _shownOn.Get() && amount == _shownAmount)) return;
    text->text = std::to_string(amount);
    // Remembering the label as well as the amount lets a first balance of 0 through, although
    // _shownAmount already starts at 0.
    _shownOn = text;
    _shownAmount = amount;
}

} // namespace Project::Scripts::UI
