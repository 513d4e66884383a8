/*
 * Computes world placement on demand from local values and the chain of parents. Setters store a
 * local value and call MarkDirty, which pushes staleness down to the descendants; world getters
 * pull the other way, asking the parent first and then clearing only their own bit. World setters
 * convert their argument through the parent and end in the local setters. SetParent needs its
 * order of reading, moving and writing back.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Transform* Transform::Parent() const { return _object->_parent ? &_object->_parent->_transform : nullptr; }

int Transform::ChildCount() const { return static_cast<int>(_object->_children.size()); }

Transform& Transform::GetChild(int index) const {
    // A negative index becomes a huge size_t, so at() throws std::out_of_range for it as it does
    // for one past the end.
    return _object->_children.at(static_cast<size_t>(index))->_transform;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    // An empty path returns this transform itself. "Slots/0" takes "Slots" in the first round and
    // "0" in the second.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of that name wins and there is no way back: a later sibling with the
        // same name is not searched.
        for (const auto& child : at->_object->_children)
            if (child->Name() == name) {
                next = &child->_transform;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse itself as parent.
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::MarkDirty() {
    // Then every descendant is dirty already, and nothing read it since its version last changed.
    if (_dirty == DirtyAll) return;
    _dirty = DirtyAll;
    // Moves on before the listeners are called, so one that reads Version() sees the new number.
    ++_version;
    for (PlacementListener* l = _listeners; l; l = l->_nextListener)
        l->PlacementChanged();
    for (const auto& child : _object->_children) child->_transform.MarkDirty();
}

void Transform::AddListener(PlacementListener& listener) {
    listener._nextListener = _listeners;
    _listeners = &listener;
}

void Transform::RemoveListener(PlacementListener& listener) {
    // Walks the links rather than the listeners, so the head needs no special case. An unknown
    // listener changes nothing.
    for (PlacementListener** at = &_listeners; *at; at = &(*at)->_nextListener)
        if (*at == &listener) {
            *at = listener._nextListener;
            listener._nextListener = nullptr;
            return;
        }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // World values depend on the old parents, so they must be read before the move. Reading them
    // also clears their dirty bits, which keeps the MarkDirty below from returning early.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    _object->_scene->SetParent(*_object, parent ? &parent->Object() : nullptr);
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.f);
        // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
        // scale is zero no local value can restore it, so the world scale is kept as it is.
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    // Moving under an inactive parent (or out of one) changes the active state.
    _object->UpdateActiveInHierarchy(parent ? parent->Object().ActiveInHierarchy() : true);
    if (_watcher) _watcher->ParentChanged();
}

void Transform::UpdateWorld() const {
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    // The columns are the scaled rotation axes and the position, which equals translation *
    // rotation * scale without multiplying three matrices.
    const Mat4 local(Vec4(r[0] * _localScale.x, 0.f), Vec4(r[1] * _localScale.y, 0.f),
                     Vec4(r[2] * _localScale.z, 0.f), Vec4(_localPosition, 1.f));
    const Transform* p = Parent();
    // The parent's World() refreshes itself first. With a parent at x = 10 and scale 2, a local x
    // of 1 ends up at 12.
    _world = p ? p->World() * local : local;
    _dirty &= ~DirtyMatrix;
}

const Mat4& Transform::WorldInverse() const {
    if (_dirty & DirtyInverse) {
        auto inv = [](float s) { return s != 0.f ? 1.f / s : 0.f; };
        // For a unit rotation the transpose is the inverse.
        const glm::mat3 r = glm::transpose(glm::mat3_cast(_localRotation));
        const Vec3 s(inv(_localScale.x), inv(_localScale.y), inv(_localScale.z));
        // Scale^-1 * Rotation^-1 * Translation^-1.
        glm::mat3 sr;
        // Multiplying each column by s scales the rows, so the inverse scale applies after the
        // inverse rotation. With position 5 and scale 2 the translation becomes -2.5, and a
        // parent-space 9 maps to 4.5 - 2.5 = 2.
        for (int c = 0; c < 3; ++c) sr[c] = r[c] * s;
        const Mat4 local(Vec4(sr[0], 0.f), Vec4(sr[1], 0.f), Vec4(sr[2], 0.f), Vec4(-(sr * _localPosition), 1.f));
        const Transform* p = Parent();
        // The inverse of parent * local has its factors in reverse order.
        _worldInverse = p ? local * p->WorldInverse() : local;
        _dirty &= ~DirtyInverse;
    }
    return _worldInverse;
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(position) : position);
}

Quat Transform::Rotation() const {
    if (_dirty & DirtyRotation) {
        const Transform* p = Parent();
        // Normalised at each level so that rounding errors don't build up down a deep chain.
        _worldRotation = p ? glm::normalize(p->Rotation() * _localRotation) : _localRotation;
        _dirty &= ~DirtyRotation;
    }
    return _worldRotation;
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* p = Parent();
    SetLocalRotationExactly(glm::normalize(p ? glm::inverse(p->Rotation()) * rotation : rotation));
}

Vec3 Transform::LossyScale() const {
    if (_dirty & DirtyScale) {
        const Transform* p = Parent();
        // A product per axis, which ignores the skew that a rotated child gets under an unevenly
        // scaled parent.
        _worldScale = p ? p->LossyScale() * _localScale : _localScale;
        _dirty &= ~DirtyScale;
    }
    return _worldScale;
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 dir = worldPoint - Position();
    // Points closer than about 1e-6 give no usable direction, so the rotation stays as it is.
    if (Math::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Math::LookRotation(dir, up));
}

} // namespace Engine
