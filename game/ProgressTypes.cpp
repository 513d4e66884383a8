/*
 * Enters the stars, perks, campaign map and away earnings in the field registry, the engine's
 * types first and once per process. RegisterGameTypes carries the same six names, so a type added
 * here has to be added there for the full game.
 */
#include "game/ProgressTypes.h"

#include "engine/EngineTypes.h"
#include "engine/data/FieldRegistry.h"
#include "game/progress/AwayEarnings.h"
#include "game/progress/CampaignMap.h"
#include "game/progress/CampaignStars.h"
#include "game/progress/PerkButton.h"
#include "game/progress/Perks.h"
#include "game/progress/Stars.h"

namespace Project {

void RegisterProgressTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::RegisterEngineTypes();
    using namespace Scripts::Progress;
    Engine::Registry::Register<LevelStars>("LevelStars");
    Engine::Registry::Register<CampaignStars>("CampaignStars");
    Engine::Registry::Register<Perks>("Perks");
    Engine::Registry::Register<PerkButton>("PerkButton");
    Engine::Registry::Register<CampaignMap>("CampaignMap");
    Engine::Registry::Register<AwayEarnings>("AwayEarnings");
}

} // namespace Project
