#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// One tween of a clip: a property of the player's object, or of a child by relative path, run
// from one value to another.
struct ClipTrack {
    HELLAS_RECORD(ClipTrack)
    enum class Property {
        Position = 0,  // local position, as an offset from where the object rests
        Scale = 1,     // local scale
        Rotation = 2,  // local Euler degrees
        Alpha = 3,     // `from.x` to `to.x`: the object's canvas group, else its graphic
    };
    std::string path;
    Property property = Property::Position;
    Vector3 from;
    Vector3 to;
    float delay = 0.0f;
    float duration = 0.25f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 for ever
    LoopType loopType = LoopType::Restart;
    static void Reflect(TypeBuilder<ClipTrack>& t);
};

// A named set of tracks played together.
struct AnimClip {
    HELLAS_RECORD(AnimClip)
    std::string name;
    std::vector<ClipTrack> tracks;
    static void Reflect(TypeBuilder<AnimClip>& t);
};

// Plays clips authored in a scene by name, one at a time, on game time. Each track starts from
// its `from` value at once (so an appearing part never flashes in its end state) and runs after
// its delay.
class ClipPlayer : public Component {
    HELLAS_COMPONENT(ClipPlayer)
public:
    std::vector<AnimClip> clips;
    // Played each time the object is switched on (an appearing frame); empty for none.
    std::string playOnEnable;

    static void Reflect(TypeBuilder<ClipPlayer>& t);

    // Stops the clip that plays and starts `name` from its beginning; false (and a logged error)
    // when the player has no such clip.
    bool Play(std::string_view name);
    // Stops where it stands.
    void Stop();
    // A track of the last clip is still running, delays included; an endless clip plays until
    // stopped.
    bool isPlaying() const;
    const std::string& clipName() const { return current_; }
    bool HasClip(std::string_view name) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Rest {
        Handle<GameObject> object;
        Vector3 position;
    };
    // The local position an object had before this player first moved it.
    Vector3 RestPosition(GameObject& g);
    Tween Start(const ClipTrack& track);

    std::string current_;
    std::vector<Tween> running_;
    std::vector<Rest> rests_;
};

}  // namespace engine
