#pragma once
#include <cstdint>
#include <string>

#include "game/frame/EventDispatcher.h"
#include "game/frame/Installed.h"

class GameSetup;
class IPlayerRecord;

// The start-up work of the floors above the frame: the server client, the ads, analytics and
// remote configuration, the quests and the menu's loading notices. The menu floor installs it;
// without it the start-up object only reads its settings, sets its clocks and keeps the pause.
class IStartupServices : public Installed<IStartupServices> {
public:
    virtual ~IStartupServices() = default;

    // At Awake: the server client's loading notices go to `setup`, and the ads start loading.
    virtual void Awake(GameSetup& setup) = 0;
    // At OnDestroy, when Awake ran: the notices are let go.
    virtual void OnDestroy(GameSetup& setup) = 0;

    // The start-up sequence, step by step.
    virtual void ApplyGraphicSetting(std::int32_t graphicSetting) = 0;
    virtual void ConnectServer(const GameSetup& setup, const std::string& authToken) = 0;
    virtual void StartQuestsAndEvents() = 0;
    virtual void InitAnalytics(bool canLogEvent) = 0;
    // The player's user properties; `day` counts days since the first start, the first as 1.
    virtual void ReportPlayer(const IPlayerRecord& record, std::int32_t day) = 0;

    // A finished ad show (AdsShowComplete) is counted in the record by its kind.
    virtual void CountAdShown(const EventParam& param, IPlayerRecord& record) = 0;
    virtual void ShowLoading() = 0;
    virtual void HideLoading() = 0;
};
