#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Files of the game's data and config folders. Calls report failure through their result and an
// optional error text instead of throwing.
class FileSystem {
public:
    // "$XDG_DATA_HOME/hellas", else "~/.local/share/hellas", unless SetDataFolder chose another.
    // Created on first use.
    static std::string DataFolder();
    // An empty path goes back to the default.
    static void SetDataFolder(const std::string& path);
    // "$XDG_CONFIG_HOME/hellas", else "~/.config/hellas"; same rules as the data folder.
    static std::string ConfigFolder();
    static void SetConfigFolder(const std::string& path);

    // `b` alone when it is absolute.
    static std::string Combine(const std::string& a, const std::string& b);
    // A name that stays one file inside the folder it is combined with: not empty, not "." or
    // "..", no separator or control character, at most 255 bytes.
    static bool IsPlainFileName(std::string_view name);
    static bool Exists(const std::string& path);
    // What a read takes at most. Settings, saves, scenes and configuration assets are far
    // smaller; a file that never ends (a link to a device) must not be read into memory.
    static constexpr std::size_t kReadLimitBytes = std::size_t{16} << 20;
    // `errorNumber` gets the operating system's error (ENOENT for a file that is not there).
    // A file of more than `limitBytes` is refused with EFBIG and read no further.
    static bool ReadAllText(const std::string& path, std::string& out, std::string* error = nullptr,
                            int* errorNumber = nullptr, std::size_t limitBytes = kReadLimitBytes);
    // Replaces the file as a whole or not at all: writes "<path>.tmp-<pid>" next to it, syncs it,
    // renames it over the target and syncs the folder. On failure the old file is untouched and
    // the temporary file is gone. A replaced file keeps its permission bits.
    static bool WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);
    // True when the file is gone afterwards, including when it never existed.
    static bool Delete(const std::string& path, std::string* error = nullptr);
    // Refuses to replace an existing target.
    static bool Move(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool CreateDirectories(const std::string& path, std::string* error = nullptr);
    // Makes `to` a copy of `from` as a whole or not at all (a hard link when the file system
    // allows one, so that a later atomic write of `from` leaves it alone). The staging name is
    // an atomic write's temporary name, so RemoveStaleTemporaries sweeps it after a crash.
    static bool CopyAtomic(const std::string& from, const std::string& to, std::string* error = nullptr);
    // Deletes the temporary files ("<name>.tmp-<pid>") that atomic writes of processes no longer
    // running left in `folder`; returns their paths.
    static std::vector<std::string> RemoveStaleTemporaries(const std::string& folder);
    // Why the data folder could not be made at its last use; empty when it exists.
    static std::string DataFolderError();

    // Makes the next atomic writes fail once this many bytes of the temporary file are written;
    // nullopt switches it off. Tests use it to fail a write part-way on any file system.
    static void SetWriteFailureAfterBytesForTesting(std::optional<size_t> bytes);
};

}  // namespace engine
