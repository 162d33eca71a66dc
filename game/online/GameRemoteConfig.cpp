#include "game/online/GameRemoteConfig.h"

#include "engine/text/StringFormat.h"
#include "game/frame/Log.h"

void GameRemoteConfig::Init(bool firebaseAvailable) {
    firebaseAvailable_ = firebaseAvailable;
    Log::Info("[RemoteConfig] Init, service available: " + engine::ToString(firebaseAvailable));
}
