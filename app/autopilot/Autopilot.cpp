#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "game/areas/Cinema.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/areas/TrashArea.h"
#include "game/elements/Money.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/player/PlayerZoneHolder.h"
#include "game/progress/PerkButton.h"
#include "game/settings/SMoneySettings.h"
#include "game/staff/HireZone.h"
#include "game/upgrades/UpgradeStation.h"
#include "game/zones/LevelZone.h"
#include "game/zones/Zone.h"

namespace App {

namespace Areas = Project::Scripts::Areas;
namespace Elements = Project::Scripts::Elements;
namespace Player = Project::Scripts::Player;
namespace Zones = Project::Scripts::Zones;
using Elements::StackType;
using Engine::Vec2;
using Engine::Vec3;

namespace {

Vec2 Ground(const Vec3& p) {
    return {p.x, p.z};
}

// The ground rectangle of an object's first collider (trigger or not).
bool ColliderBox(const Engine::SceneObject& object, Vec2& min, Vec2& max) {
    const auto* collider = object.GetComponent<Engine::Collider>();
    if (!collider) return false;
    Vec3 lo, hi;
    collider->Bounds(lo, hi);
    min = Ground(lo);
    max = Ground(hi);
    return true;
}

bool Inside(const Vec2& p, const Vec2& min, const Vec2& max, float margin) {
    return p.x > min.x + margin && p.x < max.x - margin && p.y > min.y + margin && p.y < max.y - margin;
}

bool Trace() {
    static const bool on = std::getenv("CINEMA_AUTOPILOT_TRACE") != nullptr;
    return on;
}

} // namespace

void Autopilot::Step(Engine::Scene& scene) {
    ++_frame;
    ++_framesSinceClick;
    if (_clickPressed) {
        Engine::Input::PointerUp(_clickPoint, PointerId);
        _clickPressed = false;
        return;
    }
    // Looks over the whole scene are spread out: a person doesn't react within a frame either.
    constexpr unsigned LookInterval = 10;
    const bool look = _frame % LookInterval == 0 || (_target.valid && !_target.object);
    if ((look || _goal == "press Next" || _goal == "buy a perk" || _goal == "collect") &&
        PressWinButton(scene))
        return;

    // Only the player's template carries the tag: the one found stays the player until it goes or
    // leaves the scene's active part.
    if (!_player || !_player->ActiveInHierarchy() || _player->DestroyRequested() ||
        !_player->CompareTag("Player"))
        _player = scene.FindWithTag("Player");
    // Likewise the scene's one main camera.
    if (!_camera || !_camera->IsActiveAndEnabled() || _camera->DestroyRequested() ||
        _camera->GetSceneObject().DestroyRequested() || !_camera->GetSceneObject().CompareTag("MainCamera"))
        _camera = Engine::Camera::Main();
    Engine::SceneObject* player = _player.Get();
    if (!player || !player->ActiveInHierarchy()) {
        ReleaseStick();
        _goal = "no player";
        return;
    }
    const Vec3 playerWorld = player->GetTransform().Position();
    const Vec2 p = Ground(playerWorld);
    if (look) _target = Decide(scene, *player, p);
    const Target& target = _target;
    if (target.goal != _goal) {
        if (Trace())
            std::fprintf(stderr, "autopilot %u: %s [%s] (money %d, stack %d)\n", _frame, target.goal.c_str(),
                         target.rule, Player::PlayerMoney::CurrentMoney(),
                         player->GetComponent<Player::PlayerStackOrderer>()
                             ? player->GetComponent<Player::PlayerStackOrderer>()->GetStackCount()
                             : -1);
        _goal = target.goal;
        _framesWithoutProgress = 0;
        _progressPoint = p;
    }
    if (Trace() && _frame % 60 == 0)
        std::fprintf(stderr, "autopilot %u: at (%.2f, %.2f) %s -> (%.2f, %.2f)\n", _frame, p.x, p.y,
                     _goal.c_str(), target.point.x, target.point.y);
    if (!target.valid) {
        ReleaseStick();
        return;
    }
    // Arrived: well inside the volume to stand in (or close to a point without one).
    const bool hasBox = target.box.max.x > target.box.min.x;
    const bool arrived = hasBox ? Inside(p, target.box.min, target.box.max,
                                         std::min(0.3f, 0.25f * (target.box.max.x - target.box.min.x)))
                                : glm::distance(p, target.point) < 0.2f;
    if (arrived && glm::distance(p, target.point) < 0.6f && _sidestepFrames == 0) {
        if (target.goal == "buy an upgrade" && PressUpgradeButton(scene)) return;
        // A zone that takes nothing although the wallet could pay (it was entered during a movie, say)
        // wants to be stepped off and on again.
        const int32_t money = Player::PlayerMoney::CurrentMoney();
        if (target.goal.rfind("pay", 0) == 0 && money == _moneyAtArrival) {
            if (++_framesIdleOnZone > 120) {
                const Vec2 out = target.point + Vec2(0.f, -1.f) * (target.box.max.y - target.box.min.y);
                _sidestep = glm::normalize(out - p + Vec2(1e-4f));
                _sidestepFrames = 45;
                _framesIdleOnZone = 0;
            }
        } else {
            _framesIdleOnZone = 0;
            _moneyAtArrival = money;
        }
        ReleaseStick();
        _framesWithoutProgress = 0;
        _progressPoint = p;
        return;
    }

    // Stuck against something for a while: step aside for a moment.
    if (glm::distance(p, _progressPoint) > 0.4f) {
        _progressPoint = p;
        _framesWithoutProgress = 0;
    } else if (++_framesWithoutProgress > 90 && _sidestepFrames == 0) {
        const Vec2 to = glm::normalize(target.point - p + Vec2(1e-4f));
        const float side = (_frame / 90) % 2 == 0 ? 1.f : -1.f;
        _sidestep = glm::normalize(Vec2(-to.y, to.x) * side - to * 0.3f);
        _sidestepFrames = 40;
        _framesWithoutProgress = 0;
    }
    _framesIdleOnZone = 0;
    _moneyAtArrival = Player::PlayerMoney::CurrentMoney();
    Vec2 towards;
    if (_sidestepFrames > 0) {
        --_sidestepFrames;
        towards = p + _sidestep;
    } else {
        // Re-plan when the goal moved or now and then (things move: customers, opened zones).
        if (_path.empty() || glm::distance(_pathGoal, target.point) > 0.3f || _frame - _pathFrame >= 30) {
            _obstacles.Collect(scene, target.object.Get());
            Plan(p, target.point, _obstacles.Solid(), _obstacles.Avoid());
        }
        while (_path.size() > 1 && glm::distance(p, _path.front()) < 0.45f)
            _path.erase(_path.begin());
        towards = _path.front();
    }
    SteerTowards(playerWorld, towards);
}

bool Autopilot::PressWinButton(Engine::Scene& scene) {
    // The welcome-back panel is dismissed first; on the win panel a perk the stars pay for is bought
    // before Next: stars buy nothing else.
    Engine::Button* press = nullptr;
    int rank = 3;
    for (Engine::Button* button : _buttons.Get(scene)) {
        const std::string& name = button->GetSceneObject().Name();
        const int r = name == "CollectButton"                                          ? 0
                      : button->GetComponent<Project::Scripts::Progress::PerkButton>() ? 1
                      : name == "NextButton"                                           ? 2
                                                                                       : 3;
        if (r >= rank || !button->IsActiveAndEnabled() || !button->interactable) continue;
        const auto* rect = button->GetComponent<Engine::RectTransform>();
        if (!rect || !rect->IsLaidOut() || rect->GetScreenRect().size.x <= 0.f) continue;
        press = button;
        rank = r;
    }
    if (!press) return false;
    ReleaseStick();
    _goal = rank == 0 ? "collect" : rank == 1 ? "buy a perk" : "press Next";
    // After a click the level change needs a moment before the panel goes away.
    if (_framesSinceClick < 30) return true;
    _clickPoint = press->GetComponent<Engine::RectTransform>()->GetScreenRect().Center();
    Engine::Input::PointerDown(_clickPoint, PointerId);
    _clickPressed = true;
    _framesSinceClick = 0;
    if (rank == 2) ++_buttonsPressed;
    if (Trace())
        std::fprintf(stderr, "autopilot %u: pressed %s\n", _frame, press->GetSceneObject().Name().c_str());
    return true;
}

int Autopilot::NextUpgrade(const Project::Scripts::Upgrades::UpgradeStation& station) {
    using Project::Scripts::Upgrades::UpgradeKind;
    // Capacity first: every trip carries more; then the walk; the supply last.
    for (UpgradeKind kind : {UpgradeKind::Capacity, UpgradeKind::WalkSpeed, UpgradeKind::SupplySpeed})
        if (station.CanBuy(kind)) return static_cast<int>(kind);
    return -1;
}

bool Autopilot::PressUpgradeButton(Engine::Scene& scene) {
    auto* station = scene.FindObjectOfType<Project::Scripts::Upgrades::UpgradeStation>();
    if (!station || !station->IsPanelShown() || _framesSinceClick < 20) return false;
    const int next = NextUpgrade(*station);
    if (next < 0) return false;
    const auto& track = station->Track(static_cast<Project::Scripts::Upgrades::UpgradeKind>(next));
    const auto* rect = track.button ? track.button->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect || !rect->IsLaidOut() || !track.button->interactable) return false;
    ReleaseStick();
    _clickPoint = rect->GetScreenRect().Center();
    Engine::Input::PointerDown(_clickPoint, PointerId);
    _clickPressed = true;
    _framesSinceClick = 0;
    ++_upgradesBought;
    if (Trace()) std::fprintf(stderr, "autopilot %u: pressed upgrade %d\n", _frame, next);
    return true;
}

