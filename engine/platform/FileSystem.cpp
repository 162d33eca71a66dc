/*
 * Finds the data and config folders, reads files up to a size limit, and replaces files so that a
 * reader sees either the old content or the new. Writes and copies go to a temporary name beside
 * the target, which is then renamed over it; a crash in between leaves such a file, and
 * RemoveStaleTemporaries recognises it by its suffix. The folder overrides, the last folder error
 * and the test failure setting share one mutex, held only to copy or set them and never during
 * file work or logging.
 */
#include "engine/platform/FileSystem.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Folders {
    std::mutex mutex;
    std::string dataOverride;
    std::string configOverride;
    std::optional<size_t> failAfterBytes;
    std::string dataFolderError;
    std::string reportedFolderError;  // said once, not at every use of the folder
};

Folders& State() {
    static Folders f;
    return f;
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
    return what + " \"" + path + "\": " + std::strerror(err);
}

std::string Home() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// XDG variables count only when they hold an absolute path.
std::string XdgBase(const char* variable, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
    return Home() + "/" + fallbackUnderHome;
}

// Empty when the folder is there afterwards, else why not.
std::string MakeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (!ec && fs::is_directory(path, ec)) return {};
    return "cannot create folder \"" + path + "\": " + (ec ? ec.message() : std::string("a file of that name is in the way"));
}

std::string TemporaryName(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

// write may take fewer bytes than asked, so the loop goes on from done until all are out. With
// failAfter 40 and 100 bytes of text, at most 40 are written and the next round fails with EIO; a
// limit equal to the size lets the write succeed.
bool WriteAll(int fd, const std::string& text, std::optional<size_t> failAfter) {
    size_t done = 0;
    while (done < text.size()) {
        size_t chunk = text.size() - done;
        if (failAfter) {
            if (done >= *failAfter) {
                errno = EIO;
                return false;
            }
            chunk = std::min(chunk, *failAfter - done);
        }
        const ssize_t w = ::write(fd, text.data() + done, chunk);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    if (failAfter && *failAfter < text.size()) {
        errno = EIO;
        return false;
    }
    return true;
}

}  // namespace

// Returns the path even when the folder cannot be made; the reason is kept for DataFolderError.
std::string FileSystem::DataFolder() {
    std::string path;
    {
        std::lock_guard lock(State().mutex);
        path = State().dataOverride;
    }
    if (path.empty()) path = XdgBase("XDG_DATA_HOME", ".local/share") + "/hellas";
    const std::string error = MakeFolder(path);
    bool report = false;
    {
        std::lock_guard lock(State().mutex);
        State().dataFolderError = error;
        // A failure is logged again only when its text changes or when a success in between has
        // cleared it.
        report = !error.empty() && State().reportedFolderError != error;
        State().reportedFolderError = error;
    }
    // Nothing can be saved there: said whatever the log settings, since progress is at stake.
    if (report) Debug::LogErrorAlways("The data folder is not usable, nothing can be saved: " + error);
    return path;
}

std::string FileSystem::DataFolderError() {
    std::lock_guard lock(State().mutex);
    return State().dataFolderError;
}

// An empty path brings back the XDG folder; any other is used as given, without /hellas added.
void FileSystem::SetDataFolder(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().dataOverride = path;
}

std::string FileSystem::ConfigFolder() {
    std::string path;
    {
        std::lock_guard lock(State().mutex);
        path = State().configOverride;
    }
    if (path.empty()) path = XdgBase("XDG_CONFIG_HOME", ".config") + "/hellas";
    MakeFolder(path);  // the settings file is only read; a missing folder reads as no file
    return path;
}

void FileSystem::SetConfigFolder(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().configOverride = path;
}

// An absolute b replaces a: "data" and "x" give "data/x", but "data" and "/x" give "/x".
std::string FileSystem::Combine(const std::string& a, const std::string& b) {
    if (a.empty() || (!b.empty() && b.front() == '/')) return b;
    if (b.empty()) return a;
    return a.back() == '/' ? a + b : a + "/" + b;
}

bool FileSystem::IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name) {
        // As plain char, the bytes of non-ASCII UTF-8 letters may be negative and would count as
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool FileSystem::Exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// out is set only on success, so the caller's old text survives a failed read.
bool FileSystem::ReadAllText(const std::string& path, std::string& out, std::string* error, int* errorNumber,
                             std::size_t limitBytes) {
    auto fail = [&](const std::string& what, int err) {
        SetError(error, ErrnoText(what, path, err));
        if (errorNumber) *errorNumber = err;
        return false;
    };
    auto tooLarge = [&] {
        SetError(error, "cannot read \"" + path + "\": it is larger than " + std::to_string(limitBytes) +
                            " bytes, the most a file of the game may hold");
        if (errorNumber) *errorNumber = EFBIG;
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("cannot open", errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot read", err);
    }
    // Opening a folder read-only can succeed, so it is refused here with a clear error.
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail("cannot read", EISDIR);
    }
    // Refuses a large file before reading it. The loop checks again, since the file may grow
    // meanwhile and a pipe gives no size up front.
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limitBytes) {
        ::close(fd);
        return tooLarge();
    }
    std::string text;
    if (S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        // One byte past the limit tells a file that is too large from one that is just full.
        const size_t left = limitBytes - text.size();
        // With 10 bytes left the read asks for 11, and an eleventh byte proves the file too large;
        // at exactly the limit it asks for 1 and gets end of file. left + 1 fits the buffer, as
        // left is below its size in that case.
        const ssize_t n = ::read(fd, buffer, left < sizeof buffer ? left + 1 : sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail("cannot read", err);
        }
        if (static_cast<size_t>(n) > limitBytes - text.size()) {
            ::close(fd);
            return tooLarge();
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(text);
    if (errorNumber) *errorNumber = 0;
    return true;
}

// The order matters: write, flush, close, then rename. Until the rename the old file is untouched,
// so a failure before it only drops the temporary one.
bool FileSystem::WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error) {
    // One writer at a time, so two threads never share the temporary name.
    static std::mutex writeMutex;
    std::lock_guard writeLock(writeMutex);
    std::optional<size_t> failAfter;
    {
        std::lock_guard lock(State().mutex);
        failAfter = State().failAfterBytes;
    }
    const std::string tmp = TemporaryName(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", tmp, errno));
        return false;
    }
    auto abandon = [&](const std::string& what) {
        // Saved first, as close and unlink may overwrite errno.
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText(what, tmp, err));
        return false;
    };
    // An existing file keeps its permission bits; the mask drops the file type from st_mode. A new
    // file gets 0644 less the umask.
    if (struct stat old {}; ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (::fchmod(fd, old.st_mode & 07777) != 0) return abandon("cannot set permissions of");
    }
    if (!WriteAll(fd, text, failAfter)) return abandon("cannot write");
    // Comes before the rename, or after a power cut the name could point to a file whose content
    // never reached the disk.
    if (::fsync(fd) != 0) return abandon("cannot flush");
    // Does not go through abandon, which would close fd a second time; that number could by then
    // belong to another thread's file.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot close", tmp, err));
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot replace", path, err));
        return false;
    }
    // The rename is durable only once the folder entry is on disk; some file systems cannot
    // sync a folder, and the new file is in place either way.
    const std::string folder = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
    if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileSystem::Delete(const std::string& path, std::string* error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    SetError(error, ErrnoText("cannot delete", path, errno));
    return false;
}

