#pragma once
#include "game/frame/Singleton.h"

// Remote configuration of the promo offers.
class GameRemoteConfig : public Singleton<GameRemoteConfig> {
public:
    // Records whether the service is available; no remote configuration is fetched in this build.
    void Init(bool firebaseAvailable);
    bool IsAvailable() const { return firebaseAvailable_; }
    // Asked after every campaign result; with nothing fetched in this build there is nothing to
    // refresh.
    void ReloadDataAsync() {}

private:
    bool firebaseAvailable_ = false;
};
