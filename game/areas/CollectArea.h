#pragma once
// Base of the areas that produce items into slots and hand them to the character. A slot is a point
// holding at most one item as its child; production fills the lowest free slot and the hand-over takes
// from the highest filled one, so the filled slots are always the lowest.
#include <cstdint>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/tween/Ease.h"
#include "game/areas/Area.h"
#include "game/elements/Stackable.h"

namespace Project::Scripts::Areas {

class CollectArea : public Area {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> collectObjectPositions;

    void Start() override;
    // The number of slots holding an item.
    int32_t FullAreaCount() const;
    // The highest filled slot, or -1 when there is none or its item is still arriving (has a tween).
    int32_t GetLastObjectIndex() const;
    int32_t SlotCount() const { return static_cast<int32_t>(collectObjectPositions.size()); }
    // One hand-over into `stack`: the highest ready item flies onto it and production restarts after the
    // stack's collect interval. False when no item is ready. The stack's limit is the caller's to check.
    bool HandOver(Player::PlayerStackOrderer& stack);

    template <class C> static void Reflect(Engine::Fields<C>& f) {
        f.Field("collectObjectPositions", &CollectArea::collectObjectPositions);
    }

protected:
    // Places a newly made item into a slot (the film-roll area's flights; nothing for the food machines).
    virtual void AddCollectObjectWithEase(Engine::SceneObject& collectObject) = 0;
    // The production routine; started at the area's start and after every hand-over.
    virtual Engine::Routine OnCollectAreaUpdate() = 0;
    // The hand-over, while the character is inside.
    Engine::Routine HandleTriggerEnter() override;

    // The food machines' production: grow one item of `itemTemplate` into the lowest free slot after
    // `interval`, over `duration`, then go on while slots are free.
    Engine::Routine GrowItemRoutine(const Elements::Stackable* itemTemplate, float interval, float duration,
                                    Engine::Ease ease, bool& isGenerating);

    bool SlotFilled(int32_t index) const;

private:
    Engine::Routine RestartProductionRoutine(float delay);
};

} // namespace Project::Scripts::Areas
