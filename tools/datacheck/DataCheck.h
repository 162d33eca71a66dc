#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/data/AchievementInfo.h"
#include "game/data/BaseItem.h"
#include "game/data/WaveScenario.h"
#include "game/defs/UnitEnums.h"

class Castle;
struct TutorialStep;

// Loads every configuration asset, stage record, unit stats file, template and scene through the
// game's own loaders and lists what does not load or breaks a rule of the data. Each problem
// names the file (under the resources root) and the member.
class DataCheck {
public:
    struct Problem {
        std::string file;
        std::string member;
        std::string message;
        std::string Text() const;
    };

    // Checks the resources root that is current (engine::Resources::Root()).
    std::vector<Problem> Run();
    // What the last run found odd but playable: the data works, though maybe not as meant.
    const std::vector<Problem>& Warnings() const { return warnings_; }

private:
    void Add(const std::string& file, const std::string& member, const std::string& message);
    void Warn(const std::string& file, const std::string& member, const std::string& message);
    // The file that holds `path` with one of the extensions, relative to the resources root; the
    // path with the first extension when there is none.
    static std::string FileOf(const std::string& path, const std::vector<std::string>& extensions);

    // Reports each loader error logged since there were `before` of them as the file's; true when
    // there was one.
    bool ReportLoadErrors(const std::string& file, std::size_t before);
    // Errors logged outside any load that reported them; none may pass unseen.
    void ReportStrayErrors();
    // The asset, or none after reporting why it did not load.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& path, std::string& file);
    bool StatsFileExists(const std::string& templateName);
    bool TemplateExists(const std::string& templateName);
    // A template of the castle pool's folder.
    bool CastleTemplateExists(const std::string& templateName);
    // Every template in the folder has its stats file; the templates, loaded.
    std::vector<engine::GameObject*> TemplatesWithStats(const std::string& folder);
    // The loaded template of the castle pool's folder; none when it did not load or is no castle.
    const Castle* CastleTemplate(const std::string& name) const;
    // The population a troop takes as its template says; 0 without a template.
    std::int32_t Population(AllTroopName troop) const;
    // Troops a battle starts with count against their castle's limit at once.
    void StartingTroops(const std::string& file, const std::string& member, const std::vector<AllTroopName>& troops,
                        std::int32_t limit, const std::string& limitName);

    template <class List>
    bool NotEmpty(const std::string& file, const std::string& member, const List& list);
    void Count(const std::string& file, const std::string& member, std::size_t actual, std::size_t expected);
    void AtLeast(const std::string& file, const std::string& member, std::size_t actual, std::size_t needed,
                 const std::string& why);
    void Range(const std::string& file, const std::string& member, long long value, long long lo, long long hi,
               const char* what);
    // A key within lo..hi that no earlier entry has; `seen` gathers the keys.
    template <class E>
    void UniqueKey(const std::string& file, const std::string& member, E key, long long lo, long long hi,
                   const char* what, std::set<long long>& seen);
    void Effect(const std::string& file, const std::string& member, const std::string& name);
    void Troops(const std::string& file, const std::string& member, const std::vector<AllTroopName>& troops,
                bool playerKindsOnly = false);
    void Items(const std::string& file, const std::string& member, const std::vector<BaseItem>& items);
    void RandomItems(const std::string& file, const std::string& member, const std::vector<RandomItem>& items);
    void Waves(const std::string& file, const std::string& member, const std::vector<WaveScenario>& waves,
               bool playerKindsOnly = false);
    // A troop a battle spawns by name: a member of AllTroopName with a template in the troop
    // pool's folder and a stats file, or the spawn finds nothing and the stage cannot be played.
    void SpawnedTroop(const std::string& file, const std::string& member, AllTroopName troop);
    void SpawnedTroops(const std::string& file, const std::string& member, const std::vector<AllTroopName>& troops);
    void Quest(const std::string& file, const std::string& member, const AchievementInfo& quest);
    // Two quests of one id share one saved progress item: a problem, or only a warning where that
    // is allowed.
    void UniqueIds(const std::string& file, const std::string& member, const std::vector<AchievementInfo>& quests,
                   bool warnOnly = false);

    void LoadTemplates();
    void CheckScenes();
    void CheckGamePlay();
    void CheckGodEquipment();
    void CheckMagicBooks();
    void CheckOlympus();
    void CheckHellMode();
    void CheckRewards();
    void CheckChests();
    void CheckAchievements();
    void CheckEventQuests();
    void CheckTutorial();
    // The stage records and costs the tutorial's lessons take for granted.
    void TutorialStages(const std::string& file, const std::vector<TutorialStep>& steps);
    void CheckStages();
    void CheckStatsFiles();
    void CheckTemplates();
    void CheckCastleTemplates();
    void CheckTroopTemplates();
    // Every member of AllTroopName can be spawned: its template and its stats file exist.
    void CheckEveryTroopNameSpawns();
    // Every troop template names a heart, where hits show their blood.
    void CheckTroopHearts();

    std::vector<Problem> problems_;
    std::vector<Problem> warnings_;
    struct LoggedError {
        std::string text;
        bool reported = false;
    };
    std::vector<LoggedError> loaderErrors_;
    // Every template that loaded, by resource path.
    std::map<std::string, engine::GameObject*> templates_;
    std::set<std::string> brokenStats_;
    std::set<std::string> effects_;
};
