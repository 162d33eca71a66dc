#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The optional argument an event hands to its function.
struct AnimationEventArg {
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

// A named function called when playback reaches `time` (seconds into the clip).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    AnimationEventArg arg;
};

// One key of a clip's root motion: where the root stands, relative to where the clip started,
// and how far it has turned about the vertical axis (degrees), at `time`.
struct RootMotionKey {
    float time = 0.0f;
    Vector3 position;
    float yaw = 0.0f;
};

// A clip as the game logic sees it: no skeleton, only its length, whether it loops, its events
// in time order and an optional root-motion curve. Loaded from "<path>.clip" (JSON):
//   {
//     "length": 1.0,                 seconds, above 0
//     "loop": false,
//     "events": [                    optional; times within [0, length]
//       {"time": 0.45, "function": "Hit"},
//       {"time": 0.8, "function": "FootL", "int": 0, "float": 0.5, "string": "dust"}
//     ],
//     "rootMotion": [                optional; times ascending within [0, length]
//       {"time": 0, "position": [0, 0, 0], "yaw": 0},
//       {"time": 1, "position": [0, 0, 1.2], "yaw": 0}
//     ]
//   }
class AnimationClip {
public:
    std::string path;  // resource path, empty for a clip made in code
    std::string name;  // last part of the path
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<RootMotionKey> rootMotion;

    bool hasRootMotion() const { return rootMotion.size() >= 2; }
    // The root's offset and turn at `time` (clamped to the clip), linear between keys.
    void SampleRoot(float time, Vector3& position, float& yaw) const;

    // Reads a clip file's text; throws DataError naming `file` and the entry at fault.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, const std::string& file);
    // A clip of the given length with events, for code and tests.
    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop,
                                                 std::vector<AnimationEvent> events = {});
    static std::shared_ptr<AnimationClip> Load(std::string_view path);
};

}  // namespace engine
