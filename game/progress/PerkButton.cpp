/*
 * Redraws one perk's row from the Perks component each frame and passes clicks on to it. Shown
 * picks the perk, and both Buy and Refresh go through it, so the button buys what the row names.
 */
#include "game/progress/PerkButton.h"

namespace Project::Scripts::Progress {

// A fixed index past the end of the list gives -1, just like a missing perks reference.
int PerkButton::Shown() const {
    if (!perks) return -1;
    if (perk >= 0) return perk < perks->Count() ? perk : -1;
    return perks->NextPerk();
}

void PerkButton::Buy() {
    // A greyed button cannot be clicked; this guards a call made some other way.
    if (perks && perks->Buy(Shown())) Refresh();
}

void PerkButton::Refresh() {
    const int shown = Shown();
    // A shown index of 0 or more implies that perks is set, which is why it is used below without
    // another check.
    const bool canBuy = shown >= 0 && perks->CanBuy(shown);
    if (button) button->interactable = canBuy;
    if (buttonImage) buttonImage->color = canBuy ? affordableColor : greyedColor;
    if (labelText) {
        if (shown < 0)
            labelText->text = "Every perk bought";
        else {
            const Perk& p = perks->perks[static_cast<size_t>(shown)];
            const int32_t steps = perks->Steps(shown);
            labelText->text =
                "<b>" + p.label + "</b>  " + std::to_string(steps) + "/" +
                std::to_string(perks->MaxSteps(shown)) +
                (steps > 0 ? "\n<color=#FFFFFFB0>" + perks->EffectText(shown) + "</color>" : "");
        }
    }
    if (priceText) {
        // Nothing to show and a perk with all steps bought both end up as -1 and read "MAX".
        const int32_t price = shown < 0 ? -1 : perks->NextPrice(shown);
        priceText->text = price < 0 ? "MAX" : "\u2605 " + std::to_string(price);
    }
}

} // namespace Project::Scripts::Progress
