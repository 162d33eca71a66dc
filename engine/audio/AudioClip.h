#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/AssetPathCodec.h"

namespace engine {

// A sound file under the resources (".wav" or ".ogg"). Loading reads only the header, so the
// length is known headless; the audio back-end decodes the samples the first time it plays one.
class AudioClip {
public:
    // The folder clips are looked up in by name.
    static constexpr std::string_view kFolder = "AudioClips/";

    // "AudioClips/" + name through Resources. A clip may be kept in a file of another name that
    // the folder's "ClipFiles.json" table gives. A missing clip gives none and logs one error per
    // name; a broken file gives none with an error naming the file.
    static std::shared_ptr<AudioClip> Load(std::string_view name);

    // Reads the header of a WAV (PCM or float) or Ogg Vorbis file; throws DataError when it is
    // not one.
    static std::shared_ptr<AudioClip> ReadFile(const std::filesystem::path& file);

    std::string name;  // the name it is played by, the last part of `path`
    std::string path;  // resource path, "AudioClips/Coins 02"
    std::filesystem::path file;
    float length = 0.0f;  // seconds
    int frequency = 0;    // samples per second
    int channels = 0;
    std::uint64_t samples = 0;  // per channel
    // Never reused, so the back-end can key its decoded copies by it.
    std::uint64_t id = 0;
};

// Clip fields in scene files and templates are written as the clip's resource path.
template <>
struct Codec<std::shared_ptr<AudioClip>> : AssetPathCodec<AudioClip> {};

}  // namespace engine
