/*
 * Splits a truck's visit into three routines: drive to the stop and raise the arrival sound, wait
 * there, and drive away. Each one checks the set-up first and ends at once when something is
 * missing, so a caller that awaits them in turn gets through without a move or a wait. Both drives
 * share one tween and take the same duration, differing only in end point and ease.
 */
#include "game/elements/FilmRollTruck.h"

#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/GameSoundNames.h"
#include "game/core/Helpers.h"

namespace Project::Scripts::Elements {

using Utils::Helpers;

Engine::Vec3 FilmRollTruck::FilmRollGeneratePosition() const {
    return filmRollGeneratePoint ? filmRollGeneratePoint->GetTransform().Position()
                                 : GetTransform().Position();
}

bool FilmRollTruck::CheckSetUp() {
    if (truckTargetPoint && truckLeavePoint && filmRollCollectSettings) return true;
    // Each of the three routines checks, so without this flag a single visit would log the same
    // error three times.
    if (!_reported) {
        _reported = true;
        Engine::Log::Error("FilmRollTruck on '" + GetSceneObject().Name() +
                           "' needs truckTargetPoint, truckLeavePoint and filmRollCollectSettings");
    }
    return false;
}

// Reads the settings without a test of its own, so callers pass CheckSetUp first.
Engine::Routine FilmRollTruck::DriveRoutine(Engine::Vec3 to, Engine::Ease ease) {
    Engine::Tween drive =
        Engine::Tweens::Move(GetTransform(), to, filmRollCollectSettings->FilmRollTruckMoveDuration())
            .SetEase(ease);
    co_await drive;
}

Engine::Routine FilmRollTruck::GoToAreaRoutine() {
    if (!CheckSetUp()) co_return;
    co_await DriveRoutine(truckTargetPoint->GetTransform().Position(),
                          filmRollCollectSettings->FilmRollTruckComeEase());
    // Raised only once the drive is over, so the sound marks the stop and not the approach.
    Engine::Sound::Raise(Core::SoundNames::TruckArrived);
}

Engine::Routine FilmRollTruck::WaitAtAreaRoutine() {
    if (!CheckSetUp()) co_return;
    co_await Helpers::GetWait(filmRollCollectSettings->FilmRollTruckWaitDuration());
}

Engine::Routine FilmRollTruck::LeaveAreaRoutine() {
    if (!CheckSetUp()) co_return;
    co_await DriveRoutine(truckLeavePoint->GetTransform().Position(),
                          filmRollCollectSettings->FilmRollTruckLeaveEase());
}

} // namespace Project::Scripts::Elements