bool FileSystem::Move(const std::string& from, const std::string& to, std::string* error) {
    if (!Exists(from)) {
        SetError(error, "cannot move \"" + from + "\": it does not exist");
        return false;
    }
    if (Exists(to)) {
        SetError(error, "cannot move \"" + from + "\" to \"" + to + "\": the target exists");
        return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    // rename cannot cross file systems, so there the tree is copied; the source is removed only
    // after the copy has succeeded.
    if (ec == std::errc::cross_device_link) {
        fs::copy(from, to, fs::copy_options::recursive, ec);
        if (!ec) fs::remove_all(from, ec);
    }
    if (ec) {
        SetError(error, "cannot move \"" + from + "\" to \"" + to + "\": " + ec.message());
        return false;
    }
    return true;
}

bool FileSystem::CreateDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        SetError(error, "cannot create folder \"" + path + "\"" + (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    return true;
}

// The copy is a hard link where possible, so both names may share one file. They stay independent
// only while files are replaced as WriteAllTextAtomic does; writing into either in place would
// change both.
bool FileSystem::CopyAtomic(const std::string& from, const std::string& to, std::string* error) {
    const std::string staging = TemporaryName(to);
    std::error_code ec;
    fs::remove(staging, ec);
    ec.clear();
    fs::create_hard_link(from, staging, ec);
    if (ec) {
        const std::error_code linkError = ec;
        ec.clear();
        fs::copy_file(from, staging, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(staging, ignored);
            SetError(error, "cannot copy \"" + from + "\" to \"" + to + "\": " + ec.message() +
                                " (a hard link failed too: " + linkError.message() + ")");
            return false;
        }
    }
    fs::rename(staging, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(staging, ignored);
        SetError(error, "cannot replace \"" + to + "\": " + ec.message());
        return false;
    }
    return true;
}

// Returns the paths it removed; a folder that cannot be opened gives an empty list.
std::vector<std::string> FileSystem::RemoveStaleTemporaries(const std::string& folder) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t at = name.rfind(".tmp-");
        if (at == std::string::npos || at == 0 || at + 5 >= name.size()) continue;
        const std::string digits = name.substr(at + 5);
        // At most nine digits, so the number fits stol and a pid_t; save.dat.tmp-4321 gives 4321,
        // while save.dat.tmp-old is left alone.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        // Signal 0 sends nothing and only tests for the process. An error other than ESRCH, such
        // as EPERM, means it exists, so its file stays.
        const long pid = std::stol(digits);
        // A process that still runs may be in the middle of its write.
        if (pid == ::getpid() || (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))) continue;
        std::error_code removeError;
        if (fs::is_regular_file(it->symlink_status(removeError)) && fs::remove(it->path(), removeError))
            removed.push_back(it->path().string());
    }
    return removed;
}

// Takes effect from the next WriteAllTextAtomic, which copies the value near its start; nullopt
// turns it off.
void FileSystem::SetWriteFailureAfterBytesForTesting(std::optional<size_t> bytes) {
    std::lock_guard lock(State().mutex);
    State().failAfterBytes = bytes;
}

}  // namespace engine
