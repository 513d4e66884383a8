#pragma once
// Times each level from its start to its win in game time (a resumed level goes on from the time it was
// left at), and at the win turns that time into stars against the level's three-star time (LevelStars on
// the level's root; a level without one earns none), keeps the best, and shows them on the win panel.
#include <string>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/core/CheckpointPart.h"

namespace Project::Scripts::Progress {

class CampaignStars : public Engine::Component, public Core::CheckpointPart {
public:
    // Shown over the win panel when the won level earns stars.
    Engine::Ref<Engine::SceneObject> winStars;
    Engine::Ref<Engine::Text> starsText;
    Engine::Ref<Engine::Text> detailText;

    double PlayedSeconds() const { return _played; }
    // Stars of the last win (0 before one, or for a level without a three-star time).
    int LastStars() const { return _lastStars; }

    // Names of the campaign's levels in authored order, and the stars owned over them.
    static std::vector<std::string> LevelNames();
    static int TotalStars();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::string CheckpointKey() const override { return "progress/levelTime"; }
    nlohmann::json SaveCheckpoint() const override;
    bool LoadCheckpoint(const nlohmann::json& state, std::string& error) override;
    bool RidesAlong() const override { return true; }

    static void Reflect(Engine::Fields<CampaignStars>& f) {
        f.Field("winStars", &CampaignStars::winStars);
        f.Field("starsText", &CampaignStars::starsText);
        f.Field("detailText", &CampaignStars::detailText);
    }

private:
    void OnLevelReset();
    void OnLevelWin();

    double _played = 0.0;
    bool _playing = false;
    int _lastStars = 0;
};

} // namespace Project::Scripts::Progress
