#pragma once
#include <string>
#include <vector>

namespace engine {

// Term tables, one file per language: "Localization/<code>.json" under the resources root,
//   { "language": "English", "code": "en", "terms": { "Term": "Text", ... } }
// The current language is remembered in the preferences. A missing term gives the empty text
// and one logged error per term.
class Localization {
public:
    // The text of `term` in the current language; empty when the term is unknown.
    static std::string GetTranslation(const std::string& term);
    static bool TryGetTranslation(const std::string& term, std::string& out);
    static bool HasTerm(const std::string& term);

    static std::vector<std::string> GetAllLanguages();
    static std::vector<std::string> GetAllLanguagesCode();
    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    // By name or by code; false when there is no such language. Listeners hear of the switch.
    static bool SetCurrentLanguage(const std::string& nameOrCode);
    // Reads the tables again from the resources root.
    static void Reload();

    using Listener = void (*)();
    static void AddLanguageChangedListener(Listener l);
    static void RemoveLanguageChangedListener(Listener l);
};

}  // namespace engine
