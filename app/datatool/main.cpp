// The developers' data tools, run by hand on the game's asset files: copying per-level skill
// tables between troop templates, turning promo records into remote-configuration JSON and back,
// and deriving the easy and hard stages' gold from the normal ones. They change only the files
// they are pointed at, and a file only when every check passed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/reflect/Serializer.h"
#include "game/devtools/ConvertDefaultSkillTroop.h"
#include "game/devtools/ConvertRemoteConfig.h"
#include "game/devtools/Test.h"

namespace fs = std::filesystem;

namespace {

// Carries words meant for the user: main's handler prints them after the tool's name and ends with
// status 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives the whole content as it stands, with "-" meaning standard input, so promo-json can sit in
// a pipe. An empty file gives an empty text.
std::string ReadText(const std::string& file) {
    std::stringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Failure("cannot open " + file);
    text << in.rdbuf();
    return text.str();
}

engine::Json ReadJson(const std::string& file) { return engine::JsonRecord::Parse(ReadText(file), file); }

// As the data generator writes them: one space of indent, UTF-8 as is, a newline at the end.
std::string AssetText(const engine::Json& j) { return j.dump(1, ' ', false, engine::Json::error_handler_t::strict) + "\n"; }

// Whole or not at all: a temporary file beside it, renamed over it.
void WriteText(const fs::path& file, const std::string& text) {
    // The suffix goes after the full name, so "a.asset" becomes "a.asset.tmp". It lies in the same
    // folder, where a rename can replace the target in one step, and its extension is no longer
    // the one StageFiles collects.
    const fs::path temporary = file.string() + ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may meet a full disk only when it is pushed out, so the flush is tested
        // here, while the target still holds its old content.
        if (!out.flush()) throw Failure("cannot write " + temporary.string());
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        throw Failure("cannot write " + file.string());
    }
}

// A template named as under UnitsPrefabs ("Hunter") or given as a file.
fs::path TemplateFile(const fs::path& resources, const std::string& name) {
    // "Hunter" becomes UnitsPrefabs/Hunter.prefab under the resources folder, while
    // "Hunter.prefab" or "old/Hunter" is taken as a path as it stands, relative to the working
    // folder.
    if (name.find('/') != std::string::npos || name.ends_with(".prefab")) return name;
    return resources / "UnitsPrefabs" / (name + ".prefab");
}

// Works in three passes: read the templates, let the tool convert the documents in memory, then
// write. A file that cannot be read or a failed conversion therefore throws before the first
// write.
int CopySkills(const fs::path& resources, const std::vector<std::string>& defaults,
               const std::vector<std::string>& converts, bool dryRun) {
    ConvertDefaultSkillTroop tool;
    std::vector<fs::path> files;
    for (const std::string& name : defaults) {
        const fs::path file = TemplateFile(resources, name);
        tool.defaultTroops.push_back({file.string(), ReadJson(file.string())});
    }
    for (const std::string& name : converts) {
        const fs::path file = TemplateFile(resources, name);
        // Both lists grow together, so an index into tool.convertTroops is also the index of the
        // file it came from.
        files.push_back(file);
        tool.convertTroops.push_back({file.string(), ReadJson(file.string())});
    }
    std::string error;
    std::vector<std::size_t> changed;
    if (!tool.ConvertSkillData(error, &changed)) throw Failure("copy-skills: " + error + "; nothing was changed");
    std::size_t written = 0;
    for (std::size_t t : changed) {
        const std::string text = AssetText(tool.convertTroops[t].doc);
        // The finished text is compared, so a template that already has these tables in this
        // layout is left alone. It still counts as matched: with three matched and one identical,
        // the closing line says 3 matched and 2 changed.
        if (text == ReadText(files[t].string())) continue;
        if (!dryRun) WriteText(files[t], text);
        std::cout << (dryRun ? "would change " : "changed ") << files[t].string() << "\n";
        ++written;
    }
    std::cout << "copy-skills: " << changed.size() << " converted templates matched, " << written
              << (dryRun ? " would change" : " changed") << "\n";
    return 0;
}

