#pragma once
// Show, hide and place scene objects. Every operation takes either a scene object or a component (which
// acts on its own scene object). The setters with optional components read the current value once, keep
// every component that is not given, and write the result back once. Euler angles are degrees in the
// engine's convention (applied z, then x, then y).
//
// Only SafeShow and SafeHide test their receiver: they take weak handles and do nothing once the target
// is gone. The others need a live receiver.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Toolkit {

class TransformExtensions {
public:
    using SceneObject = Engine::SceneObject;
    using Component = Engine::Component;
    using Vec3 = Engine::Vec3;
    using Quat = Engine::Quat;
    using OptFloat = std::optional<float>;

    static void Show(SceneObject& go);
    static void Show(Component& cp);
    static void Hide(SceneObject& go);
    static void Hide(Component& cp);
    static void SafeShow(const Engine::Ref<SceneObject>& go);
    static void SafeShow(const Engine::Ref<Component>& cp);
    static void SafeHide(const Engine::Ref<SceneObject>& go);
    static void SafeHide(const Engine::Ref<Component>& cp);

    static void SetLocalPosition(SceneObject& go, const Vec3& newLocalPosition);
    static void SetLocalPosition(SceneObject& go, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static void SetLocalPosition(Component& cp, const Vec3& newLocalPosition);
    static void SetLocalPosition(Component& cp, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});

    static void SetPosition(SceneObject& go, const Vec3& newPosition);
    static void SetPosition(SceneObject& go, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static void SetPosition(Component& cp, const Vec3& newPosition);
    static void SetPosition(Component& cp, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});

    static void SetLocalRotation(SceneObject& go, const Quat& newLocalRotation);
    static void SetLocalRotation(SceneObject& go, const Vec3& newLocalRotation); // Euler degrees
    static void SetLocalRotation(Component& cp, const Quat& newLocalRotation);
    static void SetLocalRotation(Component& cp, const Vec3& newLocalRotation);

    // World rotation; the parameter name is kept from the local form on purpose.
    static void SetRotation(SceneObject& go, const Quat& newLocalRotation);
    static void SetRotation(SceneObject& go, const Vec3& newLocalRotation); // Euler degrees
    static void SetRotation(Component& cp, const Quat& newLocalRotation);
    static void SetRotation(Component& cp, const Vec3& newLocalRotation);

    static void SetEulerAngles(SceneObject& go, const Vec3& eulerAngles);
    static void SetEulerAngles(SceneObject& go, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static void SetEulerAngles(Component& cp, const Vec3& eulerAngles);
    static void SetEulerAngles(Component& cp, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});

    static void SetLocalEulerAngles(SceneObject& go, const Vec3& eulerAngles);
    static void SetLocalEulerAngles(SceneObject& go, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static void SetLocalEulerAngles(Component& cp, const Vec3& eulerAngles);
    static void SetLocalEulerAngles(Component& cp, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});

    // Local scale.
    static void SetScale(SceneObject& go, const Vec3& scale);
    static void SetScale(SceneObject& go, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static void SetScale(Component& cp, const Vec3& scale);
    static void SetScale(Component& cp, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
};

} // namespace Toolkit
