// Command sets: the console commands of one class, declared once in code.
//
// A class becomes a command set by giving itself a static DescribeCommands
// (the console's counterpart of Describe for fields):
//
//   class GameLoop : public engine::Component {
//       ENGINE_OBJECT(GameLoop, engine::Component)
//   public:
//       float HealthLossPerTurn = 1.0f;
//       void ChangeOctopus(bool dead);
//       void EnqueueCard(const std::string& name);
//
//       static void DescribeCommands(engine::console::CommandSetBuilder<GameLoop>& c) {
//           c.Prefix("")                                   // typed ".ChangeOctopus true"
//            .Method("ChangeOctopus", &GameLoop::ChangeOctopus, {"dead"})
//            .Method("EnqueueCard", &GameLoop::EnqueueCard, {"name"})
//            .Description("Puts the named card on top of the deck")
//            .Field("HealthLossPerTurn", &GameLoop::HealthLossPerTurn);
//       }
//   };
//   console.Register<GameLoop>();
//
// Members:
// - Method(name, fn, {parameter names}, defaults...): `fn` is a free or
//   static function, a function object (static commands), or a member
//   function (instance commands). The defaults belong to the last
//   parameters, so those may be left out when typing. A last parameter of
//   type std::vector<X> takes every remaining word.
// - Property(name, getter, setter), Property(name, getter),
//   WriteOnlyProperty(name, setter): typing the name alone reads; typing it
//   with one argument writes.
// - Field(name, &Class::member) or Field(name, &staticVariable): read and
//   written like a property.
// Options that follow a member apply to it (both halves of a property):
// Description(text), SensitiveArguments() (see console.hpp), Target(mode),
// TakesNonFiniteNumbers() (its numbers may be "nan", "inf" or "-inf",
// which are refused everywhere else).
// DefaultTarget(mode) applies to the instance members declared after it.
//
// Prefixes: Prefix("Graphics") makes "Graphics.X"; Prefix("") makes ".X";
// no Prefix call adds nothing. EnclosedBy<Outer>() puts the set inside
// another one, whose prefix (and its own enclosing sets') come first
// (command_name.hpp).
//
// Targets of instance commands: for a component type, the components of
// that type in the current engine's open scenes, chosen by the command's
// TargetMode; for any other type, what Instances(fn) lists.
//
// Parameters are taken by value or by const reference. Mistakes in a
// declaration (a wrong number of parameter names, an option with no member
// before it) throw InvalidOperationError when the set is first built, which
// is when it is registered.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/console/argument_readers.hpp"
#include "engine/console/command.hpp"
#include "engine/console/value_text.hpp"
#include "engine/core/component.hpp"
#include "engine/core/errors.hpp"

namespace engine::console {

template <class T>
class CommandSetBuilder;

struct CommandSetInfo {
    std::string typeName; // the class's name, for messages
    std::optional<std::string> prefix;
    const CommandSetInfo& (*enclosing)() = nullptr;
    std::vector<Command> commands;

    // This set's prefix after those of the sets enclosing it, outermost
    // first. Sets that enclose each other throw InvalidOperationError.
    [[nodiscard]] std::vector<std::optional<std::string>> PrefixChain() const;
};

template <class T>
concept CommandSetClass = requires(CommandSetBuilder<T>& builder) { T::DescribeCommands(builder); };

template <CommandSetClass T>
const CommandSetInfo& CommandSetOf();

namespace detail {

template <class V>
using Stored = std::remove_cvref_t<V>;

// --- what a declared callable is --------------------------------------------------

template <class F>
struct Callable;

template <class R, class... A>
struct Callable<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Class = void;
};
template <class R, class... A>
struct Callable<R (*)(A...) noexcept> : Callable<R (*)(A...)> {};

template <class R, class C, class... A>
struct Callable<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Class = C;
};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) noexcept> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const noexcept> : Callable<R (C::*)(A...)> {};

// Function objects and lambdas: their call operator's signature, called as
// static commands.
template <class F>
    requires requires { &F::operator(); }
struct Callable<F> {
    using Result = typename Callable<decltype(&F::operator())>::Result;
    using Args = typename Callable<decltype(&F::operator())>::Args;
    using Class = void;
};

template <class F>
inline constexpr bool kIsMember = std::is_member_function_pointer_v<F>;

template <class Tuple>
struct ParametersAreReadable;
template <class... A>
struct ParametersAreReadable<std::tuple<A...>> {
    static constexpr bool value =
        ((!std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>) && ...) &&
        ((!std::is_rvalue_reference_v<A>) && ...);
};

