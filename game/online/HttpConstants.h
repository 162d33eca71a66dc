/*
 * Holds compile-time strings for the last part of a request address, covering game configuration,
 * events, gift codes, the operator check and the cache; they carry no leading slash, so any
 * separator comes from the base address.
 */
#pragma once

// Endpoint names, appended to a server's base address as they stand.
struct HttpConstants {
    static constexpr const char* GetGameConfig = "get-game-config";
    static constexpr const char* GetEvent = "get-event";
    static constexpr const char* ClaimGiftCode = "claim-gift";
    static constexpr const char* VerifyOperator = "verify-operator";
    static constexpr const char* CreateEvent = "create-event";
    static constexpr const char* EditEvent = "edit-event";
    static constexpr const char* DeleteEvent = "delete-event";
    static constexpr const char* CreateGiftCode = "create-gift";
    static constexpr const char* CleanCache = "clean-cache";
};
