#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
class TypeInfo;
}
class PlayerRoammingData;

// The ranges of the record's balances, counts and levels. Every change of a balance or counter
// is worked out in 64 bits and held to its range, so a value at its limit stays there rather
// than wrapping; the values of a loaded file are held to the same ranges.
class SavedRanges {
public:
    static constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Seconds since 1970 up to the end of the year 9999, the dates the game's clock can show.
    static constexpr std::int64_t kLatestSeconds = 253402300799;

    static constexpr std::int32_t Held(std::int64_t value, std::int32_t lo = 0, std::int32_t hi = kMax) {
        return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
    }
    // One more, unless the counter is at its limit.
    static constexpr std::int32_t Counted(std::int32_t value) { return Held(std::int64_t{value} + 1); }

    // Holds the counts and levels of a record read from `file`; each value moved is added to
    // `errors` as a bad member is ("<file>: <member path>: <why>"), member paths written as the
    // file names them.
    static void HoldLoaded(PlayerRoammingData& record, const std::string& file, std::vector<std::string>& errors);

private:
    SavedRanges(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}
    void Walk(PlayerRoammingData& record);
    template <class T>
    void Hold(const std::string& member, T& value, std::int64_t lo, std::int64_t hi);
    // The file key of a member of a record type, such as "04" for the chest star points.
    static std::string Key(const engine::TypeInfo& type, const char* name);

    const std::string& file_;
    std::vector<std::string>& errors_;
};
