/*
 * Registers three handlers on one food drop area in Start and removes the same three in OnDisable.
 * The area drives everything from there: a new order switches the background and both text objects
 * on, an update rewrites the two numbers, and completion switches the objects off again. No state
 * is kept here, so the badge shows whatever the last event left.
 */
#include "game/ui/CustomerNeedsPresenter.h"

#include <string>

#include "game/areas/FoodDropArea.h"
#include "game/core/Helpers.h"

namespace Project::Scripts::UI {

void CustomerNeedsPresenter::Reflect(Engine::Fields<CustomerNeedsPresenter>& f) {
    f.Field("colaNeedsText", &CustomerNeedsPresenter::colaNeedsText);
    f.Field("popcornNeedsText", &CustomerNeedsPresenter::popcornNeedsText);
    f.Field("colaNeedsTextObject", &CustomerNeedsPresenter::colaNeedsTextObject);
    f.Field("popcornNeedsTextObject", &CustomerNeedsPresenter::popcornNeedsTextObject);
    f.Field("bgObject", &CustomerNeedsPresenter::bgObject);
    f.Field("foodDropArea", &CustomerNeedsPresenter::foodDropArea);
}

// Without a foodDropArea nothing is subscribed, and the badge stays as the scene set it up.
void CustomerNeedsPresenter::Start() {
    if (Areas::FoodDropArea* area = foodDropArea.Get()) {
        area->OnNeedsUpdate.Add(this, &CustomerNeedsPresenter::OnNeedsUpdate);
        area->OnSetCustomerNeeds.Add(this, &CustomerNeedsPresenter::OnSetCustomerNeeds);
        area->OnNeedsComplete.Add(this, &CustomerNeedsPresenter::OnNeedsComplete);
    }
    if (Engine::Camera* uiCamera = Utils::Helpers::UICamera())
        GetTransform().SetEulerAngles(uiCamera->GetTransform().EulerAngles());
}

// Each Remove must name the same object and method as its Add in Start, so a handler added there
// needs its counterpart here.
void CustomerNeedsPresenter::OnDisable() {
    if (Areas::FoodDropArea* area = foodDropArea.Get()) {
        area->OnNeedsUpdate.Remove(this, &CustomerNeedsPresenter::OnNeedsUpdate);
        area->OnSetCustomerNeeds.Remove(this, &CustomerNeedsPresenter::OnSetCustomerNeeds);
        area->OnNeedsComplete.Remove(this, &CustomerNeedsPresenter::OnNeedsComplete);
    }
}

void CustomerNeedsPresenter::OnSetCustomerNeeds() {
    if (bgObject) bgObject->SetActive(true);
    if (colaNeedsTextObject) colaNeedsTextObject->SetActive(true);
    if (popcornNeedsTextObject) popcornNeedsTextObject->SetActive(true);
}

// Popcorn comes first and cola second; both are plain ints, so swapping them at a call would still
// compile.
void CustomerNeedsPresenter::OnNeedsUpdate(int popcornNeeds, int colaNeeds) {
    if (colaNeedsText) colaNeedsText->text = std::to_string(colaNeeds);
    if (popcornNeedsText) popcornNeedsText->text = std::to_string(popcornNeeds);
}

void CustomerNeedsPresenter::OnNeedsComplete() {
    if (colaNeedsTextObject) colaNeedsTextObject->SetActive(false);
    if (popcornNeedsTextObject) popcornNeedsTextObject->SetActive(false);
    if (bgObject) bgObject->SetActive(false);
}

} // namespace Project::Scripts::UI
