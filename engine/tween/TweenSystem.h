#pragma once
// Keeps the tweens of one scene. Tween slots are reused, so steady frames allocate nothing.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace Engine {

class TweenSystem final : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene) : _scene(scene) {}
    ~TweenSystem() override;

    enum class Kind { Move, LocalMove, Jump, LocalJump, Scale, LocalRotate, Float };

    struct Data {
        Kind kind = Kind::Move;
        Ref<SceneObject> target;
        SceneObject* object = nullptr; // valid while `target` tests true
        Vec3 from{0.f}, to{0.f};
        Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
        // The turn from fromRotation to toRotation the short way, as an axis and half its angle.
        Vec3 turnAxis{0, 1, 0};
        float turnHalfAngle = 0.f;
        float jumpPower = 0.f;
        int jumps = 1;
        float duration = 0.f;
        float elapsed = 0.f;
        Ease ease = Ease::OutQuad;
        std::function<void()> onComplete;
        std::function<float()> get;
        std::function<void(float)> set;
        std::vector<RoutineHandle> waiters;
        uint32_t generation = 1;
        int64_t createdFrame = 0;
        bool active = false;
    };

    // A new running tween on `target`; fill in its values through the returned record.
    Data& Create(Kind kind, SceneObject& target, float duration, Tween& handle);
    Data* Get(uint32_t index, uint32_t generation);
    void Kill(uint32_t index, bool complete);
    int KillAll(SceneObject& object);
    size_t ActiveCount() const { return _activeCount; }

    void AnimationPhase() override;

private:
    void Apply(Data& d, float progress);
    void End(uint32_t index, bool completed);

    Scene& _scene;
    std::vector<Data> _tweens;
    std::vector<uint32_t> _free;
    struct Slot {
        uint32_t index, generation;
    };
    std::vector<Slot> _active;
    size_t _activeCount = 0;
};

} // namespace Engine
