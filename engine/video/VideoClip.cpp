/*
 * Turns a .video JSON description into a VideoClip and names its frame files. Load goes through
 * Resources, which calls the loader registered here; that reads the file, hands the text to Parse
 * and records the path. Malformed content throws DataError, while a missing file is logged and
 * gives null.
 */
#include "engine/video/VideoClip.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/DataError.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

constexpr int kMaxFrames = 100000;

// The lambda runs once, during static initialisation, to register the loader with Resources.
const bool kRegistered = [] {
    Resources::RegisterKind<VideoClip>(
        {".video"},
        [](const std::filesystem::path& file, const std::string& path) {
            std::string text, error;
            if (!FileSystem::ReadAllText(file.string(), text, &error)) throw DataError(error);
            auto clip = VideoClip::Parse(text);
            clip->path = path;
            return clip;
        },
        [](const std::string& path) -> std::shared_ptr<VideoClip> {
            Debug::LogError("Video clip \"" + path + "\" has no .video file under the resources");
            return nullptr;
        });
    return true;
}();

}  // namespace

std::shared_ptr<VideoClip> VideoClip::Load(std::string_view path) {
    (void)kRegistered;
    return Resources::Load<VideoClip>(path);
}

std::shared_ptr<VideoClip> VideoClip::Parse(std::string_view json) {
    // With exceptions turned off, a syntax error comes back as a discarded value and is reported
    // as DataError like the other mistakes.
    Json j = Json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw DataError("expected a JSON object");
    auto clip = std::make_shared<VideoClip>();
    auto frames = j.find("frames");
    if (frames == j.end() || !frames->is_string() || frames->get<std::string>().empty())
        throw DataError("\"frames\" must be the resource path of the frame folder");
    clip->frames = frames->get<std::string>();
    auto rate = j.find("frameRate");
    // Each type test stands before the matching get, which would throw the JSON library's own
    // error on a wrong type.
    if (rate == j.end() || !rate->is_number() || !(rate->get<double>() > 0.0) || rate->get<double>() > 240.0)
        throw DataError("\"frameRate\" must be a number of frames per second above 0 and at most 240");
    clip->frameRate = rate->get<double>();
    auto count = j.find("frameCount");
    // Compared as long long before narrowing: 4294967297 cut to an int first could pass as 1. A
    // count written as 72.0 is refused because it is not an integer.
    if (count == j.end() || !count->is_number_integer() || count->get<long long>() < 1 ||
        count->get<long long>() > kMaxFrames)
        throw DataError("\"frameCount\" must be a whole number from 1 to " + std::to_string(kMaxFrames));
    clip->frameCount = count->get<int>();
    if (auto audio = j.find("audio"); audio != j.end() && !audio->is_null()) {
        if (!audio->is_string()) throw DataError("\"audio\" must be the resource path of a sound or null");
        clip->audio = audio->get<std::string>();
    }
    return clip;
}

std::string VideoClip::FramePath(int index) const {
    char name[16];
    // Four digits is a minimum width: index 0 gives "0001" and index 9999 gives "10000".
    std::snprintf(name, sizeof name, "%04d", index + 1);
    return frames + "/" + name;
}

}  // namespace engine
