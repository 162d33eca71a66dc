#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/EventConnection.h"

// The one audio player, kept across scene loads: the background music on its own source and
// sound effects by clip name on a pool of sources made on demand. At most 30 effects sound at
// once, at most `maxSameFxAllow` of one clip name, and one clip name starts at most once per
// `minTimeBetweenSameFx` of game time. Both volumes are the player's settings.
class GameAudioManager : public engine::Component {
    HELLAS_COMPONENT(GameAudioManager)
public:
    static void Reflect(engine::TypeBuilder<GameAudioManager>& t);

    // The living audio player, or none before one has woken.
    static GameAudioManager* Current() { return current_.Get(); }

    engine::Handle<engine::AudioSource> musicAudioSource;
    // What effect sources are copied from; a plain source when the scene gives none.
    engine::Handle<engine::AudioSource> soundFxSourceTemplate;
    int maxSameFxAllow = 5;
    float minTimeBetweenSameFx = 0.1f;

    void PlayBgMusic(const std::string& clipName);
    void PlaySoundFx(const std::string& clipName, const engine::Vector3& position);
    // At the player's own position, which makes it non-spatial.
    void PlaySoundFx(const std::string& clipName);
    void PlayRandomSFX(const std::vector<std::string>& clipNames, const engine::Vector3& position);
    void PlayRandomSFX(const std::vector<std::string>& clipNames);

    float SoundFxVolume() const;
    void SetSoundFxVolume(float value);
    float BgMusicVolume() const;
    void SetBgMusicVolume(float value);

    // Cached by name, a name that failed to load included.
    std::shared_ptr<engine::AudioClip> GetOrLoadClip(const std::string& clipName);
    // The first effect source that is not playing, else a new one while fewer than 30 exist.
    engine::AudioSource* GetOrCreateSource();

    std::size_t SourceCount() const { return sourceInstances.size(); }
    int PlayingFxCount(const std::string& clipName) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Listens to the money of the current scene's bus: the coins ring up or down with it.
    void HearMoney();
    void OnMoneyChanged(engine::Component* sender, const EventParam& param);
    engine::Routine IEPlaySoundFx(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position);
    engine::Routine IEPlayBgMusic(std::shared_ptr<engine::AudioClip> clip);
    // Each play on a source gets a number; a routine touches its source only while the source
    // still holds its play, since a source that went quiet may be handed to a new sound first.
    std::uint64_t BeginPlay(engine::AudioSource* source);
    bool HoldsPlay(engine::AudioSource* source, std::uint64_t play) const;

    std::vector<engine::Handle<engine::AudioSource>> sourceInstances;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clipsLib;
    std::map<std::string, int> playingFxCount;
    std::map<std::string, double> lastTimePlayedFx;
    std::map<const engine::AudioSource*, std::uint64_t> currentPlay_;
    std::uint64_t nextPlay_ = 1;

    engine::Handle<EventDispatcher> moneyBus_;
    EventConnection moneyHeard_;

    static inline engine::Handle<GameAudioManager> current_;
};