// The stage assets of one difficulty, in the order of their names.
std::vector<fs::path> StageFiles(const fs::path& resources, const char* difficulty) {
    const fs::path folder = resources / "StageScenarios" / difficulty;
    if (!fs::is_directory(folder)) throw Failure("no folder " + folder.string());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".asset") files.push_back(entry.path());
    // Directory iteration has no fixed order, and StageGold pairs the difficulties by position, so
    // the sort is what lines the stages up.
    std::sort(files.begin(), files.end());
    return files;
}

// The file's name without its difficulty ("StageScenario_07_easy" and "StageScenario_07_normal"
// are the same stage).
std::string StageOf(const fs::path& file) {
    std::string stem = file.stem().string();
    // Cutting at the last underscore keeps the earlier ones, which belong to the stage. A name
    // without one is returned whole.
    const auto cut = stem.rfind('_');
    return cut == std::string::npos ? stem : stem.substr(0, cut);
}

// Pairs the chosen difficulty's stages with the normal ones by position, lets the tool set the
// gold on typed records, and carries just that one value back into the JSON documents. Loading and
// computing are finished before the first file is written.
int StageGold(const fs::path& resources, const std::string& which, bool dryRun) {
    const bool easy = which == "easy";
    const char* folder = easy ? "Easy" : "Hard";
    const std::vector<fs::path> normalFiles = StageFiles(resources, "Normal");
    const std::vector<fs::path> setFiles = StageFiles(resources, folder);
    Test tool;
    std::vector<engine::Json> docs;
    // Reads a stage as a typed record for the tool and, where `keep` is given, also hands over the
    // JSON it came from. The move comes last because FromJson still reads the document. Normal
    // stages pass nullptr, as they are not written back.
    auto load = [](const fs::path& file, engine::Json* keep) {
        engine::Json doc = ReadJson(file.string());
        auto stage = std::make_shared<StageScenarioScriptableObject>();
        engine::JsonRecord::FromJson(doc, *stage, file.string());
        if (keep) *keep = std::move(doc);
        return stage;
    };
    for (const fs::path& file : normalFiles) tool.stageNormal.push_back(load(file, nullptr));
    auto& stages = easy ? tool.stageEasy : tool.stageHard;
    for (std::size_t i = 0; i < setFiles.size(); ++i) {
        // Guards the pairing: were stage 03 missing from the normal folder, 04 would hold its
        // place and the stages from there on would be paired with the wrong ones. Positions past
        // the end of the normal list have no partner and are not compared here.
        if (i < normalFiles.size() && StageOf(setFiles[i]) != StageOf(normalFiles[i]))
            throw Failure("stage-gold: " + setFiles[i].string() + " and " + normalFiles[i].string() +
                          " are not the same stage; nothing was changed");
        docs.emplace_back();
        stages.push_back(load(setFiles[i], &docs.back()));
    }
    std::string error;
    if (!(easy ? tool.SetEasy(error) : tool.SetHard(error)))
        throw Failure("stage-gold: " + error + "; nothing was changed");
    std::size_t written = 0;
    for (std::size_t i = 0; i < setFiles.size(); ++i) {
        // A document without the member yields null, which differs from a number, so it gets one
        // written. An equal value leaves the file as it is.
        if (docs[i].value("goldBonus", engine::Json()) == engine::Json(stages[i]->goldBonus)) continue;
        // Setting one member of the kept document leaves the rest of the asset as it was read,
        // even members the typed record does not know.
        docs[i]["goldBonus"] = stages[i]->goldBonus;
        if (!dryRun) WriteText(setFiles[i], AssetText(docs[i]));
        std::cout << setFiles[i].filename().string() << ": goldBonus " << stages[i]->goldBonus << "\n";
        ++written;
    }
    std::cout << "stage-gold " << which << ": " << setFiles.size() << " stages, " << written
              << (dryRun ? " would change" : " changed") << "\n";
    return 0;
}

