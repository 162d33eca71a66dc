#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The one table of member names of an enumeration, used for every text the game writes or reads
// for it (logs, resource names, keys) and by the data checker. An enumeration takes part by
// declaring, next to itself,
//     inline constexpr EnumName<E> ENames[] = {{E::A, "A"}, ...};   // in number order
//     constexpr std::span<const EnumName<E>> NameTable(E) { return ENames; }
// NameTable is found by argument lookup, so the templates below work for it wherever it is seen.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { NameTable(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

// Whether a table lists its members in rising number order with no name twice; each table is
// checked with it once, at compile time.
template <class E, std::size_t N>
constexpr bool IsNameTable(const EnumName<E> (&table)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (static_cast<std::underlying_type_t<E>>(table[i - 1].value) >= static_cast<std::underlying_type_t<E>>(table[i].value))
            return false;
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (table[i].name == table[j].name || table[i].name.empty()) return false;
    return true;
}

// The member's name; empty for a value that has no member.
template <NamedEnum E>
constexpr std::string_view NameOf(E value) {
    const std::span<const EnumName<E>> table = NameTable(value);
    if (table.empty()) return {};
    // Most tables are numbered without gaps: the slot of the value is tried first.
    using U = std::underlying_type_t<E>;
    const std::int64_t slot = std::int64_t{static_cast<U>(value)} - std::int64_t{static_cast<U>(table.front().value)};
    if (slot >= 0 && slot < static_cast<std::int64_t>(table.size()) && table[static_cast<std::size_t>(slot)].value == value)
        return table[static_cast<std::size_t>(slot)].name;
    for (const EnumName<E>& entry : table)
        if (entry.value == value) return entry.name;
    return {};
}

// The member name, or the number for a value that has no member.
template <NamedEnum E>
std::string ToString(E value) {
    const std::string_view name = NameOf(value);
    if (name.empty()) return std::to_string(static_cast<std::underlying_type_t<E>>(value));
    return std::string(name);
}

// Exact, case-sensitive match of a member name.
template <NamedEnum E>
constexpr std::optional<E> TryParse(std::string_view name) {
    for (const EnumName<E>& entry : NameTable(E{}))
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// Every member, in number order.
template <NamedEnum E>
std::vector<E> AllValues() {
    std::vector<E> out;
    for (const EnumName<E>& entry : NameTable(E{})) out.push_back(entry.value);
    return out;
}

// Every member name, in number order.
template <NamedEnum E>
std::vector<std::string> AllNames() {
    std::vector<std::string> out;
    for (const EnumName<E>& entry : NameTable(E{})) out.emplace_back(entry.name);
    return out;
}