struct Autopilot::Look {
    Look(Engine::Scene& scene, Engine::SceneObject& player, Vec2 at, TypeCache<Elements::Money>& money)
        : scene(scene), player(player), at(at), money(money) {}

    Engine::Scene& scene;
    Engine::SceneObject& player;
    Vec2 at;
    TypeCache<Elements::Money>& money;
    // The supplies by stack type (popcorn, cola, film rolls): the first of each in the scene.
    std::array<Areas::CollectArea*, 3> supplies{};
    std::array<int, 3> carried{}; // what the stack holds, by stack type
    std::array<int, 3> need{};    // what the halls' open orders and projectors want, by stack type
    bool full = false;
    int32_t dueInAll = 0; // what the zones still want, those still hidden behind a gate included
    Target levelZone;     // the level zone, once the wallet covers what is left of its price
    Target unlockZone;    // the cheapest other zone the wallet covers
    Target firstZone;     // before any zone has opened: the zone stepped on first
    Target deliver;       // the nearest place that wants something the stack holds
    Target fetch;         // what the fetch rules found

    Target At(Engine::SceneObject& object, const char* what, bool named = false) const {
        Target t;
        t.what = what;
        t.named = named;
        t.object = Engine::Ref<Engine::SceneObject>(object);
        Vec2 lo, hi;
        if (ColliderBox(object, lo, hi)) {
            t.box = {lo, hi};
            t.point = (lo + hi) * 0.5f;
        } else {
            t.point = Ground(object.GetTransform().Position());
        }
        t.valid = true;
        return t;
    }
    // Keeps in `best` the nearer of the two; the one held wins a tie.
    void KeepNearer(Target& best, Target&& t) const {
        if (!t.valid || (best.valid && glm::distance(at, best.point) <= glm::distance(at, t.point))) return;
        best = std::move(t);
    }
    bool Usable(int kind) const {
        const Areas::CollectArea* area = supplies[static_cast<size_t>(kind)];
        return area && area->IsActiveAndEnabled();
    }
    // The orders want more of `kind` than the stack holds.
    bool Short(int kind) const {
        return need[static_cast<size_t>(kind)] > carried[static_cast<size_t>(kind)];
    }
    // Keeps in `fetch` the nearer supply of `kind` while the stack has room and holds too little of it.
    void FetchFrom(int kind, const char* goal) {
        if (Usable(kind) && !full && Short(kind))
            KeepNearer(fetch, At(supplies[static_cast<size_t>(kind)]->GetSceneObject(), goal));
    }
};

