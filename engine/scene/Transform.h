#pragma once
// Placement of a scene object relative to its parent: position, rotation and scale. World values are
// derived from the parent chain on each read.
#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : _object(&owner) {}

    SceneObject& Object() const { return *_object; }
    Transform* Parent() const;
    // Keeps the world placement by default, as authored scenes expect.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    // Finds a descendant by a slash-separated path of names ("Slots/0").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p) { _localPosition = p; }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q) { _localRotation = glm::normalize(q); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s) { _localScale = s; }
    Vec3 LocalEulerAngles() const { return Math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& e) { _localRotation = Math::Euler(e); }

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return Math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Math::Euler(e)); }
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Math::Forward(); }
    Vec3 Right() const { return Rotation() * Math::Right(); }
    Vec3 Up() const { return Rotation() * Math::Up(); }
    void LookAt(const Vec3& worldPoint, const Vec3& up = Math::Up());

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

private:
    SceneObject* _object;
    Vec3 _localPosition{0.f};
    Quat _localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 _localScale{1.f};
};

} // namespace Engine
