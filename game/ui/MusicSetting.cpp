/*
 * Shows the saved volumes on two sliders and applies a change when the mouse button is released,
 * not at each step of a drag. A slider's handler starts a waiting coroutine, which then hands the
 * slider's position to the audio manager. The listeners last from OnEnable to OnDisable.
 */
#include "game/ui/MusicSetting.h"

#include "engine/input/Input.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameAudioManager.h"

HELLAS_REGISTER_COMPONENT(MusicSetting, engine::Component)

namespace {

using Changed = engine::Delegate<void(float)>;

}  // namespace

void MusicSetting::OnEnable() {
    const SettingUserRoammingData& setting = DataUtility::RoammingData().Setting();
    engine::Slider* music = musicSlider.Get();
    engine::Slider* sound = soundSlider.Get();
    // Set before listening: showing the saved values applies nothing.
    if (music) music->SetValueWithoutNotify(setting.MusicValue());
    if (sound) sound->SetValueWithoutNotify(setting.SoundValue());
    if (music) music->onValueChanged.AddListener(Changed::Bind(this, &MusicSetting::OnMusicValueChanged));
    if (sound) sound->onValueChanged.AddListener(Changed::Bind(this, &MusicSetting::OnSoundValueChanged));
}

// Each Bind repeats the object and method used in OnEnable so the removal finds its listener;
// otherwise every reopening would add another.
void MusicSetting::OnDisable() {
    if (engine::Slider* music = musicSlider.Get())
        music->onValueChanged.RemoveListener(Changed::Bind(this, &MusicSetting::OnMusicValueChanged));
    if (engine::Slider* sound = soundSlider.Get())
        sound->onValueChanged.RemoveListener(Changed::Bind(this, &MusicSetting::OnSoundValueChanged));
}

void MusicSetting::OnMusicValueChanged(float value) {
    GameAudioManager* audio = GameAudioManager::Current();
    // A slider standing at the volume already in force starts no wait.
    if (!audio || audio->BgMusicVolume() == value) return;
    Restart(Volume::Music);
}

void MusicSetting::OnSoundValueChanged(float value) {
    GameAudioManager* audio = GameAudioManager::Current();
    if (!audio || audio->SoundFxVolume() == value) return;
    Restart(Volume::Sound);
}

void MusicSetting::Restart(Volume which) {
    // A drag reports many values; replacing the waiting routine leaves a single one to act on
    // release.
    if (pending_.IsRunning()) StopCoroutine(pending_);
    pending_ = StartCoroutine(IEApplyOnRelease(which));
}

engine::Routine MusicSetting::IEApplyOnRelease(Volume which) {
    co_await engine::WaitUntil([] { return engine::Input::GetMouseButtonUp(0); });
    // Looked up again because the manager seen by the handler may be gone after the wait.
    GameAudioManager* audio = GameAudioManager::Current();
    if (!audio) co_return;
    // The audio player keeps the value in the settings and asks for the save.
    if (which == Volume::Music) {
        // Read now, not when the change was reported, so the position at release is what counts.
        if (engine::Slider* music = musicSlider.Get()) audio->SetBgMusicVolume(music->value());
    } else if (engine::Slider* sound = soundSlider.Get()) {
        audio->SetSoundFxVolume(sound->value());
    }
}
