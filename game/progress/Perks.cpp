/*
 * Keeps the number of bought steps per perk in storage and derives the rest from it: the next
 * price, the stars spent and the stars left. Buy only raises that number, and OnLevelReset has
 * Apply add the effects to the current level's components. A perk bought in the middle of a level
 * therefore takes effect at the next reset.
 */
#include "game/progress/Perks.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavAgent.h"
#include "engine/storage/Storage.h"
#include "game/core/EventBus.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/progress/CampaignStars.h"
#include "game/staff/Helper.h"

namespace Project::Scripts::Progress {

using Core::EventBus;

// An unknown index has 0 steps, which makes NextPrice return -1 and CanBuy refuse, so callers may
// pass -1.
int32_t Perks::MaxSteps(int perk) const {
    return perk >= 0 && perk < Count() ? static_cast<int32_t>(perks[static_cast<size_t>(perk)].prices.size())
                                       : 0;
}

int32_t Perks::Steps(int perk) const {
    if (perk < 0 || perk >= Count()) return 0;
    const int32_t stored = Engine::Storage::GetInt(KeyPrefix + perks[static_cast<size_t>(perk)].name, 0);
    // The clamp keeps the result usable as a bound for the price list: a stored 5 with only 3
    // prices counts as 3.
    return std::clamp(stored, 0, MaxSteps(perk));
}

// The number of steps bought is the index of the next price: with prices 1, 2, 4 and one step
// bought the next costs 2, and after three steps the answer is -1.
int32_t Perks::NextPrice(int perk) const {
    const int32_t step = Steps(perk);
    return step < MaxSteps(perk) ? perks[static_cast<size_t>(perk)].prices[static_cast<size_t>(step)] : -1;
}

// Two steps bought from prices 1, 2, 4 make 3 stars spent. The sum uses the current prices, so
// changing a list also changes what earlier steps cost.
int32_t Perks::SpentStars() const {
    int32_t spent = 0;
    for (int i = 0; i < Count(); ++i)
        for (int32_t s = 0; s < Steps(i); ++s)
            spent += std::max(0, perks[static_cast<size_t>(i)].prices[static_cast<size_t>(s)]);
    return spent;
}

// Held at 0 for when the bought steps add up to more than the stars now owned.
int32_t Perks::AvailableStars() const {
    return std::max(0, CampaignStars::TotalStars() - SpentStars());
}

bool Perks::CanBuy(int perk) const {
    const int32_t price = NextPrice(perk);
    return price >= 0 && AvailableStars() >= price;
}

bool Perks::Buy(int perk) {
    if (!CanBuy(perk)) return false;
    // No stars are deducted here: the higher step count raises SpentStars by the price just paid.
    Engine::Storage::SetInt(KeyPrefix + perks[static_cast<size_t>(perk)].name, Steps(perk) + 1);
    return true;
}

int Perks::NextPerk() const {
    int best = -1;
    for (int i = 0; i < Count(); ++i) {
        const int32_t price = NextPrice(i);
        // The strict comparison gives ties to the earlier perk: prices 3, 2, 2 pick index 1.
        if (price >= 0 && (best < 0 || price < NextPrice(best))) best = i;
    }
    return best;
}

// Speed effects are fractions: 0.1 per step over three steps reads "+30%".
std::string Perks::EffectText(int perk) const {
    if (perk < 0 || perk >= Count()) return {};
    const Perk& p = perks[static_cast<size_t>(perk)];
    const float total = p.effect * static_cast<float>(Steps(perk));
    const std::string whole = std::to_string(std::lround(total));
    const std::string percent = std::to_string(std::lround(total * 100.f)) + "%";
    switch (p.kind) {
    case PerkKind::StartMoney:
        return "+$" + whole + " at start";
    case PerkKind::Carry:
        return "+" + whole + " carried";
    case PerkKind::WalkSpeed:
        return "+" + percent + " walking";
    default:
        return "+" + percent + " helpers";
    }
}

void Perks::OnEnable() {
    EventBus::OnLevelReset.Add(this, &Perks::OnLevelReset);
}

void Perks::OnDisable() {
    EventBus::OnLevelReset.Remove(this, &Perks::OnLevelReset);
}

void Perks::OnLevelReset() {
    if (Engine::SceneObject* level = Managers::LevelManager::Instance().GetCurrentLevelObject())
        Apply(*level);
}

void Perks::Apply(Engine::SceneObject& level) const {
    float money = 0.f, carry = 0.f, walk = 0.f, helpers = 0.f;
    for (int i = 0; i < Count(); ++i) {
        const Perk& p = perks[static_cast<size_t>(i)];
        const float added = p.effect * static_cast<float>(Steps(i));
        switch (p.kind) {
        case PerkKind::StartMoney:
            money += added;
            break;
        case PerkKind::Carry:
            carry += added;
            break;
        case PerkKind::WalkSpeed:
            walk += added;
            break;
        case PerkKind::HelperSpeed:
            helpers += added;
            break;
        }
    }
    // The level's components have not started yet: what they start with already holds the perks, and an
    // upgrade pad takes these values as its base.
    for (auto* wallet : level.GetComponentsInChildren<Player::PlayerMoney>(true))
        wallet->startMoney += static_cast<int32_t>(std::lround(money));
    // Only stacks tagged "Player" get the higher limit; others in the level keep theirs.
    for (auto* stack : level.GetComponentsInChildren<Player::PlayerStackOrderer>(true))
        if (stack->GetSceneObject().CompareTag("Player"))
            stack->stackLimit += static_cast<int32_t>(std::lround(carry));
    for (auto* mover : level.GetComponentsInChildren<Player::PlayerMover>(true))
        mover->moveSpeed *= 1.f + walk;
    for (auto* helper : level.GetComponentsInChildren<Staff::Helper>(true))
        if (helper->pathAgent) helper->pathAgent->speed *= 1.f + helpers;
}

} // namespace Project::Scripts::Progress
