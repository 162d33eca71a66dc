/*
 * Plays the intro as a small state machine: playing, fading out, fading in, off. Two coroutines
 * watch the video player, one to start the fade near the clip's end and one to hide the loading
 * object, while Update advances the fades. A tap and the clip's end both go through StartFadeOut,
 * and the two fading flags keep a second start from rewinding a fade. Both fades share lifeTime
 * and lifeTimeElapsed, so these are reset at each change of state.
 */
#include "game/ui/Cinematic.h"

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"

HELLAS_REGISTER_COMPONENT(Cinematic, engine::Component)

Cinematic* Cinematic::Current() {
    // The search is repeated on each call until one is found, and again once the remembered handle
    // reads empty.
    if (!current_) {
        engine::World* world = engine::World::CurrentOrNull();
        current_.Reset(world ? world->FindObjectOfType<Cinematic>(true) : nullptr);
    }
    return current_.Get();
}

void Cinematic::Awake() {
    if (engine::Button* button = buttonOverlay.Get())
        button->onClick.AddListener(engine::Delegate<void()>::Bind(this, &Cinematic::OnClickOverlay));
}

void Cinematic::OnEnable() {
    // The flag is static, so it also holds for another instance; leaving here starts no coroutine
    // and does not mute the music.
    if (isShowedFirstTime) {
        gameObject()->SetActive(false);
        return;
    }
    if (loading) loading->SetActive(true);
    isFadingOut = isFadingIn = false;
    lifeTime = fadeOutDuration;
    lifeTimeElapsed = 0.0f;
    SetOverlayAlpha(0.0f);
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->SetDirectAudioVolume(0, 1.0f);
    StartCoroutine(IEPrepare());
    StartCoroutine(IELoading());
    DataUtility::RoammingData().isMuteMusic = true;
}

void Cinematic::OnDisable() {
    // The fade hides the picture at full black; it is shown again here so the next enabling starts
    // with it.
    if (imageScreen) imageScreen->gameObject()->SetActive(true);
}

bool Cinematic::VideoFailed() const {
    const engine::VideoPlayer* player = videoPlayer.Get();
    return !player || !player->clip || player->failed();
}

engine::Routine Cinematic::IEPrepare() {
    // A routine stops with its object, so `this` holds whenever a condition is read. Conditions
    // are named: the compiler mishandles lambda temporaries inside co_await.
    // A player that plays on awake has already been asked, and told its failure once.
    engine::VideoPlayer* player = videoPlayer.Get();
    if (player && !player->failed()) player->Prepare();
    // VideoFailed comes first because it also covers a missing player, which the right side would
    // dereference.
    const std::function<bool()> prepared = [this] { return VideoFailed() || videoPlayer->isPrepared(); };
    const std::function<bool()> nearTheEnd = [this] {
        if (VideoFailed()) return true;
        const engine::VideoPlayer& p = *videoPlayer;
        // With the default 2 second fade a 30 second clip starts fading at 28; a clip shorter than
        // the fade qualifies at once.
        return p.time() >= p.length() - static_cast<double>(fadeOutDuration);
    };
    co_await engine::WaitUntil(prepared);
    co_await engine::WaitUntil(nearTheEnd);
    if (VideoFailed()) ReportFailure();
    // A tap during the waits may already have started the fade.
    if (!isFadingOut && !isFadingIn) StartFadeOut();
}

engine::Routine Cinematic::IELoading() {
    const std::function<bool()> done = [this] {
        const engine::VideoPlayer* p = videoPlayer.Get();
        // The loading object goes once the clip is past its middle, after 15 of 30 seconds, or as
        // soon as a fade begins.
        const bool pastHalf = p && p->isPrepared() && p->time() > p->length() / 2.0;
        return pastHalf || isFadingOut || isFadingIn;
    };
    co_await engine::WaitUntil(done);
    if (loading) loading->SetActive(false);
}

void Cinematic::ReportFailure() const {
    const engine::VideoPlayer* player = videoPlayer.Get();
    std::string why = "no clip";
    if (player && player->failed()) why = player->lastError();
    Log::Warning("[Cinematic] the intro cannot be played (" + why + "); it fades out now");
}

void Cinematic::OnClickOverlay() {
    if (!isFadingOut && !isFadingIn) StartFadeOut();
}

void Cinematic::StartFadeOut() {
    isFadingOut = true;
    lifeTime = fadeOutDuration;
    lifeTimeElapsed = 0.0f;
}

void Cinematic::SetOverlayAlpha(float alpha) {
    engine::Graphic* overlay = buttonOverlay ? buttonOverlay->GetComponent<engine::Graphic>() : nullptr;
    if (overlay) overlay->color = engine::Color(0.0f, 0.0f, 0.0f, alpha);
}

void Cinematic::Update() {
    // The real clock, as the clip's: a paused game must not hold the intro at black.
    const float dt = engine::Time::unscaledDeltaTime();
    if (isFadingOut) {
        const float a = curveOverlayAlpha.Evaluate(NormalizedTime());
        SetOverlayAlpha(a);
        if (engine::VideoPlayer* player = videoPlayer.Get()) player->SetDirectAudioVolume(0, 1.0f - a);
        lifeTimeElapsed += dt;
        // The picture is switched off while the overlay covers it. The block below is not an else,
        // so the fade in takes its first step in this same frame.
        if (lifeTimeElapsed >= lifeTime) {
            isFadingOut = false;
            isFadingIn = true;
            lifeTime = fadeInDuration;
            lifeTimeElapsed = 0.0f;
            if (imageScreen) imageScreen->gameObject()->SetActive(false);
        }
    }
    if (isFadingIn) {
        // Runs the same curve backwards: a quarter of the way in, it is read at 0.75.
        SetOverlayAlpha(curveOverlayAlpha.Evaluate(1.0f - NormalizedTime()));
        lifeTimeElapsed += dt;
        if (lifeTimeElapsed >= lifeTime) {
            gameObject()->SetActive(false);
            isShowedFirstTime = true;
        }
    }
}
