#pragma once
// The state of a run at one moment, to check that a replay takes the same course: one fold over every
// object in the hierarchy (the digest a headless run prints), and each object's state by its path so that
// a difference can be named.
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Engine {
class Scene;
}

namespace App {

struct ObjectState {
    bool active = false;
    std::array<int64_t, 3> position{}; // world position in tenths of a millimetre
    uint64_t fields = 0;               // a fold of its components' registered fields (what a label shows ...)
    bool operator==(const ObjectState&) const = default;
};

// Objects by their path from a root ("Level1/HallA/Chair"); a later sibling of the same name gets "#k",
// k counting from 1, so every path names one object.
using SceneState = std::map<std::string, ObjectState>;

// Folds every object's name, active flag and position, depth first; equal states give equal digests.
// Draw-only objects (Engine::DrawOnly) and what lies under them are left out of both.
uint64_t StateDigest(const Engine::Scene& scene);
SceneState CaptureState(const Engine::Scene& scene);
// Folds a whole captured state, fields included.
uint64_t StateDigest(const SceneState& state);
// "active at (1.25, 0, -3.5)", "inactive at (...)" or "absent" for a null state; `other` is the state it
// is compared with, to say when only the fields differ.
std::string Describe(const ObjectState* state, const ObjectState* other = nullptr);

} // namespace App