// The rules in the order they are asked; the first with a target decides.
const Autopilot::Rule Autopilot::Rules[] = {
    // Win first: pay the level zone as soon as the wallet covers what is left of its price.
    {"win", [](Look& look) { return look.levelZone; }},
    // Standing at a supply that still has what the open orders want, fill the stack before walking off:
    // one trip then serves several orders.
    {"fill up",
     [](Look& look) {
         Target here;
         if (!look.deliver.valid || look.full) return here;
         for (int kind = 0; kind < 3; ++kind) {
             if (!look.Usable(kind) || look.supplies[static_cast<size_t>(kind)]->FullAreaCount() <= 0 ||
                 !look.Short(kind))
                 continue;
             Target t = look.At(look.supplies[static_cast<size_t>(kind)]->GetSceneObject(), "fill up");
             if (t.box.max.x > t.box.min.x && Inside(look.at, t.box.min, t.box.max, 0.f)) here = std::move(t);
         }
         return here;
     }},
    {"deliver", [](Look& look) { return look.deliver; }},
    // Zones before fetching: orders wait, and every opened counter brings more customers.
    {"open a zone", [](Look& look) { return look.unlockZone; }},
    // With no zone to pay, a step of an upgrade the wallet covers makes every later trip shorter; it pays
    // only while it is small against what the level still asks.
    {"upgrade",
     [](Look& look) {
         auto* station = look.scene.FindObjectOfType<Project::Scripts::Upgrades::UpgradeStation>();
         if (!station) return Target{};
         const int next = NextUpgrade(*station);
         if (next < 0 || station->NextPrice(static_cast<Project::Scripts::Upgrades::UpgradeKind>(next)) * 4 >
                             look.dueInAll)
             return Target{};
         return look.At(station->GetSceneObject(), "buy an upgrade");
     }},
    // Fetch what is still missing, from the nearest supply that has it.
    {"fetch",
     [](Look& look) {
         look.FetchFrom(0, "fetch Popcorn");
         look.FetchFrom(1, "fetch Cola");
         look.FetchFrom(2, "fetch FilmRoll");
         return look.fetch;
     }},
    // A full stack of things nobody wants blocks every fetch: throw it away.
    {"throw away",
     [](Look& look) {
         if (!look.full || look.need[0] + look.need[1] + look.need[2] <= 0) return Target{};
         Areas::TrashArea* trash = look.scene.FindObjectOfType<Areas::TrashArea>();
         return trash ? look.At(trash->GetSceneObject(), "throw away") : Target{};
     }},
    // Money lying around: the nearest piece, the one found first on a tie.
    {"collect money",
     [](Look& look) {
         Elements::Money* piece = nullptr;
         float pieceDistance = 0.f;
         for (Elements::Money* m : look.money.Get(look.scene)) {
             const auto* trigger = m->GetComponent<Engine::Collider>();
             if (!m->IsActiveAndEnabled() || m->IsMoneyTransferred() || !trigger || !trigger->Enabled())
                 continue;
             const float distance = glm::distance(look.at, Ground(m->GetTransform().Position()));
             if (piece && pieceDistance <= distance) continue;
             piece = m;
             pieceDistance = distance;
         }
         Target t;
         if (!piece) return t;
         t.what = "collect money";
         t.object = Engine::Ref<Engine::SceneObject>(piece->GetSceneObject());
         t.point = Ground(piece->GetTransform().Position());
         t.valid = true;
         return t;
     }},
    {"first zone", [](Look& look) { return look.firstZone; }},
    // Nothing to do: get ready for the next orders with one of each food.
    {"stock up",
     [](Look& look) {
         look.need[0] = std::max(look.need[0], 1);
         look.need[1] = std::max(look.need[1], 1);
         if (look.carried[0] == 0) look.FetchFrom(0, "stock Popcorn");
         if (look.carried[1] == 0) look.FetchFrom(1, "stock Cola");
         return look.fetch;
     }},
};

