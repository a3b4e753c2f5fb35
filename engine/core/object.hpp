// Object identity and safe references.
//
// Every engine object (scene objects, components, scenes, data assets) is an
// Object with a name and a handle. A handle is a slot index plus a
// generation: when the object dies its slot's generation moves on, so a
// handle kept by a waiting task or a stored field reads as "gone" instead of
// pointing at freed memory. Ref<T> pairs a pointer with its handle and is
// the one way to hold on to an object you do not own.
//
// Threading: objects are created and destroyed on the main thread. Ref::Get
// may be called from any thread (it reads the slot table without a lock),
// but using the object it returns from another thread is the caller's risk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class TypeInfo;
template <class T> const TypeInfo& TypeOf();

struct ObjectHandle {
    std::uint32_t index = 0;      // 0 is never a live slot
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNull() const noexcept { return index == 0; }
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

// Declares the reflection hooks of an Object type. Put it first in the class
// body; Base is the direct base class. The type's fields and methods are
// described by an optional `static void Describe(engine::TypeBuilder<T>&)`.
#define ENGINE_OBJECT(Class, BaseClass)                                                          \
public:                                                                                          \
    using Super = BaseClass;                                                                     \
    static constexpr std::string_view TypeName = #Class;                                         \
    [[nodiscard]] const ::engine::TypeInfo& GetType() const override { return ::engine::TypeOf<Class>(); } \
                                                                                                 \
private:

class Object {
public:
    using Super = void;
    static constexpr std::string_view TypeName = "Object";

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] virtual const TypeInfo& GetType() const;

    // Objects live in the object arena (object_arena.hpp). Sized delete
    // relies on the virtual destructor to pass the dynamic type's size.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    // Scene objects, scenes and assets keep a name; a component's name is
    // its scene object's.
    [[nodiscard]] virtual const std::string& GetName() const noexcept = 0;
    virtual void SetName(std::string name) = 0;

    [[nodiscard]] ObjectHandle Handle() const noexcept { return handle_; }
    // A number unique among the objects alive in this process.
    [[nodiscard]] std::uint64_t InstanceId() const noexcept {
        return (std::uint64_t(handle_.generation) << 32) | handle_.index;
    }

    // Whether the object is still alive (its handle is current).
    [[nodiscard]] static bool IsAlive(ObjectHandle handle) noexcept;

    // Called once just before the object dies, after its own destruction
    // callbacks. Used by tasks and routines that must stop with their owner.
    // Returns an id for RemoveDestroyListener.
    std::uint32_t AddDestroyListener(std::function<void()> listener);
    void RemoveDestroyListener(std::uint32_t id);

    // The text form shown in listings: "name (Type)".
    [[nodiscard]] std::string ToString() const;

protected:
    // Runs the destroy listeners once; the destructor calls it if no one did.
    void NotifyDestroyed();

private:
    // Kept small: the frame loop walks components one after another, and
    // what it touches per component should fit in one cache line. Destroy
    // listeners, rarely used, live in a side table.
    ObjectHandle handle_;
    bool hasDestroyListeners_ = false;
    bool destroyNotified_ = false;
};

// An object that keeps its own name.
class NamedObject : public Object {
public:
    [[nodiscard]] const std::string& GetName() const noexcept override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }

private:
    std::string name_;
};

// A non-owning reference that knows when its object has died.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept : ptr_(object), handle_(object ? object->Handle() : ObjectHandle{}) {}
    Ref(T& object) noexcept : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) noexcept : ptr_(other.Get()), handle_(ptr_ ? other.Handle() : ObjectHandle{}) {}

    // The object, or nullptr when none was set or it has died.
    [[nodiscard]] T* Get() const noexcept { return ptr_ && Object::IsAlive(handle_) ? ptr_ : nullptr; }
    // Dereferences a reference that must be alive; throws InvalidOperationError if it is not.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    // True when a reference was set, even if its object has died since.
    [[nodiscard]] bool WasSet() const noexcept { return !handle_.IsNull(); }
    [[nodiscard]] ObjectHandle Handle() const noexcept { return handle_; }
    void Reset() noexcept { *this = Ref(); }

    // Two references are equal when they name the same object, or both are empty or dead.
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
        return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
    }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }

private:
    T* Checked() const;
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

[[noreturn]] void ThrowDeadReference(std::string_view typeName, bool wasSet);

template <class T>
T* Ref<T>::Checked() const {
    if (T* p = Get()) return p;
    ThrowDeadReference(T::TypeName, WasSet());
}

} // namespace engine
