#pragma once
// Placement of a scene object relative to its parent: position, rotation and scale. World values are
// cached: a change marks the transform and its descendants dirty, and a read recomputes only what is dirty
// (from the parent's cache), so reading an unchanged world placement is a load.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

// Told of the changes that a UI element's rectangle depends on (see RectTransform).
class TransformWatcher {
public:
    virtual void LocalScaleChanged() = 0;
    virtual void ParentChanged() = 0;

protected:
    ~TransformWatcher() = default;
};

// Told each time a transform's version moves on (see Version()), so a cache of world-space data learns of
// a move when it happens instead of asking every transform it holds at every step. A transform holds any
// number of listeners; each must be removed before it goes.
class PlacementListener {
public:
    virtual void PlacementChanged() = 0;

protected:
    ~PlacementListener() = default;

private:
    friend class Transform;
    PlacementListener* _nextListener = nullptr;
};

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
    void SetLocalPosition(const Vec3& p) {
        if (SameBits(p, _localPosition)) return;
        _localPosition = p;
        MarkDirty();
    }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q) { SetLocalRotationExactly(glm::normalize(q)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s) {
        if (SameBits(s, _localScale)) return;
        const bool changed = s != _localScale;
        _localScale = s;
        MarkDirty();
        if (changed && _watcher) _watcher->LocalScaleChanged();
    }
    Vec3 LocalEulerAngles() const { return Math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotationExactly(Math::Euler(e)); }

    Vec3 Position() const { return Vec3(World()[3]); }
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

    Mat4 LocalToWorldMatrix() const { return World(); }
    // Axes of zero scale map to zero.
    Mat4 WorldToLocalMatrix() const { return WorldInverse(); }
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(World() * Vec4(p, 1.f)); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(WorldInverse() * Vec4(p, 1.f)); }
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

    // One watcher at most; it must reset this before it goes.
    TransformWatcher* Watcher() const { return _watcher; }
    void SetWatcher(TransformWatcher* watcher) { _watcher = watcher; }

    // Changes whenever the world placement may have changed (also through a parent), so caches of
    // world-space data can tell a still object from a moved one without reading its matrices.
    uint32_t Version() const { return _version; }
    void AddListener(PlacementListener& listener);
    void RemoveListener(PlacementListener& listener);

private:
    // One bit per cached world value; each is computed from the same value of the parent, so a dirty bit
    // on a transform means the bit is dirty on all its descendants too.
    enum : uint8_t { DirtyMatrix = 1, DirtyInverse = 2, DirtyRotation = 4, DirtyScale = 8, DirtyAll = 15 };
    // Writing the value a transform holds leaves it and its descendants clean (characters and agents set
    // their place every frame, also standing still). Bit for bit, so -0 over 0 still counts as a change.
    template <class T> static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void SetLocalRotationExactly(const Quat& q) {
        if (SameBits(q, _localRotation)) return;
        _localRotation = q;
        MarkDirty();
    }
    void MarkDirty();
    const Mat4& World() const {
        if (_dirty & DirtyMatrix) UpdateWorld();
        return _world;
    }
    void UpdateWorld() const;
    const Mat4& WorldInverse() const;

    SceneObject* _object;
    TransformWatcher* _watcher = nullptr;
    PlacementListener* _listeners = nullptr; // a chain through the listeners
    Vec3 _localPosition{0.f};
    Quat _localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 _localScale{1.f};
    mutable uint8_t _dirty = DirtyAll;
    uint32_t _version = 0;
    mutable Vec3 _worldScale{1.f};
    mutable Quat _worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable Mat4 _world{1.f};
    mutable Mat4 _worldInverse{1.f};
};

} // namespace Engine
