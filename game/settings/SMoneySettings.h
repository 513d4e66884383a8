#pragma once
// Every money tuning value of the game in one authored asset (assets/settings/SMoneySettings.json). Read-only
// at run time: the fields are private and only the loader writes them; the game reads the properties.
#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/tween/Ease.h"
#include "game/core/SettingsAssetSingleton.h"

namespace Project::Scripts::GameSettings {

class SMoneySettings : public Utils::SettingsAssetSingleton<SMoneySettings> {
public:
    // Pick-up flight to the money display.
    float UIMoveDuration() const { return uiMoveDuration; }
    float UISpeedIncreaseFactor() const { return uiSpeedIncreaseFactor; }
    Engine::Ease UIMoveEase() const { return uiMoveEase; }
    float UIMoveDistanceTolerance() const { return uiMoveDistanceTolerance; }
    // Payment into unlock zones.
    float MoneyTransferInterval() const { return moneyTransferInterval; }
    float MoneyTransferSpeedFactor() const { return moneyTransferSpeedFactor; }
    Engine::Vec3 MoneySpawnOffset() const { return moneySpawnOffset; }
    float MoneyTransferDuration() const { return moneyTransferDuration; }
    float MoneyTransferJumpPower() const { return moneyTransferJumpPower; }
    Engine::Ease MoneyTransferEase() const { return moneyTransferEase; }
    // Pick-up hop.
    float MoneyCollectJumpPower() const { return moneyCollectJumpPower; }
    float MoneyCollectDuration() const { return moneyCollectDuration; }
    float MoneyCollectCircleRadius() const { return moneyCollectCircleRadius; }
    Engine::Ease MoneyCollectEase() const { return moneyCollectEase; }
    // Shrink of a landed paid piece.
    float MoneyDestroyDuration() const { return moneyDestroyDuration; }
    Engine::Ease MoneyDestroyEase() const { return moneyDestroyEase; }
    // Worth of one piece.
    int32_t MoneyValue() const { return moneyValue; }

    static void Reflect(Engine::Fields<SMoneySettings>& f);

private:
    float uiMoveDuration = 0.f;
    float uiSpeedIncreaseFactor = 0.f;
    Engine::Ease uiMoveEase = Engine::Ease::Unset;
    float uiMoveDistanceTolerance = 0.f;
    float moneyTransferInterval = 0.f;
    float moneyTransferSpeedFactor = 0.f;
    Engine::Vec3 moneySpawnOffset{0.f};
    float moneyTransferDuration = 0.f;
    float moneyTransferJumpPower = 0.f;
    Engine::Ease moneyTransferEase = Engine::Ease::Unset;
    float moneyCollectJumpPower = 0.f;
    float moneyCollectDuration = 0.f;
    float moneyCollectCircleRadius = 0.f;
    Engine::Ease moneyCollectEase = Engine::Ease::Unset;
    float moneyDestroyDuration = 0.f;
    Engine::Ease moneyDestroyEase = Engine::Ease::Unset;
    int32_t moneyValue = 0;
};

} // namespace Project::Scripts::GameSettings
