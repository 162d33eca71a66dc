/*
 * Appends lines to a log through one kept descriptor and swaps the file out when it is full.
 * AppendLine makes sure the right file is open, lets Roll rename it if the line would not fit,
 * then writes. The size is read from the file at opening and counted up afterwards, so the limit
 * also covers lines from earlier runs.
 */
#include "engine/platform/RollingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool Fail(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " \"" + path + "\": " + std::strerror(err);
    return false;
}

}  // namespace

bool RollingFile::Open(const std::string& path, std::string* error) {
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot open", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return Fail(error, "cannot open", path, err);
    }
    fd_ = fd;
    path_ = path;
    size_ = static_cast<std::size_t>(st.st_size);
    return true;
}

void RollingFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
    size_ = 0;
}

bool RollingFile::Roll(std::string* error) {
    // A copy, since Close clears path_.
    const std::string path = path_;
    Close();
    if (::rename(path.c_str(), OlderPath(path).c_str()) != 0) {
        // Nothing is dropped: the lines go on into the full file until it can be rolled.
        const int err = errno;
        // Reopened without an error text, so that the caller hears of the failed rename.
        Open(path, nullptr);
        return Fail(error, "cannot roll over", path, err);
    }
    return Open(path, error);
}

bool RollingFile::AppendLine(const std::string& path, std::string_view line, std::string* error) {
    bool reopen = fd_ < 0 || path != path_;
    // A file deleted while open would swallow every later line unseen.
    if (struct stat st {}; !reopen && (::fstat(fd_, &st) != 0 || st.st_nlink == 0)) reopen = true;
    if (reopen && !Open(path, error)) return false;
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text.push_back('\n');
    std::string rollError;
    // With a limit of 10 and 8 bytes in the file, "ab" plus its newline makes 11 and rolls. An
    // empty file takes even an oversized line, as rolling would gain nothing. A failed roll ends
    // the call only if no file is open; otherwise the line is written and the failure is reported
    // at the end.
    if (size_ > 0 && size_ + text.size() > limitBytes_ && !Roll(&rollError) && fd_ < 0) {
        if (error) *error = rollError;
        return false;
    }
    std::size_t done = 0;
    // write may take only part of the text or be interrupted by a signal, so the rest is offered
    // again.
    while (done < text.size()) {
        const ssize_t w = ::write(fd_, text.data() + done, text.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return Fail(error, "cannot write", path, errno);
        }
        done += static_cast<std::size_t>(w);
    }
    size_ += text.size();
    if (!rollError.empty()) {
        if (error) *error = rollError;
        return false;
    }
    return true;
}

}  // namespace engine
