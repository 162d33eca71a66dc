#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace hellas::test {

struct RunResult {
    int status = -1;
    std::string output;
};

// Runs a shell command line, stderr folded into the output.
inline RunResult RunCommand(const std::string& command) {
    std::string cmd = "( " + command + " ) 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.output += buf.data();
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs the built game with `args`. `environment` goes before the command as shell assignments
// ("XDG_CONFIG_HOME='/tmp/x'") or an env command ("env -u DISPLAY").
inline RunResult RunGame(const std::string& args, const std::string& environment = {}) {
    return RunCommand(environment + (environment.empty() ? "" : " ") + "'" + HELLAS_BINARY + "' " + args);
}

}  // namespace hellas::test
