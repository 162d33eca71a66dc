#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A composite format that cannot be applied: a malformed brace, an index past the arguments
// or a format string the value does not support.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of Format, held by value or by view for the duration of the call.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, String };

    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    FormatArg(T v) : kind_(Kind::Int), i_(v) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(char c) : kind_(Kind::String), s_(&ch_, 1), ch_(c) {}
    FormatArg(const char* s) : kind_(Kind::String), s_(s ? std::string_view(s) : std::string_view()) {}
    FormatArg(std::string_view s) : kind_(Kind::String), s_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::String), s_(s) {}
    // A char argument views its own storage, so arguments stay where they were built.
    FormatArg(const FormatArg&) = delete;
    FormatArg& operator=(const FormatArg&) = delete;

    Kind kind() const { return kind_; }
    int64_t asInt() const { return i_; }
    uint64_t asUInt() const { return u_; }
    float asFloat() const { return f_; }
    double asDouble() const { return d_; }
    bool asBool() const { return b_; }
    std::string_view asString() const { return s_; }

private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    float f_ = 0.0f;
    double d_ = 0.0;
    bool b_ = false;
    std::string_view s_;
    char ch_ = 0;
};

// Composite formatting: "{index[,alignment][:format]}" with "{{" and "}}" for literal braces.
// Numeric formats: "D<n>" (integers), "F<n>", "N<n>" (thousand separators), "G"/"R" (default text),
// and custom patterns of '0', '#', '.', ',' and '%' with literal text around them ("00", "0.0",
// "#,##0", "0'"). Rounding in formats is to nearest, ties away from zero. Strings and bools ignore
// the format. Any fault throws FormatError.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(pattern, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
    }
}

// One value with a format string as used inside a format item ("00", "F1", ...).
std::string FormatValue(const FormatArg& value, std::string_view format);

// Shortest text that reads back as the same float32 (0.4f gives "0.4"); "NaN", "Infinity", "-Infinity".
std::string ToString(float value);
// Shortest text that reads back as the same double.
std::string ToString(double value);
// "True" or "False".
std::string ToString(bool value);

template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToString(T value) {
    return std::to_string(value);
}

}  // namespace engine
