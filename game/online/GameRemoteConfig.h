#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Serializer.h"
#include "game/frame/Singleton.h"
#include "game/online/IRemoteConfigService.h"
#include "game/online/PopupPromoItem.h"

// The remote configuration of the promo offers: how many may show in one run of the game and
// which exist, in which order. Values are read only after a fetch succeeded; a later failing
// fetch keeps them.
class GameRemoteConfig : public Singleton<GameRemoteConfig> {
public:
    static constexpr const char* kPopupPromoShowPerPlay = "popup_promo_show_per_play";
    static constexpr const char* kPopupPromoList = "popup_promo_list";

    // Stores whether the service can be used and, when it can, starts a fetch.
    void Init(bool serviceUsable);
    // Another fetch when the service can be used.
    void ReloadDataAsync();
    bool IsAvailable() const { return serviceUsable_; }
    bool canRemote() const { return canRemote_; }

    // The value of `key` read as T: an integer, an optional record or an optional list of
    // records. T's default before a successful fetch, for an empty value and for a text that
    // cannot be read as T (the fault is logged).
    template <class T>
    T GetValue(const std::string& key) const;

    std::int32_t GetLimitNumberShowPopupPrommo() const;
    // The offers in display order (built afresh each time), or none before a successful fetch.
    std::optional<std::vector<std::shared_ptr<PopupPromoItem>>> GetListPopupPromo() const;

    // The service the values come from; the desktop's own until one is set. Null goes back to it.
    void SetService(std::shared_ptr<IRemoteConfigService> service);
    IRemoteConfigService& Service();
    // A new run of the game: nothing fetched, the desktop's own service again.
    void Reset();

private:
    void FetchDataAsync();
    void FetchComplete(RemoteFetchTask task);
    template <class T>
    static T Read(const nlohmann::json& json);

    // Set where the service answers, read by the main thread.
    std::atomic<bool> serviceUsable_{false};
    std::atomic<bool> canRemote_{false};
    std::shared_ptr<IRemoteConfigService> service_;
};

namespace remote_config_detail {
template <class T>
struct IsOptionalList : std::false_type {};
template <class T>
struct IsOptionalList<std::optional<std::vector<T>>> : std::true_type {
    using Item = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Item = T;
};
void LogFault(const std::string& key, const std::exception& e);
}  // namespace remote_config_detail

template <class T>
T GameRemoteConfig::Read(const nlohmann::json& json) {
    if constexpr (std::is_integral_v<T>) {
        // Only a whole number in range: "abc", 1.5 or a list is a fault, not a value.
        if (!json.is_number_integer()) throw engine::DataError("not a whole number: " + json.dump());
        const bool huge = json.is_number_unsigned() &&
                          json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        const auto value = json.get<std::int64_t>();
        if (huge || value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
            throw engine::DataError("out of range: " + json.dump());
        return static_cast<T>(value);
    } else if constexpr (remote_config_detail::IsOptionalList<T>::value) {
        using Item = typename remote_config_detail::IsOptionalList<T>::Item;
        if (!json.is_array()) throw engine::DataError("not a list: " + json.dump());
        std::vector<Item> items;
        items.reserve(json.size());
        for (const nlohmann::json& entry : json) {
            Item item;
            engine::JsonRecord::FromJson(entry, item);
            items.push_back(std::move(item));
        }
        return items;
    } else {
        static_assert(remote_config_detail::IsOptional<T>::value, "an integer, an optional record or an optional list");
        typename remote_config_detail::IsOptional<T>::Item record;
        engine::JsonRecord::FromJson(json, record);
        return record;
    }
}

template <class T>
T GameRemoteConfig::GetValue(const std::string& key) const {
    if (!canRemote_ || !service_) return T{};
    const std::string text = service_->GetString(key);
    if (text.empty()) return T{};
    try {
        return Read<T>(nlohmann::json::parse(text));
    } catch (const std::exception& e) {
        remote_config_detail::LogFault(key, e);
        return T{};
    }
}
