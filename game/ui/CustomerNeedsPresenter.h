#pragma once
// The order badge over a food counter: shown when the counter draws an order, shows the popcorn and cola
// still to arrive, hidden when the order is served. It only listens; it changes nothing in the game.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

namespace Project::Scripts::Areas {
class FoodDropArea;
}

namespace Project::Scripts::UI {

class CustomerNeedsPresenter : public Engine::Component {
public:
    Engine::Ref<Engine::TextLabel> colaNeedsText;
    Engine::Ref<Engine::TextLabel> popcornNeedsText;
    Engine::Ref<Engine::SceneObject> colaNeedsTextObject;
    Engine::Ref<Engine::SceneObject> popcornNeedsTextObject;
    Engine::Ref<Engine::SceneObject> bgObject;
    Engine::Ref<Areas::FoodDropArea> foodDropArea;

    // Subscribes once and turns the badge the way the UI camera looks (only this once).
    void Start() override;
    // Unsubscribes; being enabled again does not subscribe anew.
    void OnDisable() override;

    void OnSetCustomerNeeds();
    void OnNeedsUpdate(int popcornNeeds, int colaNeeds);
    void OnNeedsComplete();

    static void Reflect(Engine::Fields<CustomerNeedsPresenter>& f);
};

} // namespace Project::Scripts::UI
