/*
 * Shows, hides and places scene objects by forwarding to the object's active flag or its
 * transform. Component overloads fetch their scene object and call the matching object overload,
 * so the actual work is written once, in the object forms. Setters with optional axes read the
 * current vector, pass it through Merge and write the result back in the same space they read it
 * from. The safe forms test their handle before joining the same path.
 */
#include "toolkit/extensions/TransformExtensions.h"

namespace Toolkit {

namespace {
using Engine::Vec3;
using OptFloat = std::optional<float>;

// Fills each axis that was not given from `current`. With current (1,2,3) and only y = 5 the
// result is (1,5,3). An explicit 0 counts as given, which is why the axes are optionals and not
// plain floats with a default.
Vec3 Merge(Vec3 current, OptFloat x, OptFloat y, OptFloat z) {
    return {x.value_or(current.x), y.value_or(current.y), z.value_or(current.z)};
}
} // namespace

void TransformExtensions::Show(SceneObject& go) {
    go.SetActive(true);
}
void TransformExtensions::Show(Component& cp) {
    // Acts on the whole scene object, so everything else attached to it is shown as well, not just
    // this component.
    Show(cp.GetSceneObject());
}
void TransformExtensions::Hide(SceneObject& go) {
    go.SetActive(false);
}
void TransformExtensions::Hide(Component& cp) {
    Hide(cp.GetSceneObject());
}

void TransformExtensions::SafeShow(const Engine::Ref<SceneObject>& go) {
    // The test must come before the dereference, since Show takes a reference and makes no check
    // of its own.
    if (go) Show(*go);
}
void TransformExtensions::SafeShow(const Engine::Ref<Component>& cp) {
    if (cp) Show(*cp); // a live component always sits on a live object
}
void TransformExtensions::SafeHide(const Engine::Ref<SceneObject>& go) {
    if (go) Hide(*go);
}
void TransformExtensions::SafeHide(const Engine::Ref<Component>& cp) {
    if (cp) Hide(*cp);
}

void TransformExtensions::SetLocalPosition(SceneObject& go, const Vec3& newLocalPosition) {
    go.GetTransform().SetLocalPosition(newLocalPosition);
}
void TransformExtensions::SetLocalPosition(SceneObject& go, OptFloat x, OptFloat y, OptFloat z) {
    Engine::Transform& t = go.GetTransform();
    // Read and write must both use the local position; mixing in the world one would shift the
    // axes that were not given whenever the object has a transformed parent. With no axis given,
    // the current value is still written back.
    t.SetLocalPosition(Merge(t.LocalPosition(), x, y, z));
}
void TransformExtensions::SetLocalPosition(Component& cp, const Vec3& newLocalPosition) {
    SetLocalPosition(cp.GetSceneObject(), newLocalPosition);
}
void TransformExtensions::SetLocalPosition(Component& cp, OptFloat x, OptFloat y, OptFloat z) {
    SetLocalPosition(cp.GetSceneObject(), x, y, z);
}

void TransformExtensions::SetPosition(SceneObject& go, const Vec3& newPosition) {
    go.GetTransform().SetPosition(newPosition);
}
void TransformExtensions::SetPosition(SceneObject& go, OptFloat x, OptFloat y, OptFloat z) {
    Engine::Transform& t = go.GetTransform();
    // The merge happens in world space, so an axis that is not given keeps its world coordinate.
    // Under a rotated parent, changing one world axis can therefore change several local ones.
    t.SetPosition(Merge(t.Position(), x, y, z));
}
void TransformExtensions::SetPosition(Component& cp, const Vec3& newPosition) {
    SetPosition(cp.GetSceneObject(), newPosition);
}
void TransformExtensions::SetPosition(Component& cp, OptFloat x, OptFloat y, OptFloat z) {
    SetPosition(cp.GetSceneObject(), x, y, z);
}

void TransformExtensions::SetLocalRotation(SceneObject& go, const Quat& newLocalRotation) {
    go.GetTransform().SetLocalRotation(newLocalRotation);
}
void TransformExtensions::SetLocalRotation(SceneObject& go, const Vec3& newLocalRotation) {
    // The angles are converted to a quaternion here, so both overloads end in the same transform
    // setter.
    go.GetTransform().SetLocalRotation(Engine::Math::Euler(newLocalRotation));
}
void TransformExtensions::SetLocalRotation(Component& cp, const Quat& newLocalRotation) {
    SetLocalRotation(cp.GetSceneObject(), newLocalRotation);
}
void TransformExtensions::SetLocalRotation(Component& cp, const Vec3& newLocalRotation) {
    SetLocalRotation(cp.GetSceneObject(), newLocalRotation);
}

void TransformExtensions::SetRotation(SceneObject& go, const Quat& newLocalRotation) {
    go.GetTransform().SetRotation(newLocalRotation);
}
void TransformExtensions::SetRotation(SceneObject& go, const Vec3& newLocalRotation) {
    // Same conversion as the local form, but the result is applied as the world rotation, so the
    // parent's rotation is not added on top.
    go.GetTransform().SetRotation(Engine::Math::Euler(newLocalRotation));
}
void TransformExtensions::SetRotation(Component& cp, const Quat& newLocalRotation) {
    SetRotation(cp.GetSceneObject(), newLocalRotation);
}
void TransformExtensions::SetRotation(Component& cp, const Vec3& newLocalRotation) {
    SetRotation(cp.GetSceneObject(), newLocalRotation);
}

void TransformExtensions::SetEulerAngles(SceneObject& go, const Vec3& eulerAngles) {
    go.GetTransform().SetEulerAngles(eulerAngles);
}
void TransformExtensions::SetEulerAngles(SceneObject& go, OptFloat x, OptFloat y, OptFloat z) {
    Engine::Transform& t = go.GetTransform();
    // Axes that are not given take whatever EulerAngles() reports at this moment, so the merge
    // works on angles and not on quaternion parts.
    t.SetEulerAngles(Merge(t.EulerAngles(), x, y, z));
}
void TransformExtensions::SetEulerAngles(Component& cp, const Vec3& eulerAngles) {
    SetEulerAngles(cp.GetSceneObject(), eulerAngles);
}
void TransformExtensions::SetEulerAngles(Component& cp, OptFloat x, OptFloat y, OptFloat z) {
    SetEulerAngles(cp.GetSceneObject(), x, y, z);
}

void TransformExtensions::SetLocalEulerAngles(SceneObject& go, const Vec3& eulerAngles) {
    go.GetTransform().SetLocalEulerAngles(eulerAngles);
}
void TransformExtensions::SetLocalEulerAngles(SceneObject& go, OptFloat x, OptFloat y, OptFloat z) {
    Engine::Transform& t = go.GetTransform();
    // Local counterpart of the merge above: the angles read and written are both relative to the
    // parent.
    t.SetLocalEulerAngles(Merge(t.LocalEulerAngles(), x, y, z));
}
void TransformExtensions::SetLocalEulerAngles(Component& cp, const Vec3& eulerAngles) {
    SetLocalEulerAngles(cp.GetSceneObject(), eulerAngles);
}
void TransformExtensions::SetLocalEulerAngles(Component& cp, OptFloat x, OptFloat y, OptFloat z) {
    SetLocalEulerAngles(cp.GetSceneObject(), x, y, z);
}

void TransformExtensions::SetScale(SceneObject& go, const Vec3& scale) {
    go.GetTransform().SetLocalScale(scale);
}
void TransformExtensions::SetScale(SceneObject& go, OptFloat x, OptFloat y, OptFloat z) {
    Engine::Transform& t = go.GetTransform();
    // Merges the local scale, leaving any parent scale out of the values. From (2,2,2) with only x
    // = 3, the object gets (3,2,2).
    t.SetLocalScale(Merge(t.LocalScale(), x, y, z));
}
void TransformExtensions::SetScale(Component& cp, const Vec3& scale) {
    SetScale(cp.GetSceneObject(), scale);
}
void TransformExtensions::SetScale(Component& cp, OptFloat x, OptFloat y, OptFloat z) {
    // The optionals are forwarded unresolved, so the object overload decides which axes to keep.
    SetScale(cp.GetSceneObject(), x, y, z);
}

} // namespace Toolkit
