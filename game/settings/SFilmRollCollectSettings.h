#pragma once
// Timings and eases of the film-roll delivery (assets/settings/SFilmRollCollectSettings.json). Not a
// singleton: the area and the truck reference the asset directly.
#include "engine/data/FieldRegistry.h"
#include "engine/data/SettingsAsset.h"
#include "engine/tween/Ease.h"

namespace Project::Scripts::GameSettings {

class SFilmRollCollectSettings : public Engine::SettingsAsset {
public:
    // A roll's flight from the truck into its slot.
    float FilmRollJumpPower() const { return filmRollJumpPower; }
    void SetFilmRollJumpPower(float v) { filmRollJumpPower = v; }
    float FilmRollMoveDuration() const { return filmRollMoveDuration; }
    void SetFilmRollMoveDuration(float v) { filmRollMoveDuration = v; }
    Engine::Ease FilmRollMoveEase() const { return filmRollMoveEase; }
    void SetFilmRollMoveEase(Engine::Ease v) { filmRollMoveEase = v; }
    // Wait before every trip, and again at the area after unloading.
    float FilmRollTruckWaitDuration() const { return filmRollTruckWaitDuration; }
    void SetFilmRollTruckWaitDuration(float v) { filmRollTruckWaitDuration = v; }
    // Pause after each roll thrown from the truck.
    float FilmRollTruckGenerateInterval() const { return filmRollTruckGenerateInterval; }
    void SetFilmRollTruckGenerateInterval(float v) { filmRollTruckGenerateInterval = v; }
    // The drive to the area, and the drive away.
    float FilmRollTruckMoveDuration() const { return filmRollTruckMoveDuration; }
    void SetFilmRollTruckMoveDuration(float v) { filmRollTruckMoveDuration = v; }
    Engine::Ease FilmRollTruckComeEase() const { return filmRollTruckComeEase; }
    void SetFilmRollTruckComeEase(Engine::Ease v) { filmRollTruckComeEase = v; }
    Engine::Ease FilmRollTruckLeaveEase() const { return filmRollTruckLeaveEase; }
    void SetFilmRollTruckLeaveEase(Engine::Ease v) { filmRollTruckLeaveEase = v; }

    static void Reflect(Engine::Fields<SFilmRollCollectSettings>& f);

private:
    float filmRollJumpPower = 1.f;
    float filmRollMoveDuration = 0.4f;
    Engine::Ease filmRollMoveEase = Engine::Ease::OutQuad;
    float filmRollTruckWaitDuration = 1.f;
    float filmRollTruckGenerateInterval = 0.3f;
    float filmRollTruckMoveDuration = 2.f;
    Engine::Ease filmRollTruckComeEase = Engine::Ease::OutQuad;
    Engine::Ease filmRollTruckLeaveEase = Engine::Ease::InQuad;
};

} // namespace Project::Scripts::GameSettings
