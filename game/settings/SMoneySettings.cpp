/*
 * Registers the private money tuning fields with the engine's field registry, each under a text
 * key and in headed groups that separate the flight to the display, payments, the pick-up hop and
 * destruction.
 */
#include "game/settings/SMoneySettings.h"

namespace Project::Scripts::GameSettings {

// As a static member this can name the private fields. The class has no setters and its defaults
// are zero or Unset, so a new field must be listed here as well: without its entry moneyValue, for
// example, would stay 0.
void SMoneySettings::Reflect(Engine::Fields<SMoneySettings>& f) {
    f.Field("uiMoveDuration", &SMoneySettings::uiMoveDuration).Header("Collect to UI");
    f.Field("uiSpeedIncreaseFactor", &SMoneySettings::uiSpeedIncreaseFactor);
    f.Field("uiMoveEase", &SMoneySettings::uiMoveEase);
    f.Field("uiMoveDistanceTolerance", &SMoneySettings::uiMoveDistanceTolerance);
    f.Field("moneyTransferInterval", &SMoneySettings::moneyTransferInterval).Header("Transfer to zones");
    f.Field("moneyTransferSpeedFactor", &SMoneySettings::moneyTransferSpeedFactor);
    f.Field("moneySpawnOffset", &SMoneySettings::moneySpawnOffset);
    f.Field("moneyTransferDuration", &SMoneySettings::moneyTransferDuration);
    f.Field("moneyTransferJumpPower", &SMoneySettings::moneyTransferJumpPower);
    f.Field("moneyTransferEase", &SMoneySettings::moneyTransferEase);
    f.Field("moneyCollectJumpPower", &SMoneySettings::moneyCollectJumpPower).Header("Collect hop");
    f.Field("moneyCollectDuration", &SMoneySettings::moneyCollectDuration);
    f.Field("moneyCollectCircleRadius", &SMoneySettings::moneyCollectCircleRadius);
    f.Field("moneyCollectEase", &SMoneySettings::moneyCollectEase);
    f.Field("moneyDestroyDuration", &SMoneySettings::moneyDestroyDuration).Header("Destroy");
    f.Field("moneyDestroyEase", &SMoneySettings::moneyDestroyEase);
    f.Field("moneyValue", &SMoneySettings::moneyValue);
}

} // namespace Project::Scripts::GameSettings
