#pragma once
// The stack of items carried on the character's back. Collect areas hand items in one at a time; each
// flies onto the next free place (rows of stackRowLimit items along the character's forward axis, rows
// stacked upwards). Every physics step the items trail the one below them, which gives the swaying
// column. Drop areas and the trash take any item out and fly it to a target point.
//
// Must sit on the object of the character's trigger collider tagged "Player": areas fetch it from there.
// The bottom item rides on the character (a child of it); the others are children of the current level
// object once their pick-up jump ends. When the bottom item is taken out while others remain, the new
// bottom item is attached to the character again and slides onto the base point horizontally.
#include <cstdint>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "game/elements/Stackable.h"
#include "game/player/PlayerAnimator.h"

namespace Project::Scripts::Player {

class PlayerStackOrderer : public Engine::Component {
public:
    // Capacity; the collect areas stop handing over at it (this component doesn't check it).
    int32_t stackLimit = 10;
    // Items per row, at least 1.
    int32_t stackRowLimit = 1;
    // A direct child of the character: where the first item sits.
    Engine::Ref<Engine::SceneObject> stackBasePoint;
    // Per second, how sharply each item follows the one below it.
    float lerpSharpness = 1.f;
    float stackCollectInterval = 0.15f; // pause between two hand-overs in a collect area
    float stackCollectDuration = 0.3f;
    float stackCollectHeight = 1.f;
    Engine::Ease stackCollectEase = Engine::Ease::OutQuad;
    float stackDropInterval = 0.15f; // pause between two drops in a drop area
    float stackDropDuration = 0.3f;
    float stackDropHeight = 1.f;
    Engine::Ease stackDropEase = Engine::Ease::OutQuad;
    Engine::Ref<PlayerAnimator> playerAnimator;

    int32_t GetStackCount() const { return static_cast<int32_t>(_stackables.size()); }

    // Takes the item whose object is `stackItem` into the stack and flies it onto its place.
    void ProcessNewStack(Engine::SceneObject& stackItem);
    // The highest index whose item has `stackType`, or -1.
    int32_t GetLastStackIndex(Elements::StackType stackType) const;
    // The kind of the item at a valid index (an invalid one logs an error and reads as Popcorn).
    Elements::StackType GetStackType(int32_t stackIndex) const;
    // Takes the item at `stackIndex` out of the stack when first run (the count drops at once) and flies
    // it to `targetPoint`; ends when it has landed, destroying it then if asked. An invalid index logs an
    // error and ends at once.
    Engine::Routine DropLastStackRoutine(int32_t stackIndex, Engine::Transform& targetPoint,
                                         bool destroyOnArrival);
    Engine::Routine DropLastStackRoutine(int32_t stackIndex, Engine::SceneObject& targetPoint,
                                         bool destroyOnArrival) {
        return DropLastStackRoutine(stackIndex, targetPoint.GetTransform(), destroyOnArrival);
    }

    // Bottom first.
    const std::vector<Engine::Ref<Elements::Stackable>>& Stackables() const { return _stackables; }
    // In the character's local space: where the next item picked up lands.
    Engine::Vec3 TargetStackPosition() const { return _targetStackPosition; }

    void Awake() override;
    // The follow step.
    void FixedUpdate() override;

    static void Reflect(Engine::Fields<PlayerStackOrderer>& f);

private:
    Engine::Vec3 BasePosition() const;
    int32_t RowLimit() const { return stackRowLimit < 1 ? 1 : stackRowLimit; }
    void OrderLastStack(Elements::Stackable& newStack, bool willReleaseParent);
    void AddStackPosition(const Elements::Stackable& newStack);
    void DropStackPosition(const Elements::Stackable& lastStack);
    void OrderStacksAfterDrop(const Elements::Stackable& droppedStack, int32_t droppedStackIndex);
    void AttachBottomStack();
    // Released items go under the current level object, unless this character is itself going away.
    void ReleaseToLevel(Engine::SceneObject& item);

    std::vector<Engine::Ref<Elements::Stackable>> _stackables;
    Engine::Vec3 _targetStackPosition{0.f};
};

} // namespace Project::Scripts::Player
