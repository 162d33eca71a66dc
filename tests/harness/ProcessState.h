#pragma once

namespace hellas::test {

// Puts back what the game keeps for the whole process (the battle's chosen mode and stage, the
// log switch, the loaded data cache, ...) as it is when a process starts, so that a test run in
// one process with others sees what it would see alone. Runs before every test.
void ResetProcessState();

}  // namespace hellas::test
