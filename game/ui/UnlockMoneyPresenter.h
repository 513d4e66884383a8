/*
 * Finds the text on its own object on waking and rewrites it whenever an amount is passed in.
 */
#pragma once
// A UI price label: "$" and the amount.
#include <cstdint>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Project::Scripts::UI {

class UnlockMoneyPresenter : public Engine::Component {
public:
    void Awake() override { _unlockMoneyText = GetComponent<Engine::Text>(); }
    void OnUnlockMoneyUpdate(int32_t unlockMoney) {
        // An amount of 250 becomes "$250"; without a text element the call does nothing.
        if (_unlockMoneyText) _unlockMoneyText->text = "$" + std::to_string(unlockMoney);
    }

    static void Reflect(Engine::Fields<UnlockMoneyPresenter>& f) {
        // Registered by name as an operation, so renaming it here breaks data that refers to it.
        f.Operation("OnUnlockMoneyUpdate", &UnlockMoneyPresenter::OnUnlockMoneyUpdate);
    }

private:
    Engine::Ref<Engine::Text> _unlockMoneyText;
};

} // namespace Project::Scripts::UI
