/*
 * Delivers film rolls through one routine guarded by a busy flag; it ends at once while a trip is
 * under way or all slots are full. Each roll made during a trip goes to the slot search, which
 * parents it to an empty slot before its flight begins. That parenting, not the landing, is what
 * makes the slot taken for the next roll.
 */
#include "game/areas/FilmRollCollectArea.h"

#include "engine/core/Log.h"
#include "engine/data/Templates.h"
#include "engine/tween/Tween.h"
#include "game/core/Helpers.h"

namespace Project::Scripts::Areas {

using Utils::Helpers;

Engine::Routine FilmRollCollectArea::OnCollectAreaUpdate() {
    if (_isTruckBusy || FullAreaCount() == SlotCount()) co_return;
    if (!filmRollCollectSettings || !filmRollTruck || !filmRollTemplate) {
        Engine::Log::Error("FilmRollCollectArea '" + GetSceneObject().Name() +
                           "' needs filmRollCollectSettings, filmRollTruck and filmRollTemplate");
        co_return;
    }
    const GameSettings::SFilmRollCollectSettings& settings = *filmRollCollectSettings;
    _isTruckBusy = true;
    co_await Helpers::GetWait(settings.FilmRollTruckWaitDuration());
    co_await filmRollTruck->GoToAreaRoutine();

    // The trip's size is fixed at arrival, even if the character takes rolls while they are thrown.
    for (int32_t i = FullAreaCount(); i < SlotCount(); ++i) {
        // Tested again on each pass, since either object may have gone during the wait. With 6
        // slots and 2 of them full at arrival, the loop throws 4 rolls.
        if (!filmRollTruck || !filmRollTemplate) break;
        Engine::SceneObject& roll =
            Engine::Instantiate(filmRollTemplate->GetSceneObject(), filmRollTruck->FilmRollGeneratePosition(),
                                Engine::Math::Identity(), &GetSceneObject());
        AddCollectObjectWithEase(roll);
        co_await Helpers::GetWait(settings.FilmRollTruckGenerateInterval());
    }

    if (filmRollTruck) co_await filmRollTruck->WaitAtAreaRoutine();
    if (filmRollTruck) co_await filmRollTruck->LeaveAreaRoutine();
    _isTruckBusy = false;
    // The flag must be cleared first, or the new routine would return at its opening test.
    StartRoutine(OnCollectAreaUpdate());
}

void FilmRollCollectArea::AddCollectObjectWithEase(Engine::SceneObject& collectObject) {
    Engine::SceneObject* slot = nullptr;
    for (const auto& point : collectObjectPositions)
        if (point && point->GetTransform().ChildCount() == 0) {
            slot = point.Get();
            break;
        }
    if (!slot) {
        GetScene().Destroy(collectObject);
        return;
    }
    // Ends tweens still running on the roll, so they don't compete with the jump to the slot's
    // origin.
    Engine::Tweens::Kill(collectObject);
    collectObject.GetTransform().SetParent(&slot->GetTransform(), true);
    const GameSettings::SFilmRollCollectSettings& settings = *filmRollCollectSettings;
    Engine::Tweens::LocalJump(collectObject.GetTransform(), Engine::Vec3(0.f), settings.FilmRollJumpPower(),
                              1, settings.FilmRollMoveDuration())
        .SetEase(settings.FilmRollMoveEase());
}

} // namespace Project::Scripts::Areas