// The last K parameter types of Args, without references: the defaults.
template <std::size_t Offset, class Args, std::size_t... I>
auto TailTypes(std::index_sequence<I...>) -> std::tuple<Stored<std::tuple_element_t<Offset + I, Args>>...>;
template <std::size_t K, class Args>
using TailTuple = decltype(TailTypes<std::tuple_size_v<Args> - K, Args>(std::make_index_sequence<K>{}));

template <class Args, std::size_t... I>
auto StoredTypes(std::index_sequence<I...>) -> std::tuple<Stored<std::tuple_element_t<I, Args>>...>;
template <class Args>
using StoredTuple = decltype(StoredTypes<Args>(std::make_index_sequence<std::tuple_size_v<Args>>{}));

// --- reading the words into values --------------------------------------------------

[[noreturn]] void ThrowArgumentError(const Invocation& invocation, std::size_t parameter, std::ptrdiff_t item,
                                     const std::exception& error);
[[noreturn]] void ThrowMissingArgument(const Invocation& invocation, std::size_t parameter);

template <class V>
V ReadWord(const Invocation& invocation, std::size_t parameter, std::size_t word, std::ptrdiff_t item) {
    try {
        return invocation.readers.Read<V>(invocation.arguments[word],
                                          ReadOptions{.nonFiniteNumbers = invocation.command.nonFiniteNumbers});
    } catch (const std::exception& error) {
        ThrowArgumentError(invocation, parameter, item, error);
    }
}

template <std::size_t I, std::size_t N, class V, class Defaults>
V ReadParameter(const Invocation& invocation, const Defaults& defaults) {
    constexpr std::size_t K = std::tuple_size_v<Defaults>;
    const std::size_t given = invocation.arguments.size();
    if constexpr (I + 1 == N && IsList<V>::value) {
        if (given <= I) {
            if constexpr (K > 0)
                return std::get<K - 1>(defaults);
            else
                return V{};
        }
        V items;
        items.reserve(given - I);
        for (std::size_t word = I; word < given; ++word)
            items.push_back(ReadWord<typename V::value_type>(invocation, I, word, static_cast<std::ptrdiff_t>(word - I)));
        return items;
    } else {
        static_assert(!IsList<V>::value || I + 1 == N, "only the last parameter of a command may be a list");
        if (I < given) return ReadWord<V>(invocation, I, I, -1);
        if constexpr (I + K >= N)
            return std::get<I + K - N>(defaults);
        else
            ThrowMissingArgument(invocation, I);
    }
}

template <class Args, class Defaults, std::size_t... I>
StoredTuple<Args> ReadParameters([[maybe_unused]] const Invocation& invocation, [[maybe_unused]] const Defaults& defaults,
                                 std::index_sequence<I...>) {
    [[maybe_unused]] constexpr std::size_t N = sizeof...(I);
    // Braced initialisation reads the words left to right, so the first bad
    // one is the one reported.
    return StoredTuple<Args>{ReadParameter<I, N, std::tuple_element_t<I, StoredTuple<Args>>>(invocation, defaults)...};
}

// --- targets ----------------------------------------------------------------------

// The components that are a `type` in the current engine's open scenes.
[[nodiscard]] std::vector<Component*> FindComponents(const TypeInfo& type, TargetMode mode);
[[noreturn]] void ThrowNoTargets(const Invocation& invocation, std::string_view typeName);

template <class T>
using InstanceSource = std::function<std::vector<T*>()>;

template <class T>
std::vector<T*> FindTargets(const Invocation& invocation, const InstanceSource<T>& source, std::string_view typeName) {
    std::vector<T*> targets;
    if (source) {
        const bool all = invocation.command.target == TargetMode::AllIncludingInactive;
        for (T* t : source()) {
            if (!t) continue;
            targets.push_back(t);
            if (!all) break;
        }
    } else if constexpr (std::is_base_of_v<Component, T>) {
        for (Component* c : FindComponents(TypeOf<T>(), invocation.command.target)) targets.push_back(static_cast<T*>(c));
    }
    if (targets.empty()) ThrowNoTargets(invocation, typeName);
    return targets;
}

[[nodiscard]] std::string JoinResults(const std::vector<std::string>& results);

} // namespace detail

template <class T>
class CommandSetBuilder {
public:
    explicit CommandSetBuilder(CommandSetInfo& info)
        : info_(info), source_(std::make_shared<detail::InstanceSource<T>>()) {}

    CommandSetBuilder& Prefix(std::string prefix) {
        info_.prefix = std::move(prefix);
        return *this;
    }

    template <CommandSetClass Outer>
    CommandSetBuilder& EnclosedBy() {
        info_.enclosing = &CommandSetOf<Outer>;
        return *this;
    }

    CommandSetBuilder& DefaultTarget(TargetMode mode) {
        defaultTarget_ = mode;
        return *this;
    }

