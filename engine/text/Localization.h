#pragma once
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

// Term tables, one file per language: "Localization/<code>.json" under the resources root,
//   { "language": "English", "code": "en", "terms": { "Term": "Text", ... } }
// The current language is remembered in the preferences (and read again when the preferences
// come from another data folder). A missing term gives the empty text and one logged error per
// term. A second file with a language's code is left out with an error.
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

    // Heard after every switch to another language; a listener bound to a scene object falls
    // silent once it is destroyed.
    using Listener = Delegate<void()>;
    static void AddLanguageChangedListener(const Listener& l);
    static void RemoveLanguageChangedListener(const Listener& l);
    static void AddLanguageChangedListener(void (*l)()) { AddLanguageChangedListener(Listener::Function(l)); }
    static void RemoveLanguageChangedListener(void (*l)()) { RemoveLanguageChangedListener(Listener::Function(l)); }
};

}  // namespace engine
