/*
 * Keeps the carried items in a list, bottom first, beside one running target: the local place
 * where the next pick-up will land. A pick-up appends the item, flies it to that target and then
 * moves the target on by one place; a drop moves the target back, closes the gap and flies the
 * item away. The target is adjusted step by step and not recomputed from the list, so order
 * matters: adding counts the new item already, dropping still counts the old one. Items with no
 * tween running are pulled along by the follow step.
 */
#include "game/player/PlayerStackOrderer.h"

#include <algorithm>
#include <string>

#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/EventBus.h"
#include "game/core/GameSoundNames.h"
#include "game/managers/LevelManager.h"

namespace Project::Scripts::Player {

using Elements::Stackable;
using Elements::StackType;
using Engine::Vec3;

namespace {
// Ancestors are asked too, so a character counts as going away when only an object above it, such
// as its level, was told to be destroyed.
bool BeingDestroyed(const Engine::SceneObject& object) {
    for (const Engine::SceneObject* o = &object; o; o = o->Parent())
        if (o->DestroyRequested()) return true;
    return false;
}
} // namespace

void PlayerStackOrderer::Reflect(Engine::Fields<PlayerStackOrderer>& f) {
    f.Field("stackLimit", &PlayerStackOrderer::stackLimit).Min(0);
    // Read through RowLimit(), which turns anything below 1 into 1, so the row arithmetic doesn't
    // rely on this minimum.
    f.Field("stackRowLimit", &PlayerStackOrderer::stackRowLimit).Min(1);
    f.Field("stackBasePoint", &PlayerStackOrderer::stackBasePoint);
    f.Field("lerpSharpness", &PlayerStackOrderer::lerpSharpness);
    // Neither interval is read in this class: a pick-up or drop starts as soon as it is asked for,
    // and the pacing is up to the caller.
    f.Field("stackCollectInterval", &PlayerStackOrderer::stackCollectInterval).Header("Collect");
    f.Field("stackCollectDuration", &PlayerStackOrderer::stackCollectDuration);
    f.Field("stackCollectHeight", &PlayerStackOrderer::stackCollectHeight);
    f.Field("stackCollectEase", &PlayerStackOrderer::stackCollectEase);
    f.Field("stackDropInterval", &PlayerStackOrderer::stackDropInterval).Header("Drop");
    f.Field("stackDropDuration", &PlayerStackOrderer::stackDropDuration);
    f.Field("stackDropHeight", &PlayerStackOrderer::stackDropHeight);
    f.Field("stackDropEase", &PlayerStackOrderer::stackDropEase);
    f.Field("playerAnimator", &PlayerStackOrderer::playerAnimator);
}

Vec3 PlayerStackOrderer::BasePosition() const {
    return stackBasePoint ? stackBasePoint->GetTransform().LocalPosition() : Vec3(0.f);
}

void PlayerStackOrderer::Awake() {
    if (!stackBasePoint)
        Engine::Log::Warning("PlayerStackOrderer on '" + GetSceneObject().Name() +
                             "' has no stackBasePoint: items stack on the character's origin");
    if (stackRowLimit < 1)
        Engine::Log::Warning("PlayerStackOrderer on '" + GetSceneObject().Name() +
                             "': stackRowLimit must be at least 1; 1 is used");
    // The first pick-up flies to this value, so it has to be set before any item is handed in.
    _targetStackPosition = BasePosition();
}

void PlayerStackOrderer::ProcessNewStack(Engine::SceneObject& stackItem) {
    Stackable* stackable = stackItem.GetComponent<Stackable>();
    if (!stackable) {
        Engine::Log::Error("PlayerStackOrderer: '" + stackItem.Name() +
                           "' has no Stackable and can't be carried");
        return;
    }
    // Parented before the jump starts, because the jump and the rotation work in the character's
    // local space.
    stackItem.GetTransform().SetParent(&GetTransform(), true);
    // Appended before OrderLastStack, whose AddStackPosition expects the count to include the new
    // item.
    _stackables.emplace_back(stackable);
    Engine::Sound::Raise(Core::SoundNames::ItemPickedUp);
    const int32_t n = GetStackCount();
    if (playerAnimator) playerAnimator->HandleAnimation(n > 0);
    // Only the very first item of a stack stays attached to the character.
    OrderLastStack(*stackable, n > 1);
}

void PlayerStackOrderer::OrderLastStack(Stackable& newStack, bool willReleaseParent) {
    Engine::SceneObject& item = newStack.GetSceneObject();
    // Ends tweens the item brought along, which would otherwise compete with the jump for its
    // transform.
    Engine::Tweens::Kill(item);
    Engine::Ref<Engine::SceneObject> itemRef(item);
    Engine::Ref<PlayerStackOrderer> self(this);
    Engine::Tweens::LocalJump(item.GetTransform(), _targetStackPosition, stackCollectHeight, 1,
                              stackCollectDuration)
        .SetEase(stackCollectEase)
        .OnComplete([itemRef, self, willReleaseParent] {
            // The item or the character may be gone by the time the jump ends, so the callback
            // holds Refs and tests them.
            if (!itemRef) return;
            if (willReleaseParent && self) {
                // A drop below may have made this item the bottom one meanwhile: it then keeps riding.
                const auto& stack = self->_stackables;
                if (stack.empty() || !stack.front().Get() || &stack.front()->GetSceneObject() != itemRef.Get())
                    self->ReleaseToLevel(*itemRef);
            }
            Core::EventBus::OnItemLanded.Invoke(*itemRef);
        });
    Engine::Tweens::LocalRotate(item.GetTransform(), Vec3(0.f), stackCollectDuration)
        .SetEase(stackCollectEase);
    // Comes after the jump has been given its target; advancing first would send this item to the
    // next one's place.
    AddStackPosition(newStack);
}

void PlayerStackOrderer::ReleaseToLevel(Engine::SceneObject& item) {
    // During a level change the old copy still exists until the end of the frame; its items must not
    // move into the new copy and outlive their level.
    if (BeingDestroyed(GetSceneObject())) return;
    Engine::SceneObject* level = Managers::LevelManager::Instance().GetCurrentLevelObject();
    // With no current level object the item is left without a parent.
    item.GetTransform().SetParent(level ? &level->GetTransform() : nullptr, true);
}

// The count includes the new item. With 3 per row, items 1 and 2 each move the target one step
// along z; at item 3, 3 % 3 is 0, so z returns to the base and y rises one row for item 4. With 1
// per row each item raises y.
void PlayerStackOrderer::AddStackPosition(const Stackable& newStack) {
    const int32_t n = GetStackCount();
    if (n != 0 && n % RowLimit() == 0) {
        _targetStackPosition.z = BasePosition().z;
        _targetStackPosition.y += newStack.verticalOffset;
    } else {
        _targetStackPosition.z += newStack.horizontalOffset;
    }
}

// Undoes the last AddStackPosition step. With 3 per row and 4 items, 4 % 3 is 1, so z steps back
// once to the row's start. With 3 items the target stands at the start of an empty second row, so
// it goes down a row to the third place, base z plus 2 offsets.
void PlayerStackOrderer::DropStackPosition(const Stackable& lastStack) {
    const int32_t n = GetStackCount(); // before the removal
    if (n % RowLimit() != 0) {
        _targetStackPosition.z -= lastStack.horizontalOffset;
    } else {
        _targetStackPosition.z =
            BasePosition().z + lastStack.horizontalOffset * static_cast<float>(RowLimit() - 1);
        _targetStackPosition.y -= lastStack.verticalOffset;
    }
}

void PlayerStackOrderer::OrderStacksAfterDrop(const Stackable& droppedStack, int32_t droppedStackIndex) {
    // The erase has already moved later entries down by one, so this index now holds the item that
    // followed the dropped one. Taking index 1 out of 4 lowers the items now at 1 and 2.
    for (size_t k = static_cast<size_t>(droppedStackIndex); k < _stackables.size(); ++k) {
        Stackable* s = _stackables[k].Get();
        if (!s) continue;
        Engine::Transform& t = s->GetTransform();
        t.SetLocalPosition(t.LocalPosition() - Vec3(0.f, droppedStack.verticalOffset, 0.f));
    }
}

// Needs a non-empty stack, as front() is read unchecked.
void PlayerStackOrderer::AttachBottomStack() {
    Stackable* bottom = _stackables.front().Get();
    if (!bottom) return;
    Engine::Transform& t = bottom->GetTransform();
    // Still in its pick-up jump it is a child of the character already and lands there.
    if (t.Parent() == &GetTransform()) return;
    t.SetParent(&GetTransform(), true);
    const Vec3 base = BasePosition();
    const Vec3 local = t.LocalPosition();
    // Keeps the height read just now, which OrderStacksAfterDrop has already lowered; run the
    // other way round, the slide would hold the item at its old height.
    Engine::Tweens::LocalMove(t, Vec3(base.x, local.y, base.z), stackCollectDuration)
        .SetEase(stackCollectEase);
    Engine::Tweens::LocalRotate(t, Vec3(0.f), stackCollectDuration).SetEase(stackCollectEase);
}

int32_t PlayerStackOrderer::GetLastStackIndex(StackType stackType) const {
    for (int32_t i = GetStackCount() - 1; i >= 0; --i)
        if (const Stackable* s = _stackables[static_cast<size_t>(i)].Get(); s && s->stackType == stackType)
            return i;
    return -1;
}

StackType PlayerStackOrderer::GetStackType(int32_t stackIndex) const {
    // An entry whose item no longer exists is treated like an index out of range.
    if (stackIndex < 0 || stackIndex >= GetStackCount() || !_stackables[static_cast<size_t>(stackIndex)]) {
        Engine::Log::Error("PlayerStackOrderer::GetStackType: no item at index " +
                           std::to_string(stackIndex) + " (the stack holds " +
                           std::to_string(GetStackCount()) + ")");
        return StackType::Popcorn;
    }
    return _stackables[static_cast<size_t>(stackIndex)]->stackType;
}

Engine::Routine PlayerStackOrderer::DropLastStackRoutine(int32_t stackIndex, Engine::Transform& targetPoint,
                                                         bool destroyOnArrival) {
    if (stackIndex < 0 || stackIndex >= GetStackCount()) {
        Engine::Log::Error("PlayerStackOrderer::DropLastStackRoutine: no item at index " +
                           std::to_string(stackIndex) + " (the stack holds " +
                           std::to_string(GetStackCount()) + ")");
        co_return;
    }
    // Copied out of the list, since the erase below removes the entry while the item is still
    // needed.
    const Engine::Ref<Stackable> dropped = _stackables[static_cast<size_t>(stackIndex)];
    // Must precede the erase, because it works from the count that still includes this item.
    if (dropped) DropStackPosition(*dropped);
    _stackables.erase(_stackables.begin() + stackIndex);
    if (!dropped) co_return;
    OrderStacksAfterDrop(*dropped, stackIndex);
    if (stackIndex == 0 && !_stackables.empty()) AttachBottomStack();
    if (playerAnimator) playerAnimator->HandleAnimation(GetStackCount() > 0);

    Engine::SceneObject& item = dropped->GetSceneObject();
    // The item may still be in its pick-up jump or sliding to the base; those tweens must not go
    // on steering it under its new parent.
    Engine::Tweens::Kill(item);
    item.GetTransform().SetParent(&targetPoint, true);
    Engine::Tweens::LocalRotate(item.GetTransform(), Vec3(0.f), stackDropDuration).SetEase(stackDropEase);
    const Engine::Ref<Engine::SceneObject> itemRef(item);
    Engine::Tween jump = Engine::Tweens::Jump(item.GetTransform(), targetPoint.Position(), stackDropHeight, 1,
                                              stackDropDuration)
                             .SetEase(stackDropEase)
                             .OnComplete([itemRef, destroyOnArrival] {
                                 if (!itemRef) return;
                                 Engine::Sound::Raise(Core::SoundNames::ItemDropped);
                                 // The rotation has the same duration as the jump and may not have
                                 // finished, so it is stopped before the item is destroyed or
                                 // handed on.
                                 Engine::Tweens::Kill(*itemRef);
                                 if (destroyOnArrival)
                                     itemRef->GetScene().Destroy(*itemRef);
                                 else
                                     Core::EventBus::OnItemLanded.Invoke(*itemRef);
                             });
    // Nothing after this wait uses the component, and the landing callback holds only a Ref to the
    // item and the flag.
    co_await jump;
}

void PlayerStackOrderer::FixedUpdate() {
    const size_t n = _stackables.size();
    if (n < 2) return;
    // The share of the gap closed per step: sharpness 10 and a delta of 0.02 s give 0.2. The clamp
    // stops an item from overshooting the one below.
    const float t = std::clamp(Engine::Time::DeltaTime() * lerpSharpness, 0.f, 1.f);
    const Stackable* bottom = _stackables.front().Get();
    if (!bottom) return;
    const Engine::Quat bottomRotation = bottom->GetTransform().Rotation();
    // Runs bottom to top, so each item follows the position its lower neighbour has just been
    // given in this step.
    for (size_t k = 1; k < n; ++k) {
        Stackable* item = _stackables[k].Get();
        const Stackable* below = _stackables[k - 1].Get();
        // Items in a tween are left to it, otherwise the follow step would pull them off their
        // jump.
        if (!item || !below || Engine::Tweens::IsTweening(item->GetSceneObject())) continue;
        Engine::Transform& tr = item->GetTransform();
        const Vec3 p = tr.Position();
        const Vec3 b = below->GetTransform().Position();
        // Only x and z follow; the item keeps its own height.
        const Vec3 q(b.x, p.y, b.z);
        tr.SetPosition(p + (q - p) * t);
        tr.SetRotation(bottomRotation);
    }
}

} // namespace Project::Scripts::Player
