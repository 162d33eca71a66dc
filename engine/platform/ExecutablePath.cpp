/*
 * Finds the program's own file and, from such a path, the resources folder. FindResources tries
 * each location in turn and records the ones it looked at, so that a message can name them when
 * none exists.
 */
#include "engine/platform/ExecutablePath.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace fs = std::filesystem;

namespace {
bool Inside(const fs::path& file, const fs::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    fs::path d = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path components, so /src/build2/app does not count as inside /src/build.
    auto [end, _] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end();
}
}  // namespace

fs::path ExecutablePath(const fs::path& fallback) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (char* base = SDL_GetBasePath()) {
        // SDL names only the folder; the file name comes from the fallback
        fs::path dir(base);
        SDL_free(base);
        if (!fallback.empty()) return dir / fallback.filename();
    }
    if (fallback.empty()) return {};
    // a bare name came through PATH, which the folder we run in does not tell
    if (!fallback.has_parent_path()) return {};
    // canonical fails for a file that does not exist, which then gives an empty path.
    fs::path f = fs::canonical(fallback, ec);
    return ec ? fs::path() : f;
}

std::string ResourceSearch::TriedList() const {
    std::string s;
    for (const fs::path& p : tried) s += (s.empty() ? "" : ", ") + p.string();
    return s;
}

ResourceSearch FindResources(const fs::path& executable, const ResourceLocations& where) {
    ResourceSearch r;
    std::error_code ec;
    // After the first folder that exists, later ones are neither checked nor recorded, so found is
    // the last entry of tried.
    auto consider = [&](const fs::path& folder) {
        if (folder.empty() || !r.found.empty()) return;
        for (const fs::path& t : r.tried)
            if (t == folder) return;
        r.tried.push_back(folder);
        if (fs::is_directory(folder, ec)) r.found = folder;
    };
    fs::path exe = executable.empty() ? fs::path() : fs::weakly_canonical(executable, ec);
    if (ec) exe.clear();
    // /opt/bin with ../share/x/resources becomes /opt/share/x/resources, so messages and the
    // duplicate check see a plain path.
    if (!exe.empty()) consider((exe.parent_path() / where.installed).lexically_normal());
    if (!exe.empty() && Inside(exe, where.buildDir)) consider(where.sourceResources);
    consider(where.installResources);
    return r;
}

ResourceSearch FindResources(const fs::path& executable) {
    return FindResources(
        executable, {HELLAS_INSTALLED_RESOURCES, HELLAS_BUILD_DIR, HELLAS_SOURCE_RESOURCES, HELLAS_INSTALL_RESOURCES});
}

}  // namespace engine
