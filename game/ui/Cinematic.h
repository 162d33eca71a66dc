#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

// The first-run intro video: a loading indicator while the clip prepares, the clip full screen,
// a tap to skip, then a fade to black and back, after which the screen switches itself off. The
// menu music, the tutorial and the game services wait while one is on.
class Cinematic : public engine::Component {
    HELLAS_COMPONENT(Cinematic)
public:
    static void Reflect(engine::TypeBuilder<Cinematic>& t) {
        t.Field("buttonOverlay", &Cinematic::buttonOverlay)
            .Field("imageScreen", &Cinematic::imageScreen)
            .Field("videoPlayer", &Cinematic::videoPlayer)
            .Field("loading", &Cinematic::loading)
            .Field("curveOverlayAlpha", &Cinematic::curveOverlayAlpha)
            .Field("fadeOutDuration", &Cinematic::fadeOutDuration)
            .Field("fadeInDuration", &Cinematic::fadeInDuration);
    }

    // The first intro screen among the loaded objects, inactive ones included; remembered.
    static Cinematic* Current();
    // Set once an intro has played to its end in this run: a later one switches itself off.
    static inline bool isShowedFirstTime = false;

    // The full-screen button whose image is the black fade.
    engine::Handle<engine::Button> buttonOverlay;
    engine::Handle<engine::RawImage> imageScreen;
    engine::Handle<engine::VideoPlayer> videoPlayer;
    engine::Handle<engine::GameObject> loading;
    // Overlay alpha over the fade's normalised time.
    engine::AnimationCurve curveOverlayAlpha = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float fadeOutDuration = 2.0f;
    float fadeInDuration = 1.0f;

    bool isFadingOut = false;
    bool isFadingIn = false;
    float lifeTime = 0.0f;
    float lifeTimeElapsed = 0.0f;

    float NormalizedTime() const { return lifeTime > 0.0f ? lifeTimeElapsed / lifeTime : 1.0f; }

    // The overlay's tap: a skip, unless a fade already runs.
    void OnClickOverlay();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine IEPrepare();
    engine::Routine IELoading();
    void StartFadeOut();
    void ReportFailure() const;
    void SetOverlayAlpha(float alpha);
    // A clip that cannot be prepared or shown must not keep the menu waiting behind it.
    bool VideoFailed() const;

    static inline engine::Handle<Cinematic> current_;
};
