#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The member name at `value` in a table of names numbered from 0, or the number for a value that
// has no member.
template <std::size_t N>
std::string NameOrNumber(const char* const (&names)[N], std::int32_t value) {
    if (value < 0 || static_cast<std::size_t>(value) >= N) return std::to_string(value);
    return names[value];
}
