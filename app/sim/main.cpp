/*
 * Turns a command line into one RunOptions, plays either a single battle or a whole campaign with
 * it, and maps what came back to an exit status. Parsing writes straight into the options and a
 * few local flags; the rules that tie several options together are checked afterwards, because
 * they depend on which options were actually given. Both paths print through one lambda, so a
 * battle reads the same alone or within a campaign. Results go to standard output, while
 * complaints and memory figures go to standard error, which leaves the output fit for another
 * program to read. The campaign path returns on its own; what follows it serves a single battle.
 */
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/sim/StageRunner.h"
#include "game/data/DataUtility.h"

namespace {

// The range checks let "nan" through (no comparison with it is true), and "inf" passes an
// open-ended one: a run needs numbers it can count game time against.
std::string CheckFinite(std::string& text) {
    // strtod leaves end at the first character it could not use: for "1.5s" that is the "s", so
    // the text is refused, while "1.5" ends on the terminator. Empty text also ends on the
    // terminator and would read as 0, hence its own test.
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v)) return "needs a finite number, not \"" + text + "\"";
    // An empty string tells CLI11 that the value passed; any other text is the error shown.
    return {};
}

const CLI::Validator kFinite(CheckFinite, "NUMBER");

}  // namespace

// Plays a battle headless and says how it went: how balance and speed are measured.
int main(int argc, char** argv) {
    hellas::sim::RunOptions o;
    o.executable = argv[0];
    CLI::App app{"hellas-sim: plays one battle headless with a simple player and reports the outcome"};
    app.set_version_flag("--version", std::string("hellas-sim ") + HELLAS_VERSION);
    const std::map<std::string, hellas::sim::Mode> modes{{"campaign", hellas::sim::Mode::Campaign},
                                                         {"olympus", hellas::sim::Mode::Olympus},
                                                         {"hell", hellas::sim::Mode::Hell}};
    // The help names the choices in its own words, not the name-to-number table.
    app.add_option("--mode", o.mode, "Kind of battle: campaign (the default), olympus or hell")
        ->type_name("MODE")
        ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case).description(""));
    // The option is kept because o.stage holds 1 whether or not it was typed; only count() tells
    // the two apart after parsing.
    CLI::Option* stage = app.add_option("--stage", o.stage, "Campaign or Olympus stage, from 1 (an endless run starts at night 1)")
                             ->check(CLI::Range(1, 999));
    const std::map<std::string, int> difficulties{{"easy", 0}, {"normal", 1}, {"hard", 2}};
    // Kept for the same reason as the stage: a campaign and a single stage treat a missing
    // difficulty differently. The transformer swaps the word for its number before conversion, so
    // "hard" is stored as 2.
    CLI::Option* difficulty = app.add_option("--difficulty", o.difficulty, "Difficulty of a campaign stage: easy, normal or hard")
                                  ->type_name("LEVEL")
                                  ->transform(CLI::CheckedTransformer(difficulties, CLI::ignore_case).description(""));
    app.add_option("--seed", o.seed, "Seed of the random source (default 1)");
    const std::map<std::string, hellas::sim::PlayerKind> players{{"scripted", hellas::sim::PlayerKind::Scripted},
                                                                {"idle", hellas::sim::PlayerKind::Idle}};
    app.add_option("--player", o.player, "Who plays the player's side: scripted (the default) or idle")
        ->type_name("PLAYER")
        ->transform(CLI::CheckedTransformer(players, CLI::ignore_case).description(""));
    app.add_option("--speed", o.speed, "Time scale of the battle, as the speed toggle sets it (default 1)")
        ->check(kFinite)
        ->check(CLI::Range(0.1f, 8.0f));
    app.add_option("--max-seconds", o.maxSeconds, "Seconds of game time after which the run is a timeout (default 900)")
        ->check(kFinite)
        ->check(CLI::PositiveNumber);
    app.add_flag("--unlock-all", o.unlockAll, "Give the player every troop kind");
    app.add_flag("--talents-at-cap", o.talentsAtCap, "Give every talent of every troop kind its highest level");
    // The check runs only on a value that was given, so the empty default, which has its own
    // meaning, stays possible.
    app.add_option("--resources", o.resources, "Resources folder (default: the game's own)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", o.dataDir,
                   "Data folder of the player's record, kept across runs (default: a fresh temporary one, removed after)");
    bool campaign = false;
    app.add_flag("--campaign", campaign,
                 "Play the campaign in order from the profile (a fresh one by default), one line per battle");
    app.add_option("--tries", o.tries, "With --campaign: tries of a stage before giving up (default 5)")
        ->check(CLI::Range(1, 100));
    // The range starts at 1, so 0 cannot be typed and keeps its meaning of no last stage.
    CLI::Option* lastStage = app.add_option("--last-stage", o.lastStage, "With --campaign: stop after this stage (default: play every one)")
                                 ->check(CLI::Range(1, 999));
    bool keep = false;
    app.add_flag("--no-spending", keep, "With --campaign: spend no coins or experience between battles");
    app.add_flag("--log", o.log, "Show warnings and the game's information log (errors always show)");
    app.add_option("--screenshot", o.screenshot, "Write a PNG (1280x720) of the battle as a window shows it");
    // Zero is accepted here, unlike for the time limit above, which must be greater than zero.
    app.add_option("--screenshot-at", o.screenshotAt, "Seconds of game time at which the picture is taken (default 40)")
        ->check(kFinite)
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--draw-all", o.drawAll, "With --screenshot, draw every frame as a window would, not only the one shot");
    app.add_flag("--draw-memory", o.drawMemory,
                 "Print the resident memory after each minute of game time to standard error, and the last minute's "
                 "against the first; run with and without --draw-all to see what the drawing holds");
    bool json = false;
    app.add_flag("--json", json, "Print the result as one JSON object");
    app.footer("Exit status: 0 when the stage was played to an end or a timeout, 1 when it could not be played, 2 for a "
               "bad command line.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version by throwing too, with a success code; app.exit prints
        // their text and returns 0. Every real parse error becomes status 2 instead of the
        // library's own code.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        std::fprintf(stderr, "hellas-sim: %s (see --help)\n", e.what());
        return 2;
    }
    // Copies json, so it has to be created after parsing has set the flag. The flush makes each
    // battle's line appear as soon as the battle ends, even through a pipe, and ahead of its error
    // line.
    auto print = [json](const hellas::sim::RunOptions& options, const hellas::sim::RunResult& r) {
        const std::string line = json ? hellas::sim::FormatJson(options, r) : hellas::sim::FormatText(options, r);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (r.outcome == "error") std::fprintf(stderr, "hellas-sim: %s\n", r.error.c_str());
    };
    if (campaign) {
        if (stage->count() != 0 || o.mode != hellas::sim::Mode::Campaign) {
            std::fprintf(stderr, "hellas-sim: --campaign plays every campaign stage; it takes no --stage or --mode\n");
            return 2;
        }
        // A campaign without --difficulty is played on easy, not on the normal that RunOptions
        // starts with.
        if (difficulty->count() == 0) o.difficulty = 0;
        o.spend = !keep;
        bool failed = false;
        // The callback prints the options handed to it rather than o, since stage and seed belong
        // to each battle. One error marks the whole campaign as failed, whatever later battles do.
        // The returned bool is not used: a campaign that was played but not won still exits with
        // 0.
        hellas::sim::RunCampaign(o, [&](const hellas::sim::RunOptions& options, const hellas::sim::RunResult& r) {
            print(options, r);
            failed |= r.outcome == "error";
        });
        return failed ? 1 : 0;
    }
    if (lastStage->count() != 0) {
        std::fprintf(stderr, "hellas-sim: --last-stage needs --campaign\n");
        return 2;
    }
    // A campaign stage is named in full; Olympus needs its stage; an endless run needs neither.
    if ((o.mode == hellas::sim::Mode::Campaign || o.mode == hellas::sim::Mode::Olympus) && stage->count() == 0) {
        std::fprintf(stderr, "hellas-sim: --stage is required (see --help)\n");
        return 2;
    }
    // Only a campaign stage must name its difficulty; the other modes go on with the default of 1.
    if (o.mode == hellas::sim::Mode::Campaign && difficulty->count() == 0) {
        std::fprintf(stderr, "hellas-sim: --difficulty is required for a campaign stage (see --help)\n");
        return 2;
    }
    const hellas::sim::RunResult r = hellas::sim::RunStage(o);
    print(o, r);
    if (o.drawMemory) {
        // One line per whole minute, so a battle shorter than a minute prints none. A minute
        // without a heap figure shows 0.0.
        for (std::size_t i = 0; i < r.residentMb.size(); ++i)
            std::fprintf(stderr, "hellas-sim: after minute %zu of game time, %.1f MB resident, %.1f MB held on the heap\n",
                         i + 1, r.residentMb[i], i < r.heapMb.size() ? r.heapMb[i] : 0.0);
        // A comparison needs two minutes and a first figure above zero to divide by. For example,
        // 200 MB at first and 210 MB at last gives (210 / 200 - 1) * 100, printed as +5.0 %.
        if (r.residentMb.size() >= 2 && r.residentMb.front() > 0.0)
            std::fprintf(stderr, "hellas-sim: the last minute's memory is %+.1f %% of the first's\n",
                         (r.residentMb.back() / r.residentMb.front() - 1.0) * 100.0);
        // A first heap figure of 0 means it was not known, so no change is printed.
        if (r.heapMb.size() >= 2 && r.heapMb.front() > 0.0)
            std::fprintf(stderr, "hellas-sim: the last minute's heap is %+.1f %% of the first's\n",
                         (r.heapMb.back() / r.heapMb.front() - 1.0) * 100.0);
    }
    // A requested picture that is missing makes the status 1 even when the battle itself went
    // well; its result line has already been printed by then.
    if (!o.screenshot.empty() && !r.screenshotWritten) {
        std::fprintf(stderr, "hellas-sim: the picture %s could not be written%s%s\n", o.screenshot.c_str(),
                     r.screenshotError.empty() ? "" : ": ", r.screenshotError.c_str());
        return 1;
    }
    // A lost battle or a timeout still counts as played and returns 0.
    return r.outcome == "error" ? 1 : 0;
}
