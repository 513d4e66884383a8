#pragma once
// A pad on the floor where the level's upgrades are bought. While the character stands on it the station
// shows its panel (a screen canvas of the level): one row per upgrade with its steps and the price of the
// next one. A step the wallet cannot pay is greyed and refused. Three upgrades: carry capacity (the stack
// limit), walking speed (the character's move speed) and supply speed (the food machines' growth pause and
// the truck's cycle). Steps belong to the level: a new level copy brings a fresh station, character and
// machines, so nothing bought carries over.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CheckpointPart.h"
#include "game/settings/SFilmRollCollectSettings.h"

namespace Project::Scripts::Upgrades {

enum class UpgradeKind { Capacity = 0, WalkSpeed = 1, SupplySpeed = 2 };

// One upgrade: its step prices and what a step adds, and the panel row that shows it.
struct UpgradeTrack {
    // Price of each step in order; the number of entries is the number of steps.
    std::vector<int32_t> prices;
    // Per step: stack places for the capacity, a fraction of the base speed or rate for the others.
    float effect = 0.f;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> buttonImage;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Engine::Text> stepsText;

    static void Reflect(Engine::Fields<UpgradeTrack>& f) {
        f.Field("prices", &UpgradeTrack::prices);
        f.Field("effect", &UpgradeTrack::effect);
        f.Field("button", &UpgradeTrack::button);
        f.Field("buttonImage", &UpgradeTrack::buttonImage);
        f.Field("priceText", &UpgradeTrack::priceText);
        f.Field("stepsText", &UpgradeTrack::stepsText);
    }
};

class UpgradeStation : public Engine::Component, public Core::CheckpointPart {
public:
    UpgradeTrack capacity;
    UpgradeTrack walkSpeed;
    UpgradeTrack supplySpeed;
    // The panel shown while the character stands on the pad.
    Engine::Ref<Engine::SceneObject> panel;
    Engine::Color affordableColor{0.23f, 0.70f, 0.45f, 1.f};
    Engine::Color greyedColor{0.55f, 0.55f, 0.55f, 1.f};

    int32_t Steps(UpgradeKind kind) const { return _steps[static_cast<size_t>(kind)]; }
    int32_t MaxSteps(UpgradeKind kind) const;
    // The price of the next step, or -1 when all are bought.
    int32_t NextPrice(UpgradeKind kind) const;
    // Whether the next step exists and the wallet covers it.
    bool CanBuy(UpgradeKind kind) const;
    // Pays the next step from the wallet and applies it; false (nothing changes) when it cannot.
    bool Buy(UpgradeKind kind);
    // The panel buttons' operation: 0 capacity, 1 walking speed, 2 supply speed.
    void BuyStep(int32_t kind);
    bool IsPanelShown() const { return panel && panel->ActiveSelf(); }
    const UpgradeTrack& Track(UpgradeKind kind) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    std::string CheckpointKey() const override;
    nlohmann::json SaveCheckpoint() const override;
    bool CheckCheckpoint(const nlohmann::json& state, std::string& error) const override;
    bool LoadCheckpoint(const nlohmann::json& state, std::string& error) override;
    std::string CheckpointSummary() const override;

    static void Reflect(Engine::Fields<UpgradeStation>& f);

private:
    // The steps a stored state holds, or nothing with `error` when it does not fit.
    std::optional<std::array<int32_t, 3>> StoredSteps(const nlohmann::json& state, std::string& error) const;
    UpgradeTrack& MutableTrack(UpgradeKind kind);
    // Sets the character and the supply from their base values and the steps bought.
    void Apply();
    void Capture();
    void RefreshPanel();
    Engine::SceneObject& LevelRoot() const;

    std::array<int32_t, 3> _steps{0, 0, 0};
    // Base values, taken when the station starts, so a step always scales what the level was made with.
    bool _captured = false;
    int32_t _baseStackLimit = 0;
    float _baseMoveSpeed = 0.f;
    struct Machine {
        Engine::Ref<Engine::Component> area;
        float baseInterval = 0.f;
    };
    std::vector<Machine> _machines;
    // The film-roll delivery runs on its own copy of the settings, sped up; the shared asset stays as it is.
    struct Delivery {
        Engine::Ref<Engine::Component> area;
        Engine::Ref<Engine::Component> truck;
        // The shared asset, which may go before the station does (resources dropped while a scene stands).
        Engine::Ref<GameSettings::SFilmRollCollectSettings> base;
        std::unique_ptr<GameSettings::SFilmRollCollectSettings> fast;
    };
    std::vector<Delivery> _deliveries;
};

} // namespace Project::Scripts::Upgrades
