/*
 * Registers the private delivery timings and eases with the engine's field registry, each under a
 * text key and in two headed groups.
 */
#include "game/settings/SFilmRollCollectSettings.h"

namespace Project::Scripts::GameSettings {

// The keys are plain strings, so renaming a member doesn't rename its key. A field not listed here
// is unknown to the registry and keeps its in-class default unless a setter changes it.
void SFilmRollCollectSettings::Reflect(Engine::Fields<SFilmRollCollectSettings>& f) {
    f.Field("filmRollJumpPower", &SFilmRollCollectSettings::filmRollJumpPower).Header("Film roll");
    f.Field("filmRollMoveDuration", &SFilmRollCollectSettings::filmRollMoveDuration);
    f.Field("filmRollMoveEase", &SFilmRollCollectSettings::filmRollMoveEase);
    f.Field("filmRollTruckWaitDuration", &SFilmRollCollectSettings::filmRollTruckWaitDuration)
        .Header("Truck");
    f.Field("filmRollTruckGenerateInterval", &SFilmRollCollectSettings::filmRollTruckGenerateInterval);
    f.Field("filmRollTruckMoveDuration", &SFilmRollCollectSettings::filmRollTruckMoveDuration);
    f.Field("filmRollTruckComeEase", &SFilmRollCollectSettings::filmRollTruckComeEase);
    f.Field("filmRollTruckLeaveEase", &SFilmRollCollectSettings::filmRollTruckLeaveEase);
}

} // namespace Project::Scripts::GameSettings
