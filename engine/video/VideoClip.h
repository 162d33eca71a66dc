#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/AssetPathCodec.h"

namespace engine {

// A video as a numbered frame sequence. "<path>.video" under the resources holds
//     {"frames": "Video/Intro", "frameRate": 12, "frameCount": 72, "audio": "Video/Intro/audio"}
// where the frames are "<frames>/0001.png" to "<frames>/0072.png" and "audio" (optional) is the
// resource path of the sound track. Loading reads only this description; the player checks the
// frames when it prepares.
class VideoClip {
public:
    static std::shared_ptr<VideoClip> Load(std::string_view path);

    // Throws DataError naming the member that is wrong.
    static std::shared_ptr<VideoClip> Parse(std::string_view json);

    // The resource path of frame `index` (0-based), without the extension.
    std::string FramePath(int index) const;
    double length() const { return frameRate > 0.0 ? frameCount / frameRate : 0.0; }

    std::string path;
    std::string frames;
    double frameRate = 0.0;
    int frameCount = 0;
    std::string audio;
};

template <>
struct Codec<std::shared_ptr<VideoClip>> : AssetPathCodec<VideoClip> {};

}  // namespace engine
