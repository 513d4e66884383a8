/*
 * Chooses the station the character should go to next and points the edge arrow at it. Each frame
 * the goal kinds are tried in their configured order, and the nearest suitable station of the
 * first kind that has one wins. The choice is made afresh from the wallet, the carried stack and
 * the open needs, so no goal is remembered between frames; only the character reference is cached.
 */
#include "game/feel/GoalPointer.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "game/areas/Cinema.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/areas/TrashArea.h"
#include "game/feel/EdgeArrow.h"
#include "game/feel/FloorMarking.h"
#include "game/feel/TutorialGuide.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/player/PlayerZoneHolder.h"
#include "game/settings/SMoneySettings.h"
#include "game/zones/Zone.h"

namespace Project::Scripts::Feel {

using Elements::StackType;

namespace {

bool Live(const Engine::Component& c) {
    return c.IsActiveAndEnabled() && !c.GetSceneObject().DestroyRequested();
}

// What the halls' open orders and waiting projectors still want, by kind.
struct Wants {
    // Indexed by the StackType value, so a new kind needs a larger array here, in `carried` and in
    // the loop of the Trash case.
    int count[3] = {0, 0, 0};
};

// Adds up the needs of all live stations: two counters short of 2 and 1 popcorn give 3.
Wants OpenWants(Engine::Scene& scene) {
    Wants w;
    for (auto* counter : scene.FindObjectsOfType<Areas::FoodDropArea>()) {
        if (!Live(*counter) || counter->IsNeedComplete()) continue;
        w.count[static_cast<int>(StackType::Popcorn)] += counter->TempPopcornNeeds();
        w.count[static_cast<int>(StackType::Cola)] += counter->TempColaNeeds();
    }
    for (auto* projector : scene.FindObjectsOfType<Areas::FilmRollDropArea>())
        if (Live(*projector) && !projector->IsFilmRollComplete())
            w.count[static_cast<int>(StackType::FilmRoll)] += projector->TempFilmRollNeed();
    return w;
}

// A negative index means that no item of the kind is on the stack.
bool Carries(const Player::PlayerStackOrderer& stack, StackType type) {
    return stack.GetLastStackIndex(type) >= 0;
}

// Whether the counter or projector wants something the character carries now.
bool WantsCarried(const Engine::SceneObject& station, const Player::PlayerStackOrderer& stack) {
    if (const auto* counter = station.GetComponent<Areas::FoodDropArea>())
        return !counter->IsNeedComplete() &&
               ((counter->TempPopcornNeeds() > 0 && Carries(stack, StackType::Popcorn)) ||
                (counter->TempColaNeeds() > 0 && Carries(stack, StackType::Cola)));
    if (const auto* projector = station.GetComponent<Areas::FilmRollDropArea>())
        return !projector->IsFilmRollComplete() && projector->TempFilmRollNeed() > 0 &&
               Carries(stack, StackType::FilmRoll);
    return false;
}

} // namespace

void GoalPointer::Reflect(Engine::Fields<GoalPointer>& f) {
    f.Field("order", &GoalPointer::order);
    f.Field("affordShare", &GoalPointer::affordShare).Min(0);
    f.Field("arrow", &GoalPointer::arrow);
    f.Field("arrowText", &GoalPointer::arrowText);
    f.Field("edgeMargin", &GoalPointer::edgeMargin).Min(0);
    f.Field("edgeTopMargin", &GoalPointer::edgeTopMargin).Min(0);
    f.Field("coveredTop", &GoalPointer::coveredTop).Min(0);
}

void GoalPointer::Awake() {
    GetSceneObject().SetFlags(GetSceneObject().Flags() | Engine::DrawOnly);
    Hide();
}

void GoalPointer::OnDisable() {
    Hide();
}

void GoalPointer::Hide() {
    _pointing = false;
    if (arrow) arrow->GetSceneObject().SetActive(false);
}

// Returns the nearest station that passes the tests of `kind`, or null when none does, which lets
// the caller go on to the next kind.
Engine::SceneObject* GoalPointer::Find(GoalKind kind, const Player::PlayerStackOrderer& stack) const {
    Engine::Scene& scene = GetScene();
    const Engine::Vec3 from = stack.GetTransform().Position();
    Engine::SceneObject* best = nullptr;
    float bestDistance = 0.f;
    auto consider = [&](Engine::SceneObject& station) {
        const Engine::Vec3 d = FloorMarking::MarkedPoint(station) - from;
        // Squared floor distance is enough for comparing and saves the root; height plays no part.
        // On a tie the station found first stays.
        const float distance = d.x * d.x + d.z * d.z;
        if (best && bestDistance <= distance) return;
        best = &station;
        bestDistance = distance;
    };
    switch (kind) {
    case GoalKind::Pay: {
        const int32_t money = Player::PlayerMoney::CurrentMoney();
        // Kept at 1 or more, so pieces in flight always lower the amount due.
        const int32_t pieceValue = std::max(1, GameSettings::SMoneySettings::Instance().MoneyValue());
        const auto* holder = stack.GetComponent<Player::PlayerZoneHolder>();
        const bool anyOpen = Managers::LevelManager::Instance().IsZoneOpen();
        for (auto* zone : scene.FindObjectsOfType<Zones::Zone>()) {
            if (!Live(*zone)) continue;
            // Pieces already on their way count as paid: 50 to unlock with 3 pieces of 10 in
            // flight leaves 20. A zone that needs nothing more is skipped.
            const int32_t due = zone->UnlockMoney() - zone->PiecesInFlight() * pieceValue;
            // With an affordShare of 0.5 and 20 due, the zone qualifies from a balance of 10.
            if (due <= 0 || static_cast<float>(money) < affordShare * static_cast<float>(due)) continue;
            if (zone->_cinema && zone->_cinema->IsVideoPlaying()) continue;
            // While the level manager reports no open zone and the holder has a first zone, only
            // that zone may be the goal. Without a holder or a first zone this limit does not
            // apply.
            if (!anyOpen && holder && !holder->IsFirstZoneNull() && !holder->IsFirstZone(zone)) continue;
            consider(zone->GetSceneObject());
        }
        break;
    }
    case GoalKind::Serve:
        for (auto* counter : scene.FindObjectsOfType<Areas::FoodDropArea>())
            if (Live(*counter) && WantsCarried(counter->GetSceneObject(), stack))
                consider(counter->GetSceneObject());
        for (auto* projector : scene.FindObjectsOfType<Areas::FilmRollDropArea>())
            if (Live(*projector) && WantsCarried(projector->GetSceneObject(), stack))
                consider(projector->GetSceneObject());
        break;
    case GoalKind::Fetch: {
        // A full stack cannot take anything more, so no supply is worth pointing at.
        if (stack.GetStackCount() >= stack.stackLimit) break;
        const Wants wants = OpenWants(scene);
        int carried[3] = {0, 0, 0};
        for (const auto& item : stack.Stackables())
            if (item) ++carried[static_cast<int>(item->stackType)];
        auto supply = [&](Areas::CollectArea* area, StackType type) {
            const int k = static_cast<int>(type);
            // What is already carried covers part of the need: with 3 popcorn wanted and 3 on the
            // stack, the popcorn supply is no goal, but with 2 carried it is.
            if (area && Live(*area) && wants.count[k] > carried[k]) consider(area->GetSceneObject());
        };
        for (auto* area : scene.FindObjectsOfType<Areas::PopcornCollectArea>())
            supply(area, StackType::Popcorn);
        for (auto* area : scene.FindObjectsOfType<Areas::ColaCollectArea>())
            supply(area, StackType::Cola);
        for (auto* area : scene.FindObjectsOfType<Areas::FilmRollCollectArea>())
            supply(area, StackType::FilmRoll);
        break;
    }
    case GoalKind::Trash: {
        // Only a full stack needs emptying. The second test covers a limit of 0, where an empty
        // stack would otherwise pass as full.
        if (stack.GetStackCount() < stack.stackLimit || stack.GetStackCount() == 0) break;
        const Wants wants = OpenWants(scene);
        bool carriedWanted = false, otherWanted = false;
        for (int k = 0; k < 3; ++k) {
            const bool carried = Carries(stack, static_cast<StackType>(k));
            // The conditional picks which of the two flags is set, so each wanted kind marks one
            // of them.
            if (wants.count[k] > 0) (carried ? carriedWanted : otherWanted) = true;
        }
        // The trash is the goal only when nothing carried is of use and another kind is wanted,
        // such as a stack full of cola while only popcorn is needed.
        if (carriedWanted || !otherWanted) break;
        for (auto* trash : scene.FindObjectsOfType<Areas::TrashArea>())
            if (Live(*trash)) consider(trash->GetSceneObject());
        break;
    }
    }
    return best;
}

// The position in `order` outranks distance: a far station of an earlier kind beats a near one of
// a later kind. `kind` is written only when a station is found.
Engine::SceneObject* GoalPointer::Goal(GoalKind* kind) const {
    // The cached character is looked up again once it is gone, disabled or about to be destroyed.
    if (!_character || !Live(*_character)) {
        Engine::SceneObject* character = GetScene().FindWithTag("Player");
        _character = character ? character->GetComponent<Player::PlayerStackOrderer>() : nullptr;
    }
    const Player::PlayerStackOrderer* stack = _character.Get();
    if (!stack) return nullptr;
    for (GoalKind k : order)
        if (Engine::SceneObject* station = Find(k, *stack)) {
            if (kind) *kind = k;
            return station;
        }
    return nullptr;
}

void GoalPointer::Update() {
    const auto* tutorial = GetScene().FindObjectOfType<TutorialGuide>();
    // A showing tutorial suppresses the goal, so the two never point at different places at once.
    Engine::SceneObject* goal = tutorial && tutorial->IsShowing() ? nullptr : Goal();
    if (!goal || !arrow) {
        Hide();
        return;
    }
    // Stays false while the goal is in view, because the call then hides the arrow itself.
    _pointing = PointFromScreenEdge(*arrow, arrowText.Get(), FloorMarking::MarkedPoint(*goal),
                                    {edgeMargin, edgeTopMargin, coveredTop});
}

} // namespace Project::Scripts::Feel
