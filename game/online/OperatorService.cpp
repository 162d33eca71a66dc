/*
 * Builds the JSON forms for operator requests, posts them through GameClient and turns the reply
 * text into a GameClientCode. The public request methods choose a server, an endpoint and a form;
 * VerifyOperator and SendEvent do the posting they share, while CreateGiftCode posts for itself.
 * Replies go through ReadCode, or through ReadEvents where a list comes back, and then to the
 * caller's callback, which may be empty. The reply lambdas capture the callback and not the
 * service, so nothing is carried from one request to the next.
 */
#include "game/online/OperatorService.h"

#include <exception>
#include <stdexcept>

#include "engine/reflect/Serializer.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/GameClient.h"
#include "game/online/HttpConstants.h"
#include "game/online/HttpDefaultParams.h"

namespace {

// Looked up on each call and not cached, so a request uses the address GameSetup gives at that
// moment. With no GameSetup the base is empty and the URL is just the endpoint.
std::string GameServer() {
    GameSetup* setup = GameSetup::Instance();
    return setup ? setup->ServerUrl() : std::string();
}

std::string GiftCodeServer() {
    GameSetup* setup = GameSetup::Instance();
    return setup ? setup->ServerGiftCodeUrl() : std::string();
}

}  // namespace

nlohmann::ordered_json OperatorService::VerifyForm(const std::string& accountName, const std::string& authToken) {
    nlohmann::ordered_json form;
    // An ordered_json keeps insertion order, so the order of these assignments is the order of the
    // fields in the request.
    form[operator_auth_token] = authToken;
    form[operator_account_name] = accountName;
    return form;
}

nlohmann::ordered_json OperatorService::EventForm(const std::string& accountName, const std::string& authToken,
                                                  const EventDataConfig& event) {
    // the event's own members in their order; the server tells the three requests apart by endpoint
    nlohmann::ordered_json form = engine::JsonRecord::ToJson(event);
    // New keys go to the end of an ordered form; an event member that already had one of these
    // names would be overwritten.
    form[operator_auth_token] = authToken;
    form[operator_account_name] = accountName;
    return form;
}

nlohmann::ordered_json OperatorService::GiftCodeForm(const std::string& accountName, const std::string& authToken,
                                                     const GiftCodeItem& item, std::int32_t gameId) {
    // Starts as an explicit array so that an item without rewards is sent as the text "[]"; a
    // default json value would dump as "null".
    nlohmann::ordered_json rewards = nlohmann::ordered_json::array();
    for (const BaseItem& reward : item.Data()) rewards.push_back(engine::JsonRecord::ToJson(reward));
    nlohmann::ordered_json form;
    form[operator_auth_token] = authToken;
    form[operator_account_name] = accountName;
    // The numbers travel as decimal text, so a quantity of 5 becomes "5"; is_multi_claim below is
    // passed on unconverted.
    form["quantity"] = std::to_string(item.Quantity());
    form["type"] = std::to_string(static_cast<int>(ItemType::GiftCode));
    form["code"] = item.Code();
    // sent as text, so the client does not indent it
    form["data"] = rewards.dump();
    form["account_created"] = accountName;
    form["game_id"] = std::to_string(gameId);
    form["is_multi_claim"] = item.IsMultiClaim();
    return form;
}

// Passes on whatever code the envelope holds, failures included, where ReadEvents folds them into
// ERROR_PARAM.
GameClientCode OperatorService::ReadCode(const std::string& data) {
    try {
        return HttpDefaultParams<engine::Json>::Read(data).ClientCode();
    } catch (const std::exception& e) {
        Log::Exception(e);
        return GameClientCode::ERROR_PARAM;
    }
}

