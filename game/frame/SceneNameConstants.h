/*
 * Keeps the scene names as compile-time strings in one place.
 */
#pragma once

struct SceneNameConstants {
    static constexpr const char* Menu = "Menu";
    static constexpr const char* Battle = "Battle";
    static constexpr const char* UnitTest = "UnitTest";
};
