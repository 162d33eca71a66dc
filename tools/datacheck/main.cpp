// Checks the game data under a resources folder: every configuration asset, campaign stage
// record, unit stats file and player unit template, loaded through the game's own loaders.
//   datacheck [--root <resources folder>]
// Prints one line per problem ("<file>: <member>: <what is wrong>") and exits with 1 when there
// is any, 0 when the data is sound, 2 on a bad command line. Warnings ("warning: <file>: ...")
// name what plays but may not be meant; they alone leave the exit code at 0.
#include <cstdio>
#include <iostream>
#include <string>

#include "DataCheck.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

int main(int argc, char** argv) {
    std::string root;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            std::cerr << "usage: datacheck [--root <resources folder>]\n";
            return 2;
        }
    }
    engine::AppOptions options;
    options.headless = true;
    options.executable = argv[0];
    options.resources = root;
    std::string error;
    if (!engine::Application::Configure(options, &error)) {
        std::cerr << "datacheck: " << error << "\n";
        return 2;
    }
    engine::World world;

    DataCheck check;
    const auto problems = check.Run();
    for (const auto& w : check.Warnings()) std::cout << "warning: " << w.Text() << "\n";
    for (const auto& p : problems) std::cout << p.Text() << "\n";
    if (!problems.empty()) {
        std::cout << "datacheck: " << problems.size() << " problem(s) in " << engine::Resources::Root().string()
                  << "\n";
        return 1;
    }
    std::cout << "datacheck: the data under " << engine::Resources::Root().string() << " is sound\n";
    return 0;
}
