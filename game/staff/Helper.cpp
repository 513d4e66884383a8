/*
 * Runs a staff member that carries goods from collect areas to the projector or the food rows. One
 * endless routine, begun in Start, chooses the work: it delivers what is already carried if an
 * open order wants it, otherwise fetches what is short, otherwise idles for a while. Demand and
 * load are counted afresh at every decision, so changes made by the character are noticed.
 * Walking, fetching and dropping are sub-routines awaited in turn, while Update separately feeds
 * the animator from the agent's speed and the stack count.
 */
#include "game/staff/Helper.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/areas/Cinema.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/core/Helpers.h"

namespace Project::Scripts::Staff {

using Elements::StackType;
using Utils::Helpers;

namespace {

// A counter takes orders only while its trigger is on (a seated row that has ordered).
bool IsOpen(const Areas::FoodDropArea& row) {
    // A row without a collider counts as closed.
    const auto* trigger = row.GetComponent<Engine::Collider>();
    return row.GetSceneObject().ActiveInHierarchy() && !row.IsNeedComplete() && trigger && trigger->Enabled();
}

bool IsOpen(const Areas::FilmRollDropArea& projector) {
    return projector.IsActiveAndEnabled() && !projector.IsFilmRollComplete();
}

Engine::Vec3 AreaCentre(const Areas::Area& area) {
    Engine::Vec3 lo, hi;
    // Only the ground position matters here, so height becomes 0: bounds of x 2 to 6 and z -1 to 3
    // give (4, 0, 1). Without a collider the object's own position is used, height included.
    if (const auto* trigger = area.GetComponent<Engine::Collider>()) {
        trigger->Bounds(lo, hi);
        return Engine::Vec3((lo.x + hi.x) * 0.5f, 0.f, (lo.z + hi.z) * 0.5f);
    }
    return area.GetTransform().Position();
}

// A walk that has not arrived by then is given up and the work looked at again.
constexpr float WalkTimeout = 25.f;

} // namespace

void Helper::Reflect(Engine::Fields<Helper>& f) {
    f.Field("job", &Helper::job);
    f.Field("cinema", &Helper::cinema);
    f.Field("pathAgent", &Helper::pathAgent);
    f.Field("stack", &Helper::stack);
    f.Field("helperAnimator", &Helper::helperAnimator);
    f.Field("idleLookInterval", &Helper::idleLookInterval);
}

void Helper::Start() {
    // The agent must start from where the object stands before the work routine sets its first
    // destination.
    if (pathAgent) pathAgent->Teleport(GetTransform().Position());
    StartRoutine(WorkRoutine());
}

void Helper::Update() {
    if (!helperAnimator) return;
    // Falls back to 1 so that a missing agent or a zero speed can't cause a division by zero.
    const float top = pathAgent && pathAgent->speed > 0.f ? pathAgent->speed : 1.f;
    const float v = pathAgent ? glm::length(pathAgent->Velocity()) / top : 0.f;
    // Squaring holds the value low at slow speeds: half of top speed gives 0.25. The cap covers a
    // velocity above the agent's set speed.
    helperAnimator->SetAnimationSpeed(std::min(1.f, v * v));
    helperAnimator->HandleAnimation(stack && stack->GetStackCount() > 0);
}

int32_t Helper::Carried(StackType kind) const {
    int32_t n = 0;
    if (stack)
        for (const auto& s : stack->Stackables())
            if (s && s->stackType == kind) ++n;
    return n;
}

// Adds up the demand of all open rows, so rows short of 2 and 1 popcorn give 3. Closed targets add
// nothing. Items already carried are not subtracted; callers compare with Carried.
int32_t Helper::Needed(StackType kind) const {
    if (!cinema) return 0;
    if (kind == StackType::FilmRoll) {
        const Areas::FilmRollDropArea* projector = cinema->filmRollDropArea.Get();
        return projector && IsOpen(*projector) ? projector->TempFilmRollNeed() : 0;
    }
    int32_t n = 0;
    for (const auto& ref : cinema->foodDropAreas)
        if (const Areas::FoodDropArea* row = ref.Get(); row && IsOpen(*row))
            n += kind == StackType::Popcorn ? row->TempPopcornNeeds() : row->TempColaNeeds();
    return n;
}

// Picks the nearest open target that wants something the helper actually holds, or null.
// DeliverRoutine asks again before each drop, so a changed answer also ends a delivery under way.
Areas::DropArea* Helper::DeliveryTarget() const {
    if (!cinema || !stack || stack->GetStackCount() == 0) return nullptr;
    if (job == HelperJob::Projector) {
        Areas::FilmRollDropArea* projector = cinema->filmRollDropArea.Get();
        return projector && IsOpen(*projector) && projector->TempFilmRollNeed() > 0 &&
                       Carried(StackType::FilmRoll) > 0
                   ? projector
                   : nullptr;
    }
    Areas::DropArea* best = nullptr;
    float bestDistance = 0.f;
    for (const auto& ref : cinema->foodDropAreas) {
        Areas::FoodDropArea* row = ref.Get();
        if (!row || !IsOpen(*row)) continue;
        const bool wants = (row->TempPopcornNeeds() > 0 && Carried(StackType::Popcorn) > 0) ||
                           (row->TempColaNeeds() > 0 && Carried(StackType::Cola) > 0);
        if (!wants) continue;
        const float d = glm::distance(AreaCentre(*row), GetTransform().Position());
        // The first match is taken whatever its distance, since bestDistance means nothing until
        // then. On a tie the earlier row stays.
        if (!best || d < bestDistance) {
            best = row;
            bestDistance = d;
        }
    }
    return best;
}

Areas::CollectArea* Helper::SupplyOf(StackType kind) const {
    // The supply of the helper's own level.
    const Engine::SceneObject* level = &GetSceneObject();
    // Climbs to the topmost ancestor, so the search covers just the hierarchy this helper belongs
    // to.
    while (level->Parent())
        level = level->Parent();
    auto first = [&](auto list) -> Areas::CollectArea* {
        for (auto* area : list)
            if (area->IsActiveAndEnabled()) return area;
        return nullptr;
    };
    switch (kind) {
    case StackType::Popcorn:
        return first(level->GetComponentsInChildren<Areas::PopcornCollectArea>());
    case StackType::Cola:
        return first(level->GetComponentsInChildren<Areas::ColaCollectArea>());
    default:
        return first(level->GetComponentsInChildren<Areas::FilmRollCollectArea>());
    }
}

// The position must lie more than 0.15 inside each side edge; height is ignored. For x bounds 0 to
// 2 that means strictly between 0.15 and 1.85. A trigger 0.3 wide or less can never pass.
bool Helper::IsAt(const Areas::Area& area) const {
    const auto* trigger = area.GetComponent<Engine::Collider>();
    if (!trigger) return false;
    Engine::Vec3 lo, hi;
    trigger->Bounds(lo, hi);
    const Engine::Vec3 p = GetTransform().Position();
    constexpr float Margin = 0.15f;
    return p.x > lo.x + Margin && p.x < hi.x - Margin && p.z > lo.z + Margin && p.z < hi.z - Margin;
}

Engine::Routine Helper::WorkRoutine() {
    while (true) {
        if (Areas::DropArea* target = DeliveryTarget()) {
            _idle = false;
            _activity = job == HelperJob::Projector ? "load the projector" : "serve a row";
            // The walk spans many frames and the area may be destroyed meanwhile, so a reference
            // that can be tested afterwards is kept instead of the raw pointer.
            const Engine::Ref<Areas::DropArea> ref(target);
            co_await WalkToRoutine(Engine::Ref<Areas::Area>(target));
            if (ref) co_await DeliverRoutine(ref);
            continue;
        }
        bool fetching = false;
        const int32_t room = stack ? stack->stackLimit - stack->GetStackCount() : 0;
        const StackType kinds[] = {StackType::FilmRoll, StackType::Popcorn, StackType::Cola};
        for (StackType kind : kinds) {
            // A projector helper passes only FilmRoll; the other jobs pass only Popcorn and Cola,
            // with Popcorn tried first.
            if ((job == HelperJob::Projector) != (kind == StackType::FilmRoll)) continue;
            // With a limit of 10, 8 items held, 1 of them popcorn, and 4 popcorn needed, this is
            // min(2, 3) = 2. Zero or less means a full stack or enough carried, and no supply is
            // looked up.
            const int32_t wanted = std::min(room, Needed(kind) - Carried(kind));
            Areas::CollectArea* supply = wanted > 0 ? SupplyOf(kind) : nullptr;
            if (!supply) continue;
            _idle = false;
            _activity = kind == StackType::FilmRoll  ? "fetch FilmRoll"
                        : kind == StackType::Popcorn ? "fetch Popcorn"
                                                     : "fetch Cola";
            const Engine::Ref<Areas::CollectArea> ref(supply);
            co_await WalkToRoutine(Engine::Ref<Areas::Area>(supply));
            if (ref) co_await FetchRoutine(ref, kind, wanted);
            fetching = true;
            // One kind per trip: the outer loop then tries to deliver before fetching anything
            // else.
            break;
        }
        if (fetching) continue;
        _idle = true;
        _activity = "idle";
        if (pathAgent) pathAgent->SetDestination(GetTransform().Position());
        co_await Helpers::GetWait(idleLookInterval);
    }
}

// Ends on entering the trigger, on the agent's arrival, on the timeout or when the area is gone,
// without telling the caller which.
Engine::Routine Helper::WalkToRoutine(Engine::Ref<Areas::Area> area) {
    if (!area || !pathAgent) co_return;
    const Engine::Vec3 to = AreaCentre(*area);
    pathAgent->SetDestination(to);
    float walked = 0.f;
    co_await Engine::NextFrame{};
    while (area && !IsAt(*area) && !pathAgent->ReachedDestination() && walked < WalkTimeout) {
        walked += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    // Stops the agent where it stands; otherwise it would go on towards the centre after entering
    // the trigger.
    pathAgent->SetDestination(GetTransform().Position());
}

// Demand is read again before each item, so the fetch stops early when the character has served
// the order meanwhile, even if fewer than `wanted` were taken.
Engine::Routine Helper::FetchRoutine(Engine::Ref<Areas::CollectArea> area, StackType kind, int32_t wanted) {
    int32_t taken = 0;
    float waited = 0.f;
    while (area && stack && taken < wanted && stack->GetStackCount() < stack->stackLimit &&
           Needed(kind) > Carried(kind) && waited < WalkTimeout) {
        // The character's hand-over comes first: nothing is taken while it stands in the area.
        if (!area->IsPlayerIn() && area->HandOver(*stack)) {
            ++taken;
            co_await Helpers::GetWait(stack->stackCollectInterval);
            continue;
        }
        // Sums only the frames without a hand-over, and a success doesn't reset it: 20 spent
        // blocked, one item, then 5 more blocked ends the fetch.
        waited += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
}

Engine::Routine Helper::DeliverRoutine(Engine::Ref<Areas::DropArea> area) {
    float waited = 0.f;
    while (area && stack && waited < WalkTimeout) {
        // This also leaves when a nearer row has begun to want something carried; WorkRoutine then
        // walks there.
        if (DeliveryTarget() != area.Get()) co_return; // served meanwhile, or the order is gone
        const int32_t index = area->GetLastStackIndex(*stack);
        if (index == -1) co_return;
        // The character's drops come first: nothing is dropped while it stands in the area.
        if (area->IsPlayerIn()) {
            waited += Engine::Time::DeltaTime();
            co_await Engine::NextFrame{};
            continue;
        }
        // Started on the area and not awaited, so the next drop waits only for the interval and
        // several items can be in flight together.
        area->StartRoutine(area->ProcessDrop(stack, index));
        co_await Helpers::GetWait(stack->stackDropInterval);
    }
}

} // namespace Project::Scripts::Staff
