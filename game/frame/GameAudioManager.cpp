/*
 * Plays background music on one source and sound effects on a pool of reused sources, through a
 * single manager that survives scene changes. The Play methods find the clip in a cache and start
 * a coroutine, which sets up the source, waits for the sound to end and then cleans up. Because a
 * source can pass to a newer sound while an older coroutine still waits, both coroutines compare
 * play numbers before clearing it. Update keeps the money listener attached to the bus of the
 * current scene, and the volumes are read from the player record.
 */
#include "game/frame/GameAudioManager.h"

#include <functional>

#include "engine/core/HandleCodec.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/Tweens.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/IPlayerRecord.h"

HELLAS_REGISTER_COMPONENT(GameAudioManager, engine::Component)

void GameAudioManager::Reflect(engine::TypeBuilder<GameAudioManager>& t) {
    t.Field("musicAudioSource", &GameAudioManager::musicAudioSource)
        .Field("soundFxSourceTemplate", &GameAudioManager::soundFxSourceTemplate)
        .Field("maxSameFxAllow", &GameAudioManager::maxSameFxAllow)
        .Field("minTimeBetweenSameFx", &GameAudioManager::minTimeBetweenSameFx);
}

namespace {
constexpr float kMusicFade = 1.0f;
constexpr float kSpatialBlend = 0.6f;
}  // namespace

