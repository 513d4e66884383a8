#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Transform* Transform::Parent() const { return _object->_parent ? &_object->_parent->_transform : nullptr; }

int Transform::ChildCount() const { return static_cast<int>(_object->_children.size()); }

Transform& Transform::GetChild(int index) const {
    return _object->_children.at(static_cast<size_t>(index))->_transform;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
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
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    _object->_scene->SetParent(*_object, parent ? &parent->Object() : nullptr);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.f);
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        _localScale = {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)};
    }
    // Moving under an inactive parent (or out of one) changes the active state.
    _object->UpdateActiveInHierarchy(parent ? parent->Object().ActiveInHierarchy() : true);
}

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(Mat4(1.f), _localScale);
    const Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* p = Parent();
    _localPosition = p ? p->InverseTransformPoint(position) : position;
}

Quat Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? glm::normalize(p->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* p = Parent();
    _localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * rotation : rotation);
}

Vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale() * _localScale : _localScale;
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 dir = worldPoint - Position();
    if (Math::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Math::LookRotation(dir, up));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    const Vec3 local = _localRotation * (_localScale * p) + _localPosition;
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    const Transform* parent = Parent();
    const Vec3 inParent = parent ? parent->InverseTransformPoint(p) : p;
    const Vec3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {div(unrotated.x, _localScale.x), div(unrotated.y, _localScale.y), div(unrotated.z, _localScale.z)};
}

} // namespace Engine
