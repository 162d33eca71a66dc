#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A log written a line at a time into a file that stays open between lines. Once a line would
// take the file past its size limit, the file becomes "<path>.1" (replacing the older one) and a
// new file is begun, so the log never holds more than about twice the limit. Each line is one
// write, so a process killed between lines loses none of them.
class RollingFile {
public:
    static constexpr std::size_t kDefaultLimitBytes = std::size_t{4} << 20;

    explicit RollingFile(std::size_t limitBytes = kDefaultLimitBytes) : limitBytes_(limitBytes) {}
    ~RollingFile() { Close(); }
    RollingFile(const RollingFile&) = delete;
    RollingFile& operator=(const RollingFile&) = delete;

    // Appends `line` and a newline to the file at `path`, opening it first when another file (or
    // none) is open, or when the open one was deleted. False, with the reason, when the line
    // could not be written, or when the full file could not be rolled over (the line is then in
    // the full file).
    bool AppendLine(const std::string& path, std::string_view line, std::string* error = nullptr);
    void Close();
    void SetLimitBytes(std::size_t limitBytes) { limitBytes_ = limitBytes; }

    static std::string OlderPath(const std::string& path) { return path + ".1"; }

private:
    bool Open(const std::string& path, std::string* error);
    bool Roll(std::string* error);

    int fd_ = -1;
    std::string path_;
    std::size_t size_ = 0;
    std::size_t limitBytes_;
};

}  // namespace engine