void GameAudioManager::Awake() {
    // A second manager, for instance one placed in a newly loaded scene, removes its whole game
    // object and leaves the living one in charge.
    if (GameAudioManager* living = current_.Get(); living && living != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    current_.Reset(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
    HearMoney();
}

void GameAudioManager::OnDestroy() {
    moneyHeard_.Disconnect();
    // A duplicate destroyed in Awake comes through here as well; without the comparison it would
    // clear the pointer to the living manager.
    if (current_.Get() == this) current_.Reset();
}

float GameAudioManager::SoundFxVolume() const {
    const IPlayerRecord* record = IPlayerRecord::Current();
    return record ? record->SoundValue() : 1.0f;
}

float GameAudioManager::BgMusicVolume() const {
    const IPlayerRecord* record = IPlayerRecord::Current();
    return record ? record->MusicValue() : 1.0f;
}

void GameAudioManager::SetSoundFxVolume(float value) {
    IPlayerRecord* record = IPlayerRecord::Current();
    // Without a record nothing changes, although the getter then reports 1. An equal value returns
    // early and leaves the sources as they are.
    if (!record || record->SoundValue() == value) return;
    record->SetSoundValue(value);
    for (const auto& source : sourceInstances)
        if (source) source->volume = value;
}

void GameAudioManager::SetBgMusicVolume(float value) {
    IPlayerRecord* record = IPlayerRecord::Current();
    if (!record || record->MusicValue() == value) return;
    record->SetMusicValue(value);
    if (musicAudioSource) musicAudioSource->volume = value;
}

void GameAudioManager::HearMoney() {
    // The audio player outlives the scenes; each scene has a bus of its own.
    EventDispatcher* bus = EventDispatcher::Instance();
    // Called on every Update, so this test is what keeps it from connecting anew each frame; only
    // a different bus gets past it.
    if (bus == moneyBus_.Get()) return;
    moneyBus_.Reset(bus);
    moneyHeard_ = EventConnection(bus, EventID::UpdateMoney, EventCallback::Bind(this, &GameAudioManager::OnMoneyChanged));
}

void GameAudioManager::OnMoneyChanged(engine::Component*, const EventParam&) {
    const IPlayerRecord* record = IPlayerRecord::Current();
    // No record counts as no change, and a change of zero plays nothing.
    const std::int64_t change = record ? record->LastMoneyChange() : 0;
    if (change > 0) PlaySoundFx("Coins 02");
    else if (change < 0) PlaySoundFx("Coin and Purse 05");
}

void GameAudioManager::Update() { HearMoney(); }

std::shared_ptr<engine::AudioClip> GameAudioManager::GetOrLoadClip(const std::string& clipName) {
    if (auto it = clipsLib.find(clipName); it != clipsLib.end()) return it->second;
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(clipName);
    clipsLib.emplace(clipName, clip);
    return clip;
}

engine::AudioSource* GameAudioManager::GetOrCreateSource() {
    for (const auto& source : sourceInstances)
        if (source && !source->isPlaying()) return source.Get();
    // With a limit of 30, the thirtieth source is made when 29 exist; after that a request finds
    // no source unless one has gone quiet.
    if (static_cast<int>(sourceInstances.size()) >= ConfigConstants::LimitSoundPlayingNumber) return nullptr;
    engine::AudioSource* source = nullptr;
    if (soundFxSourceTemplate) {
        engine::GameObject* copy = engine::GameObject::Instantiate(soundFxSourceTemplate->gameObject(), gameObject());
        source = copy->GetComponent<engine::AudioSource>();
    } else {
        source = engine::GameObject::Create("SoundFx", gameObject())->AddComponent<engine::AudioSource>();
    }
    source->playOnAwake = false;
    source->volume = SoundFxVolume();
    sourceInstances.emplace_back(source);
    // A source rests inactive until IEPlaySoundFx has set its clip, position and volume and
    // switches it on.
    source->gameObject()->SetActive(false);
    return source;
}

int GameAudioManager::PlayingFxCount(const std::string& clipName) const {
    auto it = playingFxCount.find(clipName);
    return it == playingFxCount.end() ? 0 : it->second;
}

std::uint64_t GameAudioManager::BeginPlay(engine::AudioSource* source) {
    const std::uint64_t play = nextPlay_++;
    currentPlay_[source] = play;
    return play;
}

// If play 7 goes quiet and its source is given to play 8, BeginPlay overwrites the entry, so the
// routine of play 7 gets false here and leaves the source to play 8.
bool GameAudioManager::HoldsPlay(engine::AudioSource* source, std::uint64_t play) const {
    auto it = currentPlay_.find(source);
    return it != currentPlay_.end() && it->second == play;
}

void GameAudioManager::PlayBgMusic(const std::string& clipName) {
    // The routine uses the clip without testing it, so a clip that failed to load must be stopped
    // here.
    if (std::shared_ptr<engine::AudioClip> clip = GetOrLoadClip(clipName)) StartCoroutine(IEPlayBgMusic(std::move(clip)));
}

void GameAudioManager::PlaySoundFx(const std::string& clipName, const engine::Vector3& position) {
    // A muted effect returns before the routine starts, so it neither counts as playing nor begins
    // the minimum interval.
    if (SoundFxVolume() <= 0.0f) return;
    if (std::shared_ptr<engine::AudioClip> clip = GetOrLoadClip(clipName)) StartCoroutine(IEPlaySoundFx(std::move(clip), position));
}

void GameAudioManager::PlaySoundFx(const std::string& clipName) { PlaySoundFx(clipName, transform().position()); }

void GameAudioManager::PlayRandomSFX(const std::vector<std::string>& clipNames, const engine::Vector3& position) {
    if (clipNames.empty()) return;
    // The result is used as an index directly, so Range has to leave out its upper bound: three
    // names need 0 to 2. The empty list has no valid index and has returned already.
    const int index = engine::Random::Range(0, static_cast<int>(clipNames.size()));
    PlaySoundFx(clipNames[static_cast<std::size_t>(index)], position);
}

void GameAudioManager::PlayRandomSFX(const std::vector<std::string>& clipNames) {
    PlayRandomSFX(clipNames, transform().position());
}

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the caller's position could dangle after the first wait.
engine::Routine GameAudioManager::IEPlaySoundFx(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position) {
    const std::string name = clip->name;
    const double now = engine::Time::time();
    // The first play of a clip is never held back.
    auto [count, first] = playingFxCount.try_emplace(name, 0);
    // With the defaults, a sixth copy is dropped while five are playing, and a clip started at
    // 2.00 s is dropped again at 2.05 s but may start at 2.20 s.
    if (!first && (count->second >= maxSameFxAllow ||
                   now - lastTimePlayedFx[name] < static_cast<double>(minTimeBetweenSameFx)))
        co_return;
    // Counted before a source is found, so every later way out has to give the count back: at once
    // when there is no source, otherwise after the sound ends.
    ++count->second;
    lastTimePlayedFx[name] = now;
    engine::AudioSource* raw = GetOrCreateSource();
    if (!raw) {
        --playingFxCount[name];
        co_return;
    }
    engine::Handle<engine::AudioSource> source(raw);
    const std::uint64_t play = BeginPlay(raw);
    raw->transform().SetPosition(position);
    raw->clip = clip;
    raw->loop = false;
    raw->spatialBlend = position == transform().position() ? 0.0f : kSpatialBlend;
    raw->volume = SoundFxVolume();
    raw->gameObject()->SetActive(true);
    raw->Play();

    // Conditions are named: the compiler mishandles lambda temporaries inside co_await.
    const std::function<bool()> started = [source, play, this] {
        // A destroyed source or one handed to another play also ends the wait; otherwise this
        // routine could wait for ever and never lower the count.
        return !source || !HoldsPlay(source.Get(), play) || source->isPlaying();
    };
    const std::function<bool()> ended = [source, play, this] {
        return !source || !HoldsPlay(source.Get(), play) || !source->isPlaying();
    };
    // Two waits, because a source that does not report playing right after Play() would satisfy
    // the second condition at once and be switched off too early.
    co_await engine::WaitUntil(started);
    co_await engine::WaitUntil(ended);
    --playingFxCount[name];
    // The count above is lowered in any case, but the source is cleared only if no newer play has
    // taken it over.
    if (source && HoldsPlay(source.Get(), play)) {
        source->clip.reset();
        source->gameObject()->SetActive(false);
    }
}

engine::Routine GameAudioManager::IEPlayBgMusic(std::shared_ptr<engine::AudioClip> clip) {
    engine::Handle<engine::AudioSource> source = musicAudioSource;
    if (!source) co_return;
    // All music shares one source, so a newer track takes over this number and the older routine's
    // cleanup no longer applies.
    const std::uint64_t play = BeginPlay(source.Get());
    source->clip = clip;
    source->loop = true;
    source->volume = BgMusicVolume();
    source->gameObject()->SetActive(true);
    source->spatialBlend = 0.0f;
    source->Play();

    const std::function<bool()> started = [source] { return !source || source->isPlaying(); };
    // Becomes true when a newer PlayBgMusic puts another clip into the shared source, which is the
    // signal for this routine to fade out.
    const std::function<bool()> taken = [source, clip] { return !source || source->clip != clip; };
    const std::function<bool()> ended = [source] { return !source || !source->isPlaying(); };
    co_await engine::WaitUntil(started);
    // Skipped if another track replaced this one before it was heard, so that only the current
    // clip is faded in.
    if (source && source->clip == clip) {
        // A newer fade-out of the same source gives way: the clip starting now is what is heard.
        engine::Tweens::Kill(source.Get());
        // Starts from silence so that the fade rises to the full music volume.
        source->volume = 0.0f;
        engine::AudioTweens::Fade(*source, BgMusicVolume(), kMusicFade);
        co_await engine::WaitUntil(taken);
        if (source) engine::AudioTweens::Fade(*source, 0.0f, kMusicFade);
    }
    // The music loops, so it does not end by itself; this waits until the source is stopped or
    // destroyed.
    co_await engine::WaitUntil(ended);
    if (source && HoldsPlay(source.Get(), play)) {
        source->clip.reset();
        source->gameObject()->SetActive(false);
    }
}
