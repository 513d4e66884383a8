#pragma once
// One perk's row on a screen: its name, what its bought steps add, the star price of its next step and a
// button that buys it. A step the stars cannot pay is greyed and its button refuses, as on the upgrade pad.
// With perk -1 the row shows whichever perk is cheapest to go on with (the win panel's offer).
#include <cstdint>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/Perks.h"

namespace Project::Scripts::Progress {

class PerkButton : public Engine::Component {
public:
    Engine::Ref<Perks> perks;
    int32_t perk = -1;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> buttonImage;
    Engine::Ref<Engine::Text> labelText;
    Engine::Ref<Engine::Text> priceText;
    Engine::Color affordableColor{0.23f, 0.70f, 0.45f, 1.f};
    Engine::Color greyedColor{0.55f, 0.55f, 0.55f, 1.f};

    // The perk the row stands for now, or -1 (no perks, or nothing left to buy).
    int Shown() const;
    // The button's operation.
    void Buy();

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

    static void Reflect(Engine::Fields<PerkButton>& f) {
        f.Field("perks", &PerkButton::perks);
        f.Field("perk", &PerkButton::perk);
        f.Field("button", &PerkButton::button);
        f.Field("buttonImage", &PerkButton::buttonImage);
        f.Field("labelText", &PerkButton::labelText);
        f.Field("priceText", &PerkButton::priceText);
        f.Field("affordableColor", &PerkButton::affordableColor);
        f.Field("greyedColor", &PerkButton::greyedColor);
        f.Operation("Buy", &PerkButton::Buy);
    }

private:
    void Refresh();
};

} // namespace Project::Scripts::Progress
