/*
 * Keeps two effect template names as compile-time strings for lookups by name.
 */
#pragma once

// Effect template names.
struct EffectNameConstants {
    static constexpr const char* SelectionBuffAura = "SelectionBuffAura";
    static constexpr const char* SelectionBuffAuraEnemy = "SelectionBuffAuraEnemy";
};
