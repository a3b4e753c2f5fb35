// InlineFunction: a move-only callable kept inside a fixed buffer, never on
// the heap. Tween callbacks use it so that starting a tween allocates nothing.
//
// A callable larger than the buffer (or over-aligned, or whose move may
// throw) is refused at compile time instead of spilling to the heap: capture
// a pointer to the state rather than the state itself. An empty
// InlineFunction (default, nullptr, or a null function pointer) does nothing
// when called and tests false.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class... Args, std::size_t Capacity>
class InlineFunction<void(Args...), Capacity> {
public:
    static constexpr std::size_t kCapacity = Capacity;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> && std::is_invocable_v<std::decay_t<F>&, Args...>)
    InlineFunction(F&& f) { // NOLINT: implicit on purpose, lambdas convert
        using D = std::decay_t<F>;
        static_assert(sizeof(D) <= Capacity, "callable too large for InlineFunction: capture a pointer instead");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callable");
        static_assert(std::is_nothrow_move_constructible_v<D>, "the callable must move without throwing");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;
        }
        ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    void Reset() noexcept {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    void operator()(Args... args) {
        if (ops_) ops_->invoke(storage_, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        void (*invoke)(void*, Args&&...);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static constexpr Ops kOps{
        [](void* self, Args&&... args) { (*static_cast<D*>(self))(std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* self) noexcept { static_cast<D*>(self)->~D(); },
    };

    void MoveFrom(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }

    alignas(std::max_align_t) std::byte storage_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace engine::tween
