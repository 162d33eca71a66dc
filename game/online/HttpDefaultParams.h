#pragma once
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/frame/Log.h"
#include "game/online/GameClientCode.h"

// The envelope of every server answer: {"code": <GameClientCode>, "data": <T>}. T is read with
// nlohmann's from_json and written with to_json.
template <class T>
class HttpDefaultParams {
public:
    int Code = 0;
    T Data{};

    // FAIL when "code" was missing, not a whole number or no code the servers know (logged).
    GameClientCode ClientCode() const {
        if (!codeReadable || Code < static_cast<int>(GameClientCode::FAIL) ||
            Code > static_cast<int>(GameClientCode::LIMIT_REACHED)) {
            Log::Error("[Server] Unreadable answer code" + (codeReadable ? ": " + std::to_string(Code) : std::string()));
            return GameClientCode::FAIL;
        }
        return static_cast<GameClientCode>(Code);
    }
    bool IsSuccess() const { return ClientCode() == GameClientCode::SUCCESS; }

    void SetCode(GameClientCode code) {
        Code = static_cast<int>(code);
        codeReadable = true;
    }
    void SetData(T data) { Data = std::move(data); }

    // Exactly "code" then "data", with no white space.
    std::string ToText() const {
        nlohmann::ordered_json envelope;
        envelope["code"] = Code;
        envelope["data"] = Data;
        return envelope.dump();
    }

    // Throws on a text that is not a JSON object, and, when the code says SUCCESS, on a missing
    // "data" or one of the wrong shape; a failure's data is not read.
    static HttpDefaultParams Read(const std::string& text) {
        const nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the answer is not a JSON object");
        HttpDefaultParams envelope;
        const auto code = root.find("code");
        envelope.codeReadable = code != root.end() && code->is_number_integer();
        if (envelope.codeReadable) envelope.Code = code->get<int>();
        if (envelope.codeReadable && envelope.Code == static_cast<int>(GameClientCode::SUCCESS))
            envelope.Data = root.at("data").template get<T>();
        return envelope;
    }

private:
    bool codeReadable = true;
};
