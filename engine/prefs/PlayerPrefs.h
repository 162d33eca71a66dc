#pragma once
#include <string>

namespace engine {

// The device's small key-value store, kept in "<data folder>/prefs.json". Values are typed: a
// key written as a float reads as the default through GetInt, and so on. Every change is written
// through at once (atomically); a file that cannot be read is moved aside to
// "prefs.json.corrupt-<timestamp>" and the store starts empty.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store now; false (and an error in the log) when the file could not be written.
    static bool Save();
    // Drops the values in memory; the next call reads the file of the current data folder.
    static void Reload();
    // "<data folder>/prefs.json".
    static std::string FilePath();
};

}  // namespace engine
