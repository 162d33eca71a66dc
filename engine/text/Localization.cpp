/*
 * Keeps the term tables of all languages in memory and answers lookups from the current one. The
 * tables load lazily: queries go through Ready(), which runs Load() the first time and again when
 * the resources root or the preferences file has changed. Load() reads each file on its own, so a
 * broken one costs only its language, then picks the current language from the saved preference.
 * Listeners live in the same State but survive a reload.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Serializer.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
// Holds the language name as SetCurrentLanguage writes it. Changing the key would forget the
// choices already saved.
constexpr const char* kPrefKey = "Localization/CurrentLanguage";

struct Language {
    std::string name;
    std::string code;
    std::map<std::string, std::string, std::less<>> terms;
};

struct State {
    bool loaded = false;
    // The root and the preferences file the tables were loaded with; Ready() compares them with
    // the present ones.
    std::filesystem::path root;
    std::string prefsFile;
    std::vector<Language> languages;
    // An index into `languages`, meaningful only while that list is not empty, so readers test for
    // empty first.
    std::size_t current = 0;
    std::set<std::string, std::less<>> reported;
    std::vector<Localization::Listener> listeners;
};

State& S() {
    static State s;
    return s;
}

void Load() {
    State& s = S();
    s.languages.clear();
    s.reported.clear();
    s.root = Resources::Root();
    s.prefsFile = PlayerPrefs::FilePath();
    // Set before any file is read, so a folder with broken or no tables is not read again on each
    // query.
    s.loaded = true;
    for (const std::string& path : Resources::ListPaths("Localization", {".json"})) {
        auto file = Resources::FindFile(path, {".json"});
        try {
            std::string text, error;
            if (!FileSystem::ReadAllText(file.string(), text, &error)) throw DataError(file.string() + ": " + error);
            Json j = JsonRecord::Parse(text, file.string());
            ReadContext ctx;
            ctx.file = file.string();
            // Local until the very end: a throw anywhere below drops the whole file, and no
            // half-filled language reaches the list.
            Language lang;
            if (!j.is_object()) ctx.Fail("expected an object");
            {
                ReadContext::Scope sc(ctx, "language");
                Codec<std::string>::Read(lang.name, j.value("language", Json()), ctx);
            }
            {
                ReadContext::Scope sc(ctx, "code");
                Codec<std::string>::Read(lang.code, j.value("code", Json()), ctx);
            }
            if (lang.name.empty() || lang.code.empty()) ctx.Fail("a language needs a \"language\" and a \"code\"");
            auto terms = j.find("terms");
            if (terms == j.end() || !terms->is_object()) ctx.Fail("missing \"terms\" object");
            for (auto it = terms->begin(); it != terms->end(); ++it) {
                ReadContext::Scope sc(ctx, "terms." + it.key());
                std::string text;
                Codec<std::string>::Read(text, it.value(), ctx);
                lang.terms.emplace(it.key(), std::move(text));
            }
            // ListPaths sorts its result, so of two files with the same code the one earlier in
            // path order is kept.
            auto same = std::find_if(s.languages.begin(), s.languages.end(),
                                     [&](const Language& l) { return l.code == lang.code; });
            if (same != s.languages.end())
                ctx.Fail("the code \"" + lang.code + "\" is taken by " + same->name + " already");
            s.languages.push_back(std::move(lang));
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
    }
    // English first, so it is the default when nothing was chosen
    std::stable_sort(s.languages.begin(), s.languages.end(),
                     [](const Language& a, const Language& b) { return a.code == "en" && b.code != "en"; });
    // Chosen only after the sort, which moves the languages about. A saved value that matches no
    // name or code leaves the first language current.
    s.current = 0;
    std::string saved = PlayerPrefs::GetString(kPrefKey, "");
    for (std::size_t i = 0; i < s.languages.size(); ++i)
        if (s.languages[i].name == saved || s.languages[i].code == saved) s.current = i;
}

// Callers that need the tables start here instead of at S(), or they could see tables from an old
// root. The list may still be empty afterwards.
State& Ready() {
    State& s = S();
    if (!s.loaded || s.root != Resources::Root() || s.prefsFile != PlayerPrefs::FilePath()) Load();
    return s;
}
}  // namespace

bool Localization::TryGetTranslation(const std::string& term, std::string& out) {
    State& s = Ready();
    if (s.languages.empty()) return false;
    const auto& terms = s.languages[s.current].terms;
    auto it = terms.find(term);
    // `out` is left untouched on failure.
    if (it == terms.end()) return false;
    out = it->second;
    return true;
}

bool Localization::HasTerm(const std::string& term) {
    std::string ignored;
    // Goes past GetTranslation, so probing for a term logs nothing.
    return TryGetTranslation(term, ignored);
}

std::string Localization::GetTranslation(const std::string& term) {
    std::string out;
    if (TryGetTranslation(term, out)) return out;
    State& s = S();
    // The set is shared by all languages: a term reported in one is not reported again after a
    // switch, only after a reload has cleared the set.
    if (s.reported.insert(term).second) Debug::LogError("[Localization] Missing term: " + term);
    return {};
}

std::vector<std::string> Localization::GetAllLanguages() {
    std::vector<std::string> out;
    for (const auto& l : Ready().languages) out.push_back(l.name);
    return out;
}

std::vector<std::string> Localization::GetAllLanguagesCode() {
    std::vector<std::string> out;
    for (const auto& l : Ready().languages) out.push_back(l.code);
    return out;
}

std::string Localization::CurrentLanguage() {
    State& s = Ready();
    return s.languages.empty() ? std::string() : s.languages[s.current].name;
}

std::string Localization::CurrentLanguageCode() {
    State& s = Ready();
    return s.languages.empty() ? std::string() : s.languages[s.current].code;
}

bool Localization::SetCurrentLanguage(const std::string& nameOrCode) {
    State& s = Ready();
    for (std::size_t i = 0; i < s.languages.size(); ++i) {
        if (s.languages[i].name != nameOrCode && s.languages[i].code != nameOrCode) continue;
        bool changed = i != s.current;
        s.current = i;
        // Saved even when the language is already current, so a default the user picks explicitly
        // is stored as a choice. The name is stored whether a name or a code was passed.
        PlayerPrefs::SetString(kPrefKey, s.languages[i].name);
        if (changed) {
            // Listeners may add or remove listeners while they run, so the loop walks a copy.
            // `current` is already set, so they read texts in the new language.
            auto listeners = s.listeners;
            for (const Listener& l : listeners)
                if (l && l.IsAlive()) World::Guard("language change listener", nullptr, l);
        }
        return true;
    }
    return false;
}

// Takes the current language from the preferences again and calls no listener, even if it differs
// from before.
void Localization::Reload() { Load(); }

// Uses S() directly, so subscribing does not load the tables. A listener added twice is called
// twice, and each removal takes out one entry.
void Localization::AddLanguageChangedListener(const Listener& l) { S().listeners.push_back(l); }
void Localization::RemoveLanguageChangedListener(const Listener& l) {
    auto& v = S().listeners;
    if (auto it = std::find(v.begin(), v.end(), l); it != v.end()) v.erase(it);
}

}  // namespace engine
