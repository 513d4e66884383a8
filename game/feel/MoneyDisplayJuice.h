#pragma once
// Sits on the money display: when money arrives the display punches, its amount counts up to the new
// balance, and a "+N" rises from it and fades. Spending shows at once, as without it.
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Project::Scripts::Feel {

class MoneyDisplayJuice : public Engine::Component {
public:
    Engine::Ref<Engine::Text> amountText;
    // Where the "+N" starts, relative to the display's pivot, in canvas units.
    Engine::Vec2 floatOffset{-120.f, -120.f};
    float floatFontSize = 60.f;
    Engine::Color floatColor{0.96f, 0.83f, 0.37f, 1.f};

    int FloatingCount() const { return static_cast<int>(_floats.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(Engine::Fields<MoneyDisplayJuice>& f);

private:
    struct Floating {
        Engine::Ref<Engine::SceneObject> object;
        Engine::Ref<Engine::Text> text;
        int amount = 0;
        float age = 0.f;
        Engine::Vec2 start{0.f};
    };
    void OnMoneyUpdate(int32_t balance);
    void OnLevelReset();
    void AddFloat(int amount);

    int32_t _shown = 0; // the balance on show
    int32_t _from = 0;  // the count-up runs from here to _target
    int32_t _target = 0;
    float _countTime = 0.f;
    float _punchTime = -1.f;
    bool _counting = false;
    int64_t _resetFrame = -1; // the start money of a new level shows at once
    Engine::Vec3 _baseScale{1.f};
    std::vector<Floating> _floats;
};

} // namespace Project::Scripts::Feel
