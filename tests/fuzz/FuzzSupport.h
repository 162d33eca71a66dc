#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace hellas::fuzz {

// Boots the engine headless once per process: a fresh data folder and settings folder under
// the temporary folder, the game's own resources, a world, quiet logs and fixed device clocks,
// so that every run of an input sees the same start.
void Boot();

// The data folder of this process; emptied by ClearDataFolder.
const std::string& DataFolder();
void ClearDataFolder();

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

// Reports a broken promise of the code under test and stops the run, so the fuzzer keeps the
// input that showed it.
[[noreturn]] void Fail(const std::string& what, const std::string& detail = {});

}  // namespace hellas::fuzz
