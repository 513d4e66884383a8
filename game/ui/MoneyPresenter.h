#pragma once
// The money label: shows the wallet's balance and follows every change.
#include <cstdint>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Project::Scripts::UI {

class MoneyPresenter : public Engine::Component {
public:
    // The rectangle of the label's parent element, stored by the last presenter created.
    static Engine::RectTransform* MoneyUIElement() { return _moneyUIElement.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Decimal digits with a leading minus when negative; no grouping, no currency sign.
    void OnMoneyUpdate(int32_t amount);

    static void Reflect(Engine::Fields<MoneyPresenter>&) {}

private:
    Engine::Ref<Engine::Text> _moneyText;
    Engine::Ref<Engine::Text> _shownOn; // the label that shows _shownAmount
    int32_t _shownAmount = 0;
    static inline Engine::Ref<Engine::RectTransform> _moneyUIElement;
};

} // namespace Project::Scripts::UI