Autopilot::Target Autopilot::Decide(Engine::Scene& scene, Engine::SceneObject& player, const Vec2& p) {
    Target t;
    if (auto* stack = player.GetComponent<Player::PlayerStackOrderer>()) {
        Look look(scene, player, p, _money);
        See(look, *stack);
        for (const Rule& rule : Rules)
            if (Target chosen = rule.choose(look); chosen.valid) {
                t = std::move(chosen);
                t.rule = rule.name;
                break;
            }
    }
    if (!t.valid) t.what = "wait";
    t.goal = t.what;
    if (t.named) t.goal += t.object->Name();
    return t;
}

void Autopilot::See(Look& look, const Player::PlayerStackOrderer& stack) {
    look.supplies = {look.scene.FindObjectOfType<Areas::PopcornCollectArea>(),
                     look.scene.FindObjectOfType<Areas::ColaCollectArea>(),
                     look.scene.FindObjectOfType<Areas::FilmRollCollectArea>()};
    for (const auto& s : stack.Stackables())
        if (s) ++look.carried[static_cast<size_t>(s->stackType)];
    look.full = stack.GetStackCount() >= stack.stackLimit;
    SeeZones(look);
    SeeHalls(look);
}

void Autopilot::SeeZones(Look& look) {
    const int32_t money = Player::PlayerMoney::CurrentMoney();
    const int32_t pieceValue =
        std::max(1, Project::Scripts::GameSettings::SMoneySettings::Instance().MoneyValue());
    // Until a zone of the level has opened, only the first zone stepped on takes money.
    const auto* holder = look.player.GetComponent<Player::PlayerZoneHolder>();
    const bool anyZoneOpen = Project::Scripts::Managers::LevelManager::Instance().IsZoneOpen();
    int32_t cheapest = std::numeric_limits<int32_t>::max();
    for (Zones::Zone* z : _zones.Get(look.scene)) {
        if (z->UnlockMoney() <= 0) continue;
        if (!z->IsActiveAndEnabled()) {
            if (!z->GetSceneObject().ActiveSelf()) look.dueInAll += z->UnlockMoney();
            continue;
        }
        const int32_t due = z->UnlockMoney() - z->PiecesInFlight() * pieceValue;
        if (due <= 0) continue;
        look.dueInAll += due;
        if (!anyZoneOpen && holder && !holder->IsFirstZoneNull() && !holder->IsFirstZone(z)) continue;
        if (z->IgnoresEntries()) continue;
        if (!anyZoneOpen && holder && holder->IsFirstZone(z) && money >= pieceValue)
            look.firstZone = look.At(z->GetSceneObject(), "pay the first zone ", true);
        if (z->IsLevelZone()) {
            if (money >= due) look.levelZone = look.At(z->GetSceneObject(), "pay the level zone");
        } else if (money >= due && due < cheapest) {
            cheapest = due;
            look.unlockZone = look.At(z->GetSceneObject(), "pay zone ", true);
        }
    }
    // Once the level zone shows, the money is saved for it (a helper still pays: it serves meanwhile).
    if (look.scene.FindObjectOfType<Zones::LevelZone>()) {
        if (look.unlockZone.valid &&
            !look.unlockZone.object->GetComponent<Project::Scripts::Staff::HireZone>())
            look.unlockZone = Target{};
        look.dueInAll = 0; // and no upgrades either
    }
}

