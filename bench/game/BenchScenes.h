#pragma once
// Generated scenes for the per-step benchmarks, built from the shipped templates:
//   HallsScene    N halls with every row open; customers walk in, sit, watch a short show, pay and leave,
//                 over and over; the money they leave is picked up every 10 s (as a player would) or never
//   CrowdScene    only customers, each walking from one random point of an open floor to the next, about
//                 4 square metres of floor to each
// Both are stepped with fixed frames of the simulated clock.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/Templates.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Scene.h"

namespace Project::Scripts::Areas {
class Cinema;
}

namespace Bench {

constexpr float Frame = 1.f / 60.f;

// Watches walking customers. One that has a destination it has not reached and that has moved less than
// half a metre over the last `window` seconds counts as stuck; so does one whose walk (from getting a new
// destination to reaching it) lasts longer than `longestWalk` seconds, as in a jam that keeps shuffling.
class StuckWatch {
public:
    explicit StuckWatch(float window = 10.f, float longestWalk = 60.f)
        : _window(window), _longestWalk(longestWalk) {}
    // Call once per frame.
    void Sample(Engine::Scene& scene, float dt);
    int StuckCount() const { return _stuck; }
    int WalkingNow() const { return _walking; }
    // Walks that reached their destination, their mean and their longest duration in seconds.
    int Walks() const { return _walks; }
    double MeanWalk() const { return _walks ? _walkSeconds / _walks : 0.; }
    float LongestWalk() const { return _longest; }
    // Where the first stuck customer stood and where it was going.
    std::string FirstStuck() const { return _firstStuck; }

private:
    struct Entry {
        Engine::Ref<Engine::NavAgent> agent;
        Engine::Vec3 anchor{0.f};
        float still = 0.f;
        float walked = -1.f; // seconds into the current walk; negative: not walking
        Engine::Vec3 walkTo{0.f};
        bool counted = false;
    };
    void Count(const Engine::NavAgent& agent);
    void Finish(Entry& e, float dt);

    float _window;
    float _longestWalk;
    std::unordered_map<const Engine::NavAgent*, Entry> _entries;
    int _stuck = 0;
    int _walking = 0;
    int _walks = 0;
    double _walkSeconds = 0.;
    float _longest = 0.f;
    std::string _firstStuck;
};

class HallsScene {
public:
    // `tuned`: with the crowd tuning of the main scene, else the crowd's defaults.
    HallsScene(int halls, bool collectMoney, bool tuned = true);
    ~HallsScene();
    void Step();
    Engine::Scene& GetScene() { return *_scene; }
    int Halls() const { return static_cast<int>(_halls.size()); }
    // Money pieces lying in the halls' trays and on the floor.
    int MoneyPieces() const;

private:
    std::unique_ptr<Engine::Scene> _scene;
    std::vector<Engine::Ref<Project::Scripts::Areas::Cinema>> _halls;
    bool _collectMoney;
    int _frame = 0;
};

class CrowdScene {
public:
    explicit CrowdScene(int customers, bool tuned = true);
    ~CrowdScene();
    void Step();
    Engine::Scene& GetScene() { return *_scene; }

private:
    std::unique_ptr<Engine::Scene> _scene;
    std::vector<Engine::Ref<Engine::NavAgent>> _agents;
    float _half; // of the floor's side, less a margin
};

} // namespace Bench
