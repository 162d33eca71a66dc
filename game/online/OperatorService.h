#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/frame/Singleton.h"
#include "game/online/EventDataConfig.h"
#include "game/online/GameClientCode.h"
#include "game/online/GameClientStatusCode.h"
#include "game/online/GiftCodeItem.h"

// The staff requests: verifying an operator account, creating, editing and deleting server
// events, creating gift codes. Every request carries the operator's account name and token
// itself; the servers decide what an operator may do. The token never reaches the log.
class OperatorService : public Singleton<OperatorService> {
public:
    static constexpr const char* operator_auth_token = "operator_auth_token";
    static constexpr const char* operator_account_name = "operator_account_name";

    using CodeCallback = std::function<void(GameClientCode)>;
    using EventsCallback = std::function<void(GameClientCode, const std::vector<EventDataConfig>&)>;

    // On the game server and on the gift-code server: the answer's code as it came.
    void VerifyEventOperator(const std::string& accountName, const std::string& authToken, bool canShowLoading,
                             CodeCallback callback);
    void VerifyGiftCodeOperator(const std::string& accountName, const std::string& authToken, bool canShowLoading,
                                CodeCallback callback);
    // SUCCESS with the server's event list, or ERROR_PARAM with none.
    void CreateEvent(const std::string& accountName, const std::string& authToken, bool canShowLoading,
                     const EventDataConfig& event, EventsCallback callback);
    void EditEvent(const std::string& accountName, const std::string& authToken, bool canShowLoading,
                   const EventDataConfig& event, EventsCallback callback);
    void DeleteEvent(const std::string& accountName, const std::string& authToken, bool canShowLoading,
                     const EventDataConfig& event, EventsCallback callback);
    // The answer's code as it came.
    void CreateGiftCode(const std::string& accountName, const std::string& authToken, const GiftCodeItem& item,
                        bool canShowLoading, CodeCallback callback);

    // The forms as they are sent, in field order.
    static nlohmann::ordered_json VerifyForm(const std::string& accountName, const std::string& authToken);
    static nlohmann::ordered_json EventForm(const std::string& accountName, const std::string& authToken,
                                            const EventDataConfig& event);
    static nlohmann::ordered_json GiftCodeForm(const std::string& accountName, const std::string& authToken,
                                               const GiftCodeItem& item, std::int32_t gameId);

    // How the answers read. A text that is no envelope gives ERROR_PARAM (logged); one that never
    // reached a server is the client's own SERVER_MAINTAIN envelope.
    static GameClientCode ReadCode(const std::string& data);
    static GameClientCode ReadEvents(const std::string& data, std::vector<EventDataConfig>& events);

private:
    void VerifyOperator(const std::string& baseUrl, const std::string& accountName, const std::string& authToken,
                        bool canShowLoading, CodeCallback callback);
    void SendEvent(const char* endpoint, const std::string& accountName, const std::string& authToken,
                   bool canShowLoading, const EventDataConfig& event, EventsCallback callback);
};
