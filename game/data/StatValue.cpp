/*
 * Looks up a keyed number in a configuration list and can turn a stored percent into a fraction.
 */
#include "game/data/StatValue.h"

#include "game/frame/Log.h"

HELLAS_REGISTER_RECORD(StatValue)

float StatValue::Find(const std::optional<std::vector<StatValue>>& stats, const std::string& key, bool logWarning,
                      bool calculatePercent, const char* tag) {
    if (!stats) return 0.0f;
    // Starts as an empty stat, so a failed search yields 0. With duplicate keys the first entry
    // wins.
    StatValue found;
    for (const StatValue& s : *stats) {
        if (s.Key() == key) {
            found = s;
            break;
        }
    }
    if (logWarning && (found.Value() == 0.0f || found.Key().empty()))
        Log::Error(std::string(tag) + " Item null or empty: " + key);
    // A stored 25 marked as a percent gives 0.25 when a fraction is asked for.
    return calculatePercent && found.IsPercent() ? found.Value() / 100.0f : found.Value();
}
