#pragma once
// A player that plays the game by itself through the input a person uses. Each frame it looks at the game
// (the character, its stack, the halls' needs, the wallet, the zones, money lying around, the win panel),
// picks where to go and steers there by dragging the on-screen joystick with queued pointer events; it
// presses buttons by pointer down and up on their screen rectangle. It never moves objects or calls game
// operations itself, so whatever it reaches, a person could reach the same way.
#include <string>
#include <vector>

#include "app/autopilot/GridPlanner.h"
#include "app/autopilot/ObstacleMap.h"
#include "app/autopilot/TypeCache.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Button;
class Camera;
class Scene;
} // namespace Engine
namespace Project::Scripts::Upgrades {
class UpgradeStation;
}
namespace Project::Scripts::Zones {
class Zone;
}
namespace Project::Scripts::Areas {
class Cinema;
}
namespace Project::Scripts::Elements {
class Money;
}
namespace Project::Scripts::Player {
class PlayerStackOrderer;
}

namespace App {

class Autopilot {
public:
    // Pointer id of the autopilot's finger (the mouse is 0, window touches 1 and up).
    static constexpr int PointerId = 11;

    // Looks at the scene and queues this frame's pointer events; call it before the scene steps.
    void Step(Engine::Scene& scene);

    // What it is doing now, such as "fetch Popcorn" (for traces and tests).
    const std::string& Goal() const { return _goal; }
    // Next buttons pressed on the win panel so far.
    int ButtonsPressed() const { return _buttonsPressed; }
    // Upgrade buttons pressed so far.
    int UpgradesBought() const { return _upgradesBought; }

private:
    using Box = GridPlanner::Box;
    struct Target {
        // What to do there, followed by the object's name when `named`; `goal` is the whole text, made
        // once the choice is made.
        const char* what = "";
        bool named = false;
        std::string goal;
        Engine::Vec2 point{0.f}; // on the ground (x, z)
        Box box{};               // the trigger volume to stand in
        bool valid = false;
        Engine::Ref<Engine::SceneObject> object;
        const char* rule = ""; // the rule that chose it
    };
    // What one look over the scene saw: the stack, the halls' needs, the zones the wallet could pay.
    struct Look;
    // A named rule: what it would do now, or an invalid target to leave the choice to the next rule.
    struct Rule {
        const char* name;
        Target (*choose)(Look& look);
    };
    // The rules by priority; the first with a target decides.
    static const Rule Rules[];

    // The goal for now: the target of the first rule that has one, else "wait".
    Target Decide(Engine::Scene& scene, Engine::SceneObject& player, const Engine::Vec2& at);
    void See(Look& look, const Project::Scripts::Player::PlayerStackOrderer& stack);
    void SeeZones(Look& look);
    void SeeHalls(Look& look);
    // Presses the welcome-back panel's button, else a perk the stars pay for, else Next on the win panel.
    bool PressWinButton(Engine::Scene& scene);
    // The upgrade to buy next (an UpgradeKind), or -1 when the wallet covers none.
    static int NextUpgrade(const Project::Scripts::Upgrades::UpgradeStation& station);
    // Clicks the next upgrade's button while the station's panel is open; false when there is none.
    bool PressUpgradeButton(Engine::Scene& scene);
    void SteerTowards(const Engine::Vec3& playerWorld, const Engine::Vec2& towards);
    void ReleaseStick();
    // Plans _path from `from` to `to` over a grid of the floor round solid things, keeping off trigger
    // volumes that would do something unwanted (`avoid`).
    void Plan(const Engine::Vec2& from, const Engine::Vec2& to, const std::vector<Box>& solid,
              const std::vector<Box>& avoid);

    std::string _goal = "start";
    bool _stickHeld = false;
    Engine::Vec2 _stickOrigin{0.f};
    // A click in progress: pressed this frame, released the next.
    bool _clickPressed = false;
    Engine::Vec2 _clickPoint{0.f};
    int _buttonsPressed = 0;
    int _upgradesBought = 0;
    int _framesSinceClick = 1000;
    // Getting unstuck: the last place it made progress from, and a sidestep while one runs.
    Engine::Vec2 _progressPoint{0.f};
    int _framesWithoutProgress = 0;
    int _sidestepFrames = 0;
    Engine::Vec2 _sidestep{0.f};
    unsigned _frame = 0;
    // The goal is looked for again every few frames (the look is a walk over the whole scene).
    Target _target;
    Engine::Ref<Engine::SceneObject> _player;
    Engine::Ref<Engine::Camera> _camera;
    // Standing on a zone that takes nothing.
    int _framesIdleOnZone = 0;
    int _moneyAtArrival = -1;
    // The planned path (ground points) and what it was planned for.
    std::vector<Engine::Vec2> _path;
    Engine::Vec2 _pathGoal{1e9f};
    unsigned _pathFrame = 0;
    GridPlanner _planner;
    ObstacleMap _obstacles;
    // What the looks walk over, kept while the scene's structure stays.
    TypeCache<Project::Scripts::Zones::Zone> _zones;
    TypeCache<Project::Scripts::Areas::Cinema> _halls;
    TypeCache<Project::Scripts::Elements::Money> _money;
    TypeCache<Engine::Button> _buttons;
};

} // namespace App
