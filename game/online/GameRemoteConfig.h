#pragma once
#include "game/frame/Singleton.h"

// Remote configuration of the promo offers.
class GameRemoteConfig : public Singleton<GameRemoteConfig> {
public:
    // Starts a fetch only when the service is available.
    void Init(bool firebaseAvailable);
    bool IsAvailable() const { return firebaseAvailable_; }

private:
    bool firebaseAvailable_ = false;
};
