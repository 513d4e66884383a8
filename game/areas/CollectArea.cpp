/*
 * Runs the cycle between production and hand-over: a production routine fills slots, the trigger
 * loop moves ready items onto the character's stack, and each hand-over schedules production
 * again. The two sides share no queue; both read the slots' child counts to learn what is there.
 * Growth also chains itself, starting the next run after each finished item until the slots are
 * full.
 */
#include "game/areas/CollectArea.h"

#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/data/Templates.h"
#include "engine/tween/Tween.h"
#include "game/core/GameSoundNames.h"
#include "game/core/Helpers.h"

namespace Project::Scripts::Areas {

using Utils::Helpers;

void CollectArea::Start() {
    StartRoutine(OnCollectAreaUpdate());
}

// An unset slot counts as empty, and so does one with more than one child. The index is not
// range-checked.
bool CollectArea::SlotFilled(int32_t index) const {
    const Engine::SceneObject* slot = collectObjectPositions[static_cast<size_t>(index)].Get();
    return slot && slot->GetTransform().ChildCount() == 1;
}

int32_t CollectArea::FullAreaCount() const {
    int32_t count = 0;
    for (int32_t i = 0; i < SlotCount(); ++i)
        if (SlotFilled(i)) ++count;
    return count;
}

// Only the highest filled slot is considered: with slots 0 to 2 filled and the item in 2 still
// growing, the result is -1 although 0 and 1 are ready.
int32_t CollectArea::GetLastObjectIndex() const {
    for (int32_t i = SlotCount() - 1; i >= 0; --i) {
        if (!SlotFilled(i)) continue;
        const Engine::SceneObject& item =
            collectObjectPositions[static_cast<size_t>(i)]->GetTransform().GetChild(0).Object();
        return Engine::Tweens::IsTweening(item) ? -1 : i;
    }
    return -1;
}

Engine::Routine CollectArea::HandleTriggerEnter() {
    co_await Engine::NextFrame{};
    while (true) {
        Player::PlayerStackOrderer* stack = PlayerStackOrdererInstance();
        // The limit is a ceiling: a stack that got past it (two areas in one frame) takes no more either.
        if (!stack || stack->GetStackCount() >= stack->stackLimit) co_return;
        if (FullAreaCount() > 0 && HandOver(*stack)) co_await Helpers::GetWait(stack->stackCollectInterval);
        co_await Engine::NextFrame{};
    }
}

bool CollectArea::HandOver(Player::PlayerStackOrderer& stack) {
    const int32_t i = GetLastObjectIndex();
    if (i == -1) return false;
    Engine::SceneObject& item = collectObjectPositions[static_cast<size_t>(i)]->GetTransform().GetChild(0).Object();
    stack.ProcessNewStack(item);
    // Production restarts after the collect interval even if the character leaves meanwhile; otherwise a
    // machine emptied by a departing character would never produce again.
    StartRoutine(RestartProductionRoutine(stack.stackCollectInterval));
    return true;
}

Engine::Routine CollectArea::RestartProductionRoutine(float delay) {
    co_await Helpers::GetWait(delay);
    StartRoutine(OnCollectAreaUpdate());
}

Engine::Routine CollectArea::GrowItemRoutine(const Elements::Stackable* itemTemplate, float interval,
                                             float duration, Engine::Ease ease, bool& isGenerating) {
    // Hand-overs can start overlapping runs; the flag, held by the derived area, lets just one of
    // them grow an item.
    if (FullAreaCount() == SlotCount() || isGenerating) co_return;
    if (!itemTemplate) {
        Engine::Log::Error("Collect area '" + GetSceneObject().Name() + "' has no item template to produce");
        co_return;
    }
    isGenerating = true;
    co_await Helpers::GetWait(interval);
    // Counted after the wait, since hand-overs may have freed slots meanwhile. The count serves as
    // the index of the lowest free slot because filled slots are contiguous from 0: two filled
    // gives slot 2.
    const int32_t k = FullAreaCount();
    Engine::SceneObject* slot =
        k < SlotCount() ? collectObjectPositions[static_cast<size_t>(k)].Get() : nullptr;
    if (!slot) {
        isGenerating = false;
        co_return;
    }
    Engine::SceneObject& item = Engine::Instantiate(
        itemTemplate->GetSceneObject(), slot->GetTransform().Position(), Engine::Math::Identity(), slot);
    item.GetTransform().SetLocalScale(Engine::Vec3(0.f));
    item.GetTransform().SetLocalRotation(Engine::Math::Identity());
    Engine::Tween grow =
        Engine::Tweens::Scale(item.GetTransform(), Engine::Vec3(1.f), duration).SetEase(ease);
    co_await grow;
    Engine::Sound::Raise(Core::SoundNames::MachineFinished);
    // Cleared before the next run starts, which would otherwise end at the guard above.
    isGenerating = false;
    StartRoutine(OnCollectAreaUpdate());
}

} // namespace Project::Scripts::Areas