void Autopilot::SeeHalls(Look& look) {
    for (Areas::Cinema* hall : _halls.Get(look.scene)) {
        if (!hall->IsActiveAndEnabled()) continue;
        if (Areas::FilmRollDropArea* film = hall->filmRollDropArea.Get()) {
            if (film->IsActiveAndEnabled() && !film->IsFilmRollComplete() && film->TempFilmRollNeed() > 0) {
                look.need[2] += film->TempFilmRollNeed();
                if (look.carried[2] > 0)
                    look.KeepNearer(look.deliver, look.At(film->GetSceneObject(), "bring film rolls"));
            }
        }
        for (const auto& ref : hall->foodDropAreas) {
            Areas::FoodDropArea* area = ref.Get();
            if (!area || !area->GetSceneObject().ActiveInHierarchy() || area->IsNeedComplete()) continue;
            const auto* trigger = area->GetComponent<Engine::Collider>();
            if (trigger && !trigger->Enabled()) continue; // no order yet
            look.need[0] += area->TempPopcornNeeds();
            look.need[1] += area->TempColaNeeds();
            if ((look.carried[0] > 0 && area->TempPopcornNeeds() > 0) ||
                (look.carried[1] > 0 && area->TempColaNeeds() > 0))
                look.KeepNearer(look.deliver, look.At(area->GetSceneObject(), "serve ", true));
        }
    }
}

void Autopilot::Plan(const Vec2& from, const Vec2& to, const std::vector<Box>& solid,
                     const std::vector<Box>& avoid) {
    _planner.Plan(from, to, solid, avoid, _path);
    _pathGoal = to;
    _pathFrame = _frame;
}

void Autopilot::SteerTowards(const Vec3& playerWorld, const Vec2& towards) {
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    const Vec2 worldDir = towards - Ground(playerWorld);
    if (glm::length(worldDir) < 1e-4f) return;
    const Vec2 d = glm::normalize(worldDir);
    const Vec3 world[2] = {playerWorld, playerWorld + Vec3(d.x, 0.f, d.y)};
    Vec3 screen[2];
    camera->WorldToScreenPoints(world, screen);
    Vec2 screenDir = Vec2(screen[1]) - Vec2(screen[0]);
    if (glm::length(screenDir) < 1e-4f) return;
    screenDir = glm::normalize(screenDir);

    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    // The joystick's area covers the lower screen; press in its lower middle and drag well past full
    // deflection so the stick reads a unit direction.
    if (!_stickHeld) {
        _stickOrigin = Vec2(w * 0.5f, h * 0.3f);
        Engine::Input::PointerDown(_stickOrigin, PointerId);
        _stickHeld = true;
    }
    const float reach = std::min(w, h) * 0.2f;
    Engine::Input::PointerMove(_stickOrigin + screenDir * reach, PointerId);
}

void Autopilot::ReleaseStick() {
    if (!_stickHeld) return;
    Engine::Input::PointerUp(_stickOrigin, PointerId);
    _stickHeld = false;
}

} // namespace App
