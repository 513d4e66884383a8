#pragma once
// A hired helper of one hall. It walks on the navigation mesh among the customers and carries a small
// stack of its own (a PlayerStackOrderer, so items fly, sway and drop as on the character). A projector
// helper fetches film rolls from the film-roll area and loads its hall's projector; a food helper fetches
// the popcorn and cola its hall's open orders still lack and serves the rows. It uses the areas' own
// hand-over and drop steps, only while the character is not standing in that area, never touches money,
// and stands idle when there is nothing to do. It lives in its level and goes with it.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/data/FieldRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/elements/StackType.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerStackOrderer.h"

namespace Project::Scripts::Areas {
class Area;
class Cinema;
class CollectArea;
class DropArea;
} // namespace Project::Scripts::Areas

namespace Project::Scripts::Staff {

enum class HelperJob { Projector = 0, Food = 1 };

class Helper : public Engine::Component {
public:
    HelperJob job = HelperJob::Food;
    // The hall it works for.
    Engine::Ref<Areas::Cinema> cinema;
    Engine::Ref<Engine::NavAgent> pathAgent;
    Engine::Ref<Player::PlayerStackOrderer> stack;
    Engine::Ref<Player::PlayerAnimator> helperAnimator;
    // Pause between two looks for work while idle.
    float idleLookInterval = 0.3f;

    // What it is doing now: "idle", "fetch Popcorn", "serve Row1", ...
    const char* Activity() const { return _activity; }
    bool IsIdle() const { return _idle; }

    void Start() override;
    void Update() override;

    static void Reflect(Engine::Fields<Helper>& f);

private:
    Engine::Routine WorkRoutine();
    Engine::Routine WalkToRoutine(Engine::Ref<Areas::Area> area);
    Engine::Routine FetchRoutine(Engine::Ref<Areas::CollectArea> area, Elements::StackType kind,
                                 int32_t wanted);
    Engine::Routine DeliverRoutine(Engine::Ref<Areas::DropArea> area);

    // How many of `kind` the hall still waits for beyond what is already on its way.
    int32_t Needed(Elements::StackType kind) const;
    int32_t Carried(Elements::StackType kind) const;
    // The open drop area nearest to the helper that takes something it carries, or null.
    Areas::DropArea* DeliveryTarget() const;
    Areas::CollectArea* SupplyOf(Elements::StackType kind) const;
    bool IsAt(const Areas::Area& area) const;

    const char* _activity = "idle";
    bool _idle = true;
};

} // namespace Project::Scripts::Staff

namespace Engine {
template <> struct EnumNames<Project::Scripts::Staff::HelperJob> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, Project::Scripts::Staff::HelperJob> names[] = {
        {"Projector", Project::Scripts::Staff::HelperJob::Projector},
        {"Food", Project::Scripts::Staff::HelperJob::Food}};
};
} // namespace Engine
