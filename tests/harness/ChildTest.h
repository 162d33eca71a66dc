#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace hellas::test {

// Reads exactly `size` bytes; false when the other end closed first.
inline bool ReadAll(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// This test program again, as a child process that runs only the test `filter` names, with
// `variables` set in its environment, its output written to `output` and the descriptors
// `closeInChild` (the parent's ends of its pipes) closed. A fresh program, not a fork of the
// test that asks: it starts without that test's threads and state. The child's id, or -1.
inline pid_t StartChildTest(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& variables,
                            const std::string& output = "/dev/null", const std::vector<int>& closeInChild = {}) {
    const std::string filterArgument = "--gtest_filter=" + filter;
    std::vector<char> filterText(filterArgument.begin(), filterArgument.end());
    filterText.push_back('\0');
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (int fd : closeInChild) ::close(fd);
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    char program[] = "game_tests";
    char* argv[] = {program, filterText.data(), nullptr};
    execv("/proc/self/exe", argv);
    _exit(5);
}

}  // namespace hellas::test
