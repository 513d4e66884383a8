#pragma once
// Lasting perks bought with stars. Each perk has a few steps at rising star prices; the steps bought are
// kept in the key-value store under "Perk.<name>" and hold for every level created from then on (a new
// level, a replay or the level a restart resumes): at each level reset they are laid on the fresh level's
// character, wallet and helpers before those start. The stars to spend are the stars owned over the
// campaign less the prices of the steps bought.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Progress {

enum class PerkKind : int32_t { StartMoney = 0, Carry = 1, WalkSpeed = 2, HelperSpeed = 3 };

} // namespace Project::Scripts::Progress

template <> struct Engine::EnumNames<Project::Scripts::Progress::PerkKind> {
    using P = Project::Scripts::Progress::PerkKind;
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, P> names[] = {{"StartMoney", P::StartMoney},
                                                          {"Carry", P::Carry},
                                                          {"WalkSpeed", P::WalkSpeed},
                                                          {"HelperSpeed", P::HelperSpeed}};
};

namespace Project::Scripts::Progress {

struct Perk {
    // Names the perk's entry in the store.
    std::string name;
    std::string label;
    PerkKind kind = PerkKind::StartMoney;
    // Stars for each step in order; the number of entries is the number of steps.
    std::vector<int32_t> prices;
    // Per step: money for the start money, stack places for the carry, a fraction of the base speed for
    // the walking and the helpers' speed.
    float effect = 0.f;

    static void Reflect(Engine::Fields<Perk>& f) {
        f.Field("name", &Perk::name);
        f.Field("label", &Perk::label);
        f.Field("kind", &Perk::kind);
        f.Field("prices", &Perk::prices);
        f.Field("effect", &Perk::effect);
    }
};

class Perks : public Engine::Component {
public:
    static constexpr const char* KeyPrefix = "Perk.";

    std::vector<Perk> perks;

    int Count() const { return static_cast<int>(perks.size()); }
    // Steps bought (the stored count, kept within 0 and the number of steps).
    int32_t Steps(int perk) const;
    int32_t MaxSteps(int perk) const;
    // Stars for the next step, or -1 when all are bought (or there is no such perk).
    int32_t NextPrice(int perk) const;
    int32_t SpentStars() const;
    // The stars owned less those spent, never below 0.
    int32_t AvailableStars() const;
    bool CanBuy(int perk) const;
    // Stores one more step when the stars cover it; false (nothing changes) otherwise.
    bool Buy(int perk);
    // The perk whose next step is cheapest (the first of a tie), or -1 when every step is bought.
    int NextPerk() const;
    // What a perk's bought steps add, as a player reads it: "+2 carry", "+10% walking speed", ...
    std::string EffectText(int perk) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<Perks>& f) { f.Field("perks", &Perks::perks); }

private:
    void OnLevelReset();
    // Lays the bought steps on a freshly created level.
    void Apply(Engine::SceneObject& level) const;
};

} // namespace Project::Scripts::Progress
