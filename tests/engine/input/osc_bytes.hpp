// OSC packets written byte by byte, for the TUIO tests: well-formed ones
// as any sender writes them, and broken ones no library would write.
//
//   const auto frame = osc_test::Bundle({osc_test::Alive({1}), osc_test::Set(1, 0.5f, 0.5f), osc_test::Fseq(7)});
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace osc_test {

using Bytes = std::vector<std::byte>;
using Argument = std::variant<std::int32_t, float, double, std::int64_t, std::string>;

inline void PutString(Bytes& out, std::string_view text) {
    for (char c : text) out.push_back(static_cast<std::byte>(c));
    do out.push_back(std::byte{0});
    while (out.size() % 4 != 0);
}

template <class T>
void PutBigEndian(Bytes& out, T value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    for (std::size_t i = sizeof(T); i-- > 0;) out.push_back(static_cast<std::byte>(raw[i]));
}

inline Bytes Message(std::string_view address, const std::vector<Argument>& arguments) {
    Bytes out;
    PutString(out, address);
    std::string tags = ",";
    for (const Argument& a : arguments) tags += "ifdhs"[a.index()];
    PutString(out, tags);
    for (const Argument& a : arguments) {
        if (const auto* i = std::get_if<std::int32_t>(&a)) PutBigEndian(out, *i);
        if (const auto* f = std::get_if<float>(&a)) PutBigEndian(out, *f);
        if (const auto* d = std::get_if<double>(&a)) PutBigEndian(out, *d);
        if (const auto* h = std::get_if<std::int64_t>(&a)) PutBigEndian(out, *h);
        if (const auto* s = std::get_if<std::string>(&a)) PutString(out, *s);
    }
    return out;
}

inline Bytes Bundle(std::initializer_list<Bytes> elements) {
    Bytes out;
    PutString(out, "#bundle");
    PutBigEndian(out, std::uint64_t{1}); // "immediately"
    for (const Bytes& e : elements) {
        PutBigEndian(out, static_cast<std::int32_t>(e.size()));
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

inline Bytes Cursor(std::vector<Argument> arguments) { return Message("/tuio/2Dcur", arguments); }
inline Bytes Alive(std::initializer_list<std::int32_t> ids) {
    std::vector<Argument> a{std::string("alive")};
    for (std::int32_t id : ids) a.emplace_back(id);
    return Cursor(a);
}
inline Bytes Set(std::int32_t id, float x, float y) {
    return Cursor({std::string("set"), id, x, y, 0.0f, 0.0f, 0.0f});
}
inline Bytes Fseq(std::int32_t frame) { return Cursor({std::string("fseq"), frame}); }
inline Bytes Source(std::string name) { return Cursor({std::string("source"), std::move(name)}); }

// One frame as a sender writes it: alive, a set per touch, fseq.
struct Touch {
    std::int32_t id;
    float x, y;
};
inline Bytes Frame(std::int32_t frame, std::initializer_list<Touch> touches) {
    std::vector<std::int32_t> ids;
    for (const Touch& t : touches) ids.push_back(t.id);
    std::vector<Argument> alive{std::string("alive")};
    for (std::int32_t id : ids) alive.emplace_back(id);
    Bytes out;
    PutString(out, "#bundle");
    PutBigEndian(out, std::uint64_t{1});
    const auto add = [&out](const Bytes& e) {
        PutBigEndian(out, static_cast<std::int32_t>(e.size()));
        out.insert(out.end(), e.begin(), e.end());
    };
    add(Cursor(alive));
    for (const Touch& t : touches) add(Set(t.id, t.x, t.y));
    add(Fseq(frame));
    return out;
}

} // namespace osc_test
