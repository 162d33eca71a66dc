/*
 * Carries the build's facts as reflected data fields and decides at start whether the object
 * showing them stays active. Outside code can read the version text and number through accessors
 * that return them unchanged. Start works out canShowUI afresh from GameSetup, so a value loaded
 * into that field does not outlast the start.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/defs/BuildSetupType.h"
#include "game/devtools/ReplaceText.h"

// The build description a tester reads on screen. It shows only when show-log is on as its scene
// starts; switching show-log later leaves it as it was.
class BuildSetup : public engine::Component {
    HELLAS_COMPONENT(BuildSetup)
public:
    static void Reflect(engine::TypeBuilder<BuildSetup>& t) {
        t.Field("buildSetupType", &BuildSetup::buildSetupType)
            .Field("setupPrevious", &BuildSetup::setupPrevious)
            .Field("version", &BuildSetup::version)
            .Field("versionCode", &BuildSetup::versionCode)
            .Field("productsName", &BuildSetup::productsName)
            .Field("facebookAppsId", &BuildSetup::facebookAppsId)
            .Field("replaceText", &BuildSetup::replaceText)
            .Field("indexRewardVideoDebug", &BuildSetup::indexRewardVideoDebug)
            .Field("canShowUI", &BuildSetup::canShowUI);
    }

    // The reference points into this component, so copy the string if it must outlive it.
    const std::string& Version() const { return version; }
    std::int32_t VersionCode() const { return versionCode; }

    ::BuildSetupType buildSetupType = ::BuildSetupType::ANDROID_FREE;
    std::string setupPrevious;
    std::string version;
    std::int32_t versionCode = 0;
    std::vector<std::string> productsName;
    std::vector<std::string> facebookAppsId;
    engine::Handle<ReplaceText> replaceText;
    std::int32_t indexRewardVideoDebug = 0;
    // Stays false until Start has run.
    bool canShowUI = false;

protected:
    void Start() override;
};