GameClientCode OperatorService::ReadEvents(const std::string& data, std::vector<EventDataConfig>& events) {
    // Cleared before anything can fail, so a caller that reuses its vector never sees old events
    // beside an error code.
    events.clear();
    try {
        const auto envelope = HttpDefaultParams<engine::Json>::Read(data);
        // A well-formed refusal ends here: the server's own code is dropped and, unlike a parse
        // failure, nothing is logged.
        if (!envelope.IsSuccess()) return GameClientCode::ERROR_PARAM;
        std::vector<EventDataConfig> list;
        // Null data in a successful answer counts as an empty list and still gives SUCCESS; an
        // object or a string is thrown to the catch below.
        if (!envelope.Data.is_null()) {
            if (!envelope.Data.is_array()) throw std::runtime_error("the server's events are not a list");
            for (const engine::Json& item : envelope.Data) {
                EventDataConfig event;
                engine::JsonRecord::FromJson(item, event, "operator events");
                list.push_back(std::move(event));
            }
        }
        // Handed over only once the whole list is read: if the third of five items throws, the two
        // before it are discarded with the local list and events stays empty.
        events = std::move(list);
        return GameClientCode::SUCCESS;
    } catch (const std::exception& e) {
        Log::Exception(e);
        return GameClientCode::ERROR_PARAM;
    }
}

void OperatorService::VerifyOperator(const std::string& baseUrl, const std::string& accountName,
                                     const std::string& authToken, bool canShowLoading, CodeCallback callback) {
    // the status is not looked at: a request that reached no server reads as SERVER_MAINTAIN
    GameClient::Instance().CreatePOST(
        baseUrl + HttpConstants::VerifyOperator, nullptr, VerifyForm(accountName, authToken),
        [callback](GameClientStatusCode, const std::string& data) {
            const GameClientCode code = ReadCode(data);
            if (callback) callback(code);
        },
        canShowLoading);
}

void OperatorService::VerifyEventOperator(const std::string& accountName, const std::string& authToken,
                                          bool canShowLoading, CodeCallback callback) {
    VerifyOperator(GameServer(), accountName, authToken, canShowLoading, std::move(callback));
}

void OperatorService::VerifyGiftCodeOperator(const std::string& accountName, const std::string& authToken,
                                             bool canShowLoading, CodeCallback callback) {
    VerifyOperator(GiftCodeServer(), accountName, authToken, canShowLoading, std::move(callback));
}

void OperatorService::SendEvent(const char* endpoint, const std::string& accountName, const std::string& authToken,
                                bool canShowLoading, const EventDataConfig& event, EventsCallback callback) {
    GameClient::Instance().CreatePOST(
        GameServer() + endpoint, nullptr, EventForm(accountName, authToken, event),
        [callback](GameClientStatusCode, const std::string& data) {
            std::vector<EventDataConfig> events;
            const GameClientCode code = ReadEvents(data, events);
            // The list lives only as long as this lambda runs, so a callback that needs it later
            // must copy it.
            if (callback) callback(code, events);
        },
        canShowLoading);
}

void OperatorService::CreateEvent(const std::string& accountName, const std::string& authToken, bool canShowLoading,
                                  const EventDataConfig& event, EventsCallback callback) {
    SendEvent(HttpConstants::CreateEvent, accountName, authToken, canShowLoading, event, std::move(callback));
}

void OperatorService::EditEvent(const std::string& accountName, const std::string& authToken, bool canShowLoading,
                                const EventDataConfig& event, EventsCallback callback) {
    SendEvent(HttpConstants::EditEvent, accountName, authToken, canShowLoading, event, std::move(callback));
}

void OperatorService::DeleteEvent(const std::string& accountName, const std::string& authToken, bool canShowLoading,
                                  const EventDataConfig& event, EventsCallback callback) {
    SendEvent(HttpConstants::DeleteEvent, accountName, authToken, canShowLoading, event, std::move(callback));
}

void OperatorService::CreateGiftCode(const std::string& accountName, const std::string& authToken,
                                     const GiftCodeItem& item, bool canShowLoading, CodeCallback callback) {
    // Without a GameSetup the form is still sent, with "0" as its game_id.
    GameSetup* setup = GameSetup::Instance();
    GameClient::Instance().CreatePOST(
        GiftCodeServer() + HttpConstants::CreateGiftCode, nullptr,
        GiftCodeForm(accountName, authToken, item, setup ? setup->GameId() : 0),
        [callback](GameClientStatusCode, const std::string& data) {
            const GameClientCode code = ReadCode(data);
            if (callback) callback(code);
        },
        canShowLoading);
}
