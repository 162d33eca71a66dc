/*
 * Turns authored clips into running tweens. Play looks a clip up by name, hands each of its tracks
 * to Start, and keeps the live handles in running_ so that Stop can kill them and isPlaying can
 * poll them. Position tracks go through rests_, which remembers where each object stood before
 * this player first moved it. Enabling the component may start a clip; disabling or destroying it
 * kills whatever runs.
 */
#include "engine/tween/ClipPlayer.h"

#include "engine/core/Log.h"
#include "engine/reflect/MathCodec.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

HELLAS_REGISTER_RECORD(ClipTrack)
HELLAS_REGISTER_RECORD(AnimClip)
HELLAS_REGISTER_COMPONENT(ClipPlayer, engine::Component)

void ClipTrack::Reflect(TypeBuilder<ClipTrack>& t) {
    t.Field("path", &ClipTrack::path)
        .Field("property", &ClipTrack::property)
        .Field("from", &ClipTrack::from)
        .Field("to", &ClipTrack::to)
        .Field("delay", &ClipTrack::delay)
        .Field("duration", &ClipTrack::duration)
        .Field("ease", &ClipTrack::ease)
        .Field("loops", &ClipTrack::loops)
        .Field("loopType", &ClipTrack::loopType);
}

void AnimClip::Reflect(TypeBuilder<AnimClip>& t) {
    t.Field("name", &AnimClip::name).Field("tracks", &AnimClip::tracks);
}

void ClipPlayer::Reflect(TypeBuilder<ClipPlayer>& t) {
    t.Field("clips", &ClipPlayer::clips).Field("playOnEnable", &ClipPlayer::playOnEnable);
}

bool ClipPlayer::HasClip(std::string_view name) const {
    for (const AnimClip& c : clips)
        if (c.name == name) return true;
    return false;
}

// Stopping comes before the lookup, so a failed call still ends the running clip, while current_
// keeps the earlier name. Playing the same name again restarts it.
bool ClipPlayer::Play(std::string_view name) {
    Stop();
    const AnimClip* clip = nullptr;
    // There is no break here, so when two clips share a name the last one in the list is played.
    for (const AnimClip& c : clips)
        if (c.name == name) clip = &c;
    if (!clip) {
        Debug::LogError("[Clip] " + gameObject()->name() + " has no clip \"" + std::string(name) + "\"");
        return false;
    }
    // Set before the loop because Start names current_ in its error message.
    current_ = clip->name;
    for (const ClipTrack& track : clip->tracks) {
        Tween t = Start(track);
        // A track that could not start is left out and the others still play, so true means that
        // the clip was found, not that every track runs.
        if (t.IsActive()) running_.push_back(t);
    }
    return true;
}

// Kills without completing, so properties stay at their last written values instead of jumping to
// `to`.
void ClipPlayer::Stop() {
    for (Tween& t : running_) t.Kill();
    running_.clear();
}

bool ClipPlayer::isPlaying() const {
    for (const Tween& t : running_)
        if (t.IsPlaying()) return true;
    return false;
}

void ClipPlayer::OnEnable() {
    if (!playOnEnable.empty()) Play(playOnEnable);
}

void ClipPlayer::OnDisable() { Stop(); }

void ClipPlayer::OnDestroy() { Stop(); }

// Position tracks are offsets, so they need a base that does not drift. With a rest x of 10 and a
// `from` x of -5, each play starts at 5, even if the last one was stopped at 7. Reading the
// current position instead would start the second play at 2. The list is kept across Stop and
// disabling.
Vector3 ClipPlayer::RestPosition(GameObject& g) {
    for (const Rest& r : rests_)
        if (r.object.Get() == &g) return r.position;
    rests_.push_back({Handle<GameObject>(&g), g.transform().localPosition()});
    return rests_.back().position;
}

// Writes the track's start value, then returns the tween towards its end value, or an inactive
// handle if the object or the component to fade is absent.
Tween ClipPlayer::Start(const ClipTrack& track) {
    GameObject* g = track.path.empty() ? gameObject() : gameObject()->Find(track.path);
    if (!g) {
        Debug::LogError("[Clip] " + gameObject()->name() + ": clip \"" + current_ + "\" names no object \"" +
                        track.path + "\"");
        return {};
    }
    Transform& tr = g->transform();
    Tween made;
    switch (track.property) {
        case ClipTrack::Property::Position: {
            const Vector3 rest = RestPosition(*g);
            // Written now, not when the tween starts, so the object already holds `from` during
            // the delay.
            tr.SetLocalPosition(rest + track.from);
            made = Tweens::LocalMove(tr, rest + track.to, track.duration);
            break;
        }
        case ClipTrack::Property::Scale:
            tr.SetLocalScale(track.from);
            made = Tweens::Scale(tr, track.to, track.duration);
            break;
        case ClipTrack::Property::Rotation:
            tr.SetLocalEulerAngles(track.from);
            made = Tweens::LocalRotate(tr, track.to, track.duration);
            break;
        case ClipTrack::Property::Alpha:
            // The canvas group wins when the object has both. Only the x of `from` and `to` is
            // used.
            if (auto* group = g->GetComponent<CanvasGroup>()) {
                group->alpha = track.from.x;
                made = UiTweens::Fade(*group, track.to.x, track.duration);
            } else if (auto* graphic = g->GetComponent<Graphic>()) {
                graphic->SetAlpha(track.from.x);
                made = UiTweens::Fade(*graphic, track.to.x, track.duration);
            } else {
                Debug::LogError("[Clip] " + g->name() + ": a fade needs a canvas group or a graphic");
            }
            break;
        // Reached when property holds a number outside the enum; made stays inactive and Play
        // skips the track.
        default:
            Debug::LogError("[Clip] " + gameObject()->name() + ": unknown track property " +
                            std::to_string(static_cast<int>(track.property)));
            break;
    }
    if (made.IsActive()) made.SetEase(track.ease).SetDelay(track.delay).SetLoops(track.loops, track.loopType);
    return made;
}

}  // namespace engine