    // The objects instance commands act on, for sets that are not components.
    CommandSetBuilder& Instances(std::function<std::vector<T*>()> source) {
        *source_ = std::move(source);
        return *this;
    }

    template <class F, class... D>
    CommandSetBuilder& Method(std::string name, F fn, std::vector<std::string> parameterNames = {}, D&&... defaults) {
        Begin();
        Add<ShapeOf<F>(), false>(std::move(name), MemberKind::Method, fn, std::move(parameterNames),
                                 std::forward<D>(defaults)...);
        return *this;
    }

    template <class G, class S>
    CommandSetBuilder& Property(std::string name, G getter, S setter) {
        static_assert(detail::kIsMember<G> == detail::kIsMember<S>, "a property's getter and setter are both members or both not");
        Begin();
        Add<ShapeOf<G>(), false>(name, MemberKind::Property, getter, {});
        Add<ShapeOf<S>(), true>(std::move(name), MemberKind::Property, setter, {"value"});
        return *this;
    }
    template <class G>
    CommandSetBuilder& Property(std::string name, G getter) {
        Begin();
        Add<ShapeOf<G>(), false>(std::move(name), MemberKind::Property, getter, {});
        return *this;
    }
    template <class S>
    CommandSetBuilder& WriteOnlyProperty(std::string name, S setter) {
        Begin();
        Add<ShapeOf<S>(), true>(std::move(name), MemberKind::Property, setter, {"value"});
        return *this;
    }

    template <class V, class C>
        requires std::is_base_of_v<C, T>
    CommandSetBuilder& Field(std::string name, V C::*field) {
        Begin();
        Add<Shape::TargetFirst, false>(name, MemberKind::Field, [field](const T& self) -> V { return self.*field; }, {});
        Add<Shape::TargetFirst, true>(std::move(name), MemberKind::Field,
                                      [field](T& self, const V& value) { self.*field = value; }, {"value"});
        return *this;
    }
    template <class V>
    CommandSetBuilder& Field(std::string name, V* variable) {
        if (!variable) throw ArgumentNullError("variable");
        Begin();
        Add<Shape::Static, false>(name, MemberKind::Field, [variable]() -> V { return *variable; }, {});
        Add<Shape::Static, true>(std::move(name), MemberKind::Field, [variable](const V& value) { *variable = value; },
                                 {"value"});
        return *this;
    }

    CommandSetBuilder& Description(std::string text) {
        for (Command& c : LastMember("Description")) c.description = text;
        return *this;
    }
    CommandSetBuilder& SensitiveArguments() {
        for (Command& c : LastMember("SensitiveArguments")) c.sensitiveArguments = true;
        return *this;
    }
    CommandSetBuilder& TakesNonFiniteNumbers() {
        for (Command& c : LastMember("TakesNonFiniteNumbers")) c.nonFiniteNumbers = true;
        return *this;
    }
    CommandSetBuilder& Target(TargetMode mode) {
        for (Command& c : LastMember("Target")) {
            if (c.isStatic) throw InvalidOperationError("Target applies to instance commands only, not to \"" + c.name + "\"");
            c.target = mode;
        }
        return *this;
    }

    // Instance commands on a type the console cannot find by itself.
    [[nodiscard]] bool NeedsInstances() const noexcept {
        if constexpr (std::is_base_of_v<Component, T>) {
            return false;
        } else {
            for (const Command& c : info_.commands)
                if (!c.isStatic && !*source_) return true;
            return false;
        }
    }

private:
    // How a declared callable is called: on its own, as a member of the
    // target, or as a function object given the target first (fields).
    enum class Shape { Static, Member, TargetFirst };

    template <class F>
    static constexpr Shape ShapeOf() {
        return detail::kIsMember<F> ? Shape::Member : Shape::Static;
    }

    template <class Args, std::size_t... I>
    static auto DropFirst(std::index_sequence<I...>) -> std::tuple<std::tuple_element_t<I + 1, Args>...>;

    template <Shape kShape, class F>
    struct Signature {
        using All = typename detail::Callable<F>::Args;
        using Args = std::conditional_t<kShape == Shape::TargetFirst,
                                        decltype(DropFirst<All>(std::make_index_sequence<
                                                                (std::tuple_size_v<All> > 0 ? std::tuple_size_v<All> - 1 : 0)>{})),
                                        All>;
        using Result = typename detail::Callable<F>::Result;
    };

    void Begin() { lastBegin_ = info_.commands.size(); }

    std::span<Command> LastMember(std::string_view option) {
        if (lastBegin_ >= info_.commands.size())
            throw InvalidOperationError(std::string(option) + " must follow a member declaration in the command set of " +
                                        info_.typeName);
        return std::span<Command>(info_.commands).subspan(lastBegin_);
    }

