#pragma once
#include <memory>
#include <vector>

#include "game/frame/ConfigConstants.h"
#include "game/frame/Singleton.h"
#include "game/online/PopupPromoItem.h"

// Remote configuration of the promo offers.
class GameRemoteConfig : public Singleton<GameRemoteConfig> {
public:
    // Records whether the service is available; no remote configuration is fetched in this build.
    void Init(bool firebaseAvailable);
    bool IsAvailable() const { return firebaseAvailable_; }
    // Asked after every campaign result; with nothing fetched in this build there is nothing to
    // refresh.
    void ReloadDataAsync() {}
    // How many promo popups one run may show; nothing is fetched, so the default holds.
    std::int32_t GetLimitNumberShowPopupPrommo() const { return ConfigConstants::LimitNumberShowPopupPromoPerPlay; }
    // The remote promo offers; none until something is fetched.
    const std::vector<std::shared_ptr<PopupPromoItem>>& GetListPopupPromo() const { return promos_; }

private:
    bool firebaseAvailable_ = false;
    std::vector<std::shared_ptr<PopupPromoItem>> promos_;
};
