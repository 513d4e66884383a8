#pragma once
// Base of everything a scene can destroy, and the weak handle Ref<T> that tests false once its target is
// destroyed. Destruction is deferred to the end of the frame, so a handle stays true until then.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class Object {
public:
    struct Life {
        Object* object;
    };

    Object() : _life(std::make_shared<Life>(Life{this})) {}
    virtual ~Object() { _life->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& LifeToken() const { return _life; }

private:
    std::shared_ptr<Life> _life;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _life = static_cast<const Object*>(target)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _life(other.Token()), _ptr(other.Get()) {}

    T* Get() const { return _life && _life->object ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Handles compare by target; a destroyed target equals null.
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        _life.reset();
        _ptr = nullptr;
    }

    const std::shared_ptr<Object::Life>& Token() const { return _life; }
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

private:
    std::shared_ptr<Object::Life> _life;
    T* _ptr = nullptr;
};

// "Project::Scripts::Managers::LevelManager" and "LevelManager".
std::string DemangledName(const std::type_info& type);
std::string ShortName(const std::string& fullName);
template <class T> std::string FullTypeName() { return DemangledName(typeid(T)); }
template <class T> std::string TypeName() { return ShortName(DemangledName(typeid(T))); }

} // namespace Engine
