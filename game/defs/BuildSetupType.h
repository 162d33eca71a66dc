#pragma once
#include <cstdint>

// Which build a tester is holding; only shown on the build label.
enum class BuildSetupType : std::int32_t { ANDROID_FREE = 0, IOS_GLOBAL = 1, OPERATOR = 2, TEST = 3 };