    template <Shape kShape, bool kDiscardResult, class F, class... D>
    void Add(std::string name, MemberKind member, F fn, std::vector<std::string> parameterNames, D&&... defaults) {
        using Args = typename Signature<kShape, F>::Args;
        using R = typename Signature<kShape, F>::Result;
        constexpr std::size_t N = std::tuple_size_v<Args>;
        constexpr std::size_t K = sizeof...(D);
        static_assert(K <= N, "more defaults than parameters");
        static_assert(detail::ParametersAreReadable<Args>::value,
                      "command parameters are taken by value or by const reference");
        using Defaults = detail::TailTuple<K, Args>;
        static_assert(std::is_constructible_v<Defaults, D&&...>, "a default does not fit its parameter's type");
        constexpr bool kStatic = kShape == Shape::Static;
        constexpr bool kReturns = !std::is_void_v<R> && !kDiscardResult;
        if constexpr (kShape == Shape::Member)
            static_assert(std::is_base_of_v<typename detail::Callable<F>::Class, T>, "a member of another class");

        if (name.empty() || name.find_first_of(" \t\n\r\"'") != std::string::npos)
            throw InvalidOperationError("Command name \"" + name + "\" in the command set of " + info_.typeName +
                                        " is empty or holds spaces or quotes");
        if (parameterNames.size() != N)
            throw InvalidOperationError("Command \"" + name + "\" in the command set of " + info_.typeName + " names " +
                                        std::to_string(parameterNames.size()) + " parameters but takes " +
                                        std::to_string(N));

        Command command;
        command.name = std::move(name);
        command.member = member;
        command.isStatic = kStatic;
        command.target = defaultTarget_;
        FillParameters<Args>(command, parameterNames, std::make_index_sequence<N>{});
        constexpr bool kRest = [] {
            if constexpr (N == 0)
                return false;
            else
                return detail::IsList<detail::Stored<std::tuple_element_t<N - 1, Args>>>::value;
        }();
        command.takesRest = kRest;
        command.requiredCount = (kRest && K == 0) ? N - 1 : N - K;
        if constexpr (kReturns) command.resultTypeName = TypeNameOf<R>();

        command.invoke = [fn, defaults = Defaults(std::forward<D>(defaults)...), source = source_,
                          typeName = info_.typeName](const Invocation& invocation) -> std::optional<std::string> {
            auto values = detail::ReadParameters<Args>(invocation, defaults, std::make_index_sequence<N>{});
            if constexpr (kStatic) {
                if constexpr (kReturns) {
                    return FormatValue(std::apply(fn, values));
                } else {
                    std::apply(fn, values);
                    return std::nullopt;
                }
            } else {
                std::vector<std::string> results;
                for (T* target : detail::FindTargets<T>(invocation, *source, typeName)) {
                    auto call = [&](auto&... a) -> decltype(auto) {
                        if constexpr (kShape == Shape::Member)
                            return (target->*fn)(a...);
                        else
                            return fn(*target, a...);
                    };
                    if constexpr (kReturns)
                        results.push_back(FormatValue(std::apply(call, values)));
                    else
                        std::apply(call, values);
                }
                if constexpr (kReturns)
                    return detail::JoinResults(results);
                else
                    return std::nullopt;
            }
        };
        info_.commands.push_back(std::move(command));
    }

    template <class Args, std::size_t... I>
    static void FillParameters(Command& command, std::vector<std::string>& names, std::index_sequence<I...>) {
        (command.parameters.push_back({std::move(names[I]), TypeNameOf<detail::Stored<std::tuple_element_t<I, Args>>>()}),
         ...);
    }

    CommandSetInfo& info_;
    std::shared_ptr<detail::InstanceSource<T>> source_;
    TargetMode defaultTarget_ = TargetMode::FirstActive;
    std::size_t lastBegin_ = static_cast<std::size_t>(-1);
};

template <CommandSetClass T>
const CommandSetInfo* BuildCommandSet() {
    auto info = std::make_unique<CommandSetInfo>();
    if constexpr (requires { T::TypeName; })
        info->typeName = std::string(T::TypeName);
    CommandSetBuilder<T> builder(*info);
    T::DescribeCommands(builder);
    if (builder.NeedsInstances())
        throw InvalidOperationError("The command set of " + info->typeName +
                                    " declares instance commands but is not a component; give it Instances(...)");
    return info.release(); // lives for the whole run, like the type itself
}

template <CommandSetClass T>
const CommandSetInfo& CommandSetOf() {
    static const CommandSetInfo* info = BuildCommandSet<T>();
    return *info;
}

} // namespace engine::console
