#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Slider.h"

// The music and sound sliders of the settings popup. A change is applied when the pointer is
// lifted, at the value the slider has then, so a drag does not write the record on every step.
// Both sliders share one pending apply: a change of one drops the other's unapplied change.
class MusicSetting : public engine::Component {
    HELLAS_COMPONENT(MusicSetting)
public:
    static void Reflect(engine::TypeBuilder<MusicSetting>& t) {
        t.Field("musicSlider", &MusicSetting::musicSlider).Field("soundSlider", &MusicSetting::soundSlider);
    }

    engine::Handle<engine::Slider> musicSlider;
    engine::Handle<engine::Slider> soundSlider;

    void OnMusicValueChanged(float value);
    void OnSoundValueChanged(float value);
    bool IsApplyPending() const { return pending_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Volume { Music, Sound };
    void Restart(Volume which);
    engine::Routine IEApplyOnRelease(Volume which);
    engine::RoutineHandle pending_;
};