// Both directions print their result on standard output; the tool's own log line goes to
// standard error.
int PromoJson(const std::string& direction, const std::string& file) {
    // One tool object serves both ways: the get- directions fill its records and read `value`, the
    // parse- directions fill `value` and read its records. main lets through four direction names,
    // so the inner else branches stand for get-item and parse-item.
    ConvertRemoteConfig tool;
    if (direction == "get-list" || direction == "get-item") {
        const engine::Json records = ReadJson(file);
        if (direction == "get-list") {
            if (!records.is_array()) throw Failure(file + ": not a list of promo entries");
            for (const engine::Json& entry : records) {
                PopupPromoListItem item;
                engine::JsonRecord::FromJson(entry, item, file);
                tool.popupPromoList.push_back(item);
            }
            tool.GetPopupPromoList();
        } else {
            engine::JsonRecord::FromJson(records, tool.popupPromoItem, file);
            tool.GetPopupPromoItem();
        }
        std::cout << tool.value << "\n";
        return 0;
    }
    // Line breaks at the end come off before parsing, so output of the get- directions, which ends
    // in one, can be fed straight back.
    tool.value = ReadText(file);
    while (!tool.value.empty() && (tool.value.back() == '\n' || tool.value.back() == '\r')) tool.value.pop_back();
    if (direction == "parse-list") {
        if (!tool.ParsePopupList()) throw Failure(file + ": not a promo list");
        engine::Json list = engine::Json::array();
        for (const PopupPromoListItem& item : tool.popupPromoList) list.push_back(engine::JsonRecord::ToJson(item));
        std::cout << list.dump(2) << "\n";
    } else {
        if (!tool.ParsePopupItem()) throw Failure(file + ": not a promo offer");
        std::cout << engine::JsonRecord::ToJson(tool.popupPromoItem).dump(2) << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"hellas-datatool: the developers' tools for the game's data files"};
    app.require_subcommand(1);
    // Lets --resources and --dry-run also stand after the subcommand's name. Subcommands take this
    // setting over when they are added, so it has to come first.
    app.fallthrough();
    std::string resources = HELLAS_RESOURCES_DIR;
    app.add_option("--resources", resources, "Resources folder to work on (default: the checkout's)")
        ->check(CLI::ExistingDirectory);
    bool dryRun = false;
    app.add_flag("--dry-run", dryRun, "Say what would change, and change nothing");

    CLI::App* copy = app.add_subcommand(
        "copy-skills", "Copy the skills' per-level tables and their shown flags from default troop templates to the "
                       "converted templates of the same unit type");
    std::vector<std::string> defaults, converts;
    copy->add_option("--default", defaults, "Default templates (a name under UnitsPrefabs or a file)")->required();
    copy->add_option("--convert", converts, "Converted templates that take the tables")->required();

    CLI::App* promo = app.add_subcommand(
        "promo-json", "Promo records to the remote configuration's JSON text (get-list, get-item) and back (parse-list, "
                      "parse-item)");
    std::string direction, file;
    promo->add_option("direction", direction, "get-list, get-item, parse-list or parse-item")
        ->required()
        ->check(CLI::IsMember({"get-list", "get-item", "parse-list", "parse-item"}));
    promo->add_option("file", file, "The records (get-) or the JSON text (parse-); - for standard input")->required();

    CLI::App* gold = app.add_subcommand("stage-gold", "Set the easy or hard stages' gold from the normal ones");
    std::string which;
    gold->add_option("difficulty", which, "easy (x 0.5) or hard (x 1.5)")->required()->check(CLI::IsMember({"easy", "hard"}));

    // This macro returns from main on a bad command line, and also for --help, with the library's
    // own exit code.
    CLI11_PARSE(app, argc, argv);
    try {
        if (*copy) return CopySkills(resources, defaults, converts, dryRun);
        if (*promo) return PromoJson(direction, file);
        if (*gold) return StageGold(resources, which, dryRun);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hellas-datatool: %s\n", e.what());
        return 1;
    }
    return 0;
}
