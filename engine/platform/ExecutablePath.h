#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The running program's own file, as the system reports it (/proc/self/exe, else SDL's base
// path), so a program started by name through PATH knows where it lies. `fallback` (argv[0])
// is used only when the system cannot say. Empty when nothing names a file.
std::filesystem::path ExecutablePath(const std::filesystem::path& fallback = {});

// Where a program's resources folder is looked for, first match wins:
//   1. the installed folder beside the program, <prefix>/share/<app>/resources for
//      <prefix>/bin/<program>
//   2. the source tree's folder, only for a program inside the build folder it was built in
//   3. the folder of the configured install prefix (the program was copied elsewhere)
struct ResourceLocations {
    std::filesystem::path installed;  // relative to the program's folder: ../share/<app>/resources
    std::filesystem::path buildDir;   // the build folder; empty when not known
    std::filesystem::path sourceResources;
    std::filesystem::path installResources;
};

struct ResourceSearch {
    std::filesystem::path found;  // empty when no folder exists
    std::vector<std::filesystem::path> tried;
    // "a, b, c" for a message
    std::string TriedList() const;
};

ResourceSearch FindResources(const std::filesystem::path& executable, const ResourceLocations& where);
// The locations this build was configured with.
ResourceSearch FindResources(const std::filesystem::path& executable);

}  // namespace engine
