/*
 * Reads a clip's channels, rate and length from the header of a WAV or Ogg Vorbis file without
 * decoding its samples, and registers clips as a kind of resource. Load goes through Resources,
 * which uses ReadClip for a file of the asked name and a second lookup, through the folder's name
 * table, when there is none. Both ways end in ReadFile, which picks a parser by the first four
 * bytes. The parsers fill in rate and sample count or throw DataError, and the length is worked
 * out from those two afterwards.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/DataError.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Starts at 1, so 0 stays the mark of a clip that ReadFile did not make.
std::atomic<std::uint64_t> g_nextClipId{1};

// Little-endian whatever the processor: bytes 44 AC 00 00 (hex) give 44100. Each byte is widened
// before its shift, since a top byte of 0x80 or more would not fit a signed int.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// The high half becomes 64 bits wide before the shift; shifting a 32-bit value by 32 is undefined.
std::uint64_t U64(const unsigned char* p) {
    return static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
}

// May return fewer bytes than asked, or none, at the end of the file, so callers check the size
// before they index. The clear is needed because an earlier short read leaves the stream in a
// failed state, in which seek and read do nothing.
std::vector<unsigned char> ReadBytesAt(std::ifstream& in, std::uint64_t offset, std::size_t count) {
    std::vector<unsigned char> buf(count);
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(count));
    buf.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return buf;
}

// Walks the chunks from byte 12 and returns at the first "data" chunk. "fmt " has to come before
// it, because the frame size found there turns bytes into samples.
void ReadWav(std::ifstream& in, std::uint64_t fileSize, AudioClip& clip) {
    auto head = ReadBytesAt(in, 0, 12);
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        throw DataError("not a RIFF WAVE file");
    std::uint64_t pos = 12;
    int blockAlign = 0;
    bool haveFormat = false;
    // The position is 64 bits wide, so adding a 32-bit chunk size cannot wrap; a chunk that claims
    // to reach past the end simply ends the loop.
    while (pos + 8 <= fileSize) {
        auto ch = ReadBytesAt(in, pos, 8);
        if (ch.size() < 8) break;
        const std::uint64_t size = U32(ch.data() + 4);
        const std::uint64_t body = pos + 8;
        if (std::memcmp(ch.data(), "fmt ", 4) == 0) {
            if (size < 16) throw DataError("the \"fmt \" chunk is too short");
            auto f = ReadBytesAt(in, body, 16);
            if (f.size() < 16) throw DataError("the \"fmt \" chunk is cut off");
            const int format = U16(f.data());
            if (format != 1 && format != 3 && format != 0xFFFE)
                throw DataError("sample format " + std::to_string(format) + " is not PCM or float");
            clip.channels = U16(f.data() + 2);
            clip.frequency = static_cast<int>(U32(f.data() + 4));
            blockAlign = U16(f.data() + 12);
            // Both later divisions rest on this check: by the frame size below and by the rate in
            // ReadFile. A rate too large for an int turns negative and is refused here too.
            if (clip.channels <= 0 || clip.frequency <= 0 || blockAlign <= 0)
                throw DataError("the \"fmt \" chunk has no channels, rate or frame size");
            haveFormat = true;
        } else if (std::memcmp(ch.data(), "data", 4) == 0) {
            if (!haveFormat) throw DataError("the \"data\" chunk comes before \"fmt \"");
            // a file cut short (or written while streaming) holds only what is there
            const std::uint64_t avail = std::min(size, fileSize - body);
            // Counts whole frames, one sample per channel: 176400 bytes of 16-bit stereo, 4 bytes
            // a frame, are 44100 samples. A partial last frame is dropped.
            clip.samples = avail / static_cast<std::uint64_t>(blockAlign);
            return;
        }
        // Chunks start on even offsets, so an odd size has a padding byte after it: a body of 5
        // bytes puts the next header 6 bytes on.
        pos = body + size + (size & 1);
    }
    throw DataError(haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

// Takes channels and rate from the identification packet on the first page, then searches the end
// of the file for the last page of the same stream.
void ReadOgg(std::ifstream& in, std::uint64_t fileSize, AudioClip& clip) {
    auto head = ReadBytesAt(in, 0, 4096);
    if (head.size() < 27 || std::memcmp(head.data(), "OggS", 4) != 0) throw DataError("not an Ogg file");
    const std::uint32_t serial = U32(head.data() + 14);
    const std::size_t segments = head[26];
    // The page header is 27 bytes plus a table of one byte per segment, so with one segment the
    // packet starts at byte 28.
    const std::size_t packet = 27 + segments;
    // The 16 bytes demanded here also cover the channel count at 11 and the rate at 12 to 15,
    // which are read next without another check.
    if (head.size() < packet + 16 || head[packet] != 1 || std::memcmp(head.data() + packet + 1, "vorbis", 6) != 0)
        throw DataError("not an Ogg Vorbis stream");
    clip.channels = head[packet + 11];
    clip.frequency = static_cast<int>(U32(head.data() + packet + 12));
    if (clip.channels <= 0 || clip.frequency <= 0) throw DataError("the Vorbis header has no channels or rate");

    // the granule position of the stream's last page is its length in samples
    const std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, 65536));
    // An Ogg page is always shorter than 64 KiB, so this tail holds the header of the page that
    // ends the file.
    auto end = ReadBytesAt(in, fileSize - tail, tail);
    // Runs backwards so the last page is met first. The index is lowered before use: with 100
    // bytes it starts at 73, the last place where a 27-byte header fits. Fewer than 27 bytes skip
    // the loop.
    for (std::size_t i = end.size() >= 27 ? end.size() - 27 + 1 : 0; i-- > 0;) {
        // The serial number passes over pages of other streams in the file, and most chance
        // matches of the four letters inside sound data.
        if (std::memcmp(end.data() + i, "OggS", 4) != 0 || U32(end.data() + i + 14) != serial) continue;
        const std::uint64_t granule = U64(end.data() + i + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        clip.samples = granule;
        return;
    }
    throw DataError("no Ogg page with a sample position; the file is cut off");
}

// ReadFile names the clip after its file; the name asked for replaces that, so a clip stored under
// another file name is still known by its own.
std::shared_ptr<AudioClip> ReadClip(const std::filesystem::path& file, const std::string& path) {
    auto clip = AudioClip::ReadFile(file);
    clip->path = path;
    clip->name = Resources::LeafName(path);
    return clip;
}

// The file a clip is kept under when it is not its own name: the folder's "ClipFiles" table
// ({"<clip name>": "<file name without extension>"}). Empty when the clip is not listed.
std::string StoredFileOf(const std::string& path) {
    // The slash stays on the folder: "AudioClips/Coins 02" gives "AudioClips/". A path without a
    // slash gives an empty folder.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    auto table = Resources::LoadText(folder + "ClipFiles");
    if (!table) return {};
    // Parsing with exceptions off turns malformed text into a value that is no object, so the next
    // test reports both cases.
    const Json names = Json::parse(table->text, nullptr, false);
    if (!names.is_object()) {
        Debug::LogError(folder + "ClipFiles: not a JSON object of clip names and file names");
        return {};
    }
    auto it = names.find(Resources::LeafName(path));
    if (it == names.end()) return {};
    // The type is tested first because reading a non-string as a string throws.
    if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().find('/') != std::string::npos) {
        Debug::LogError(folder + "ClipFiles: \"" + Resources::LeafName(path) + "\" must name a file of the same folder");
        return {};
    }
    return folder + it->get<std::string>();
}

// The initialiser runs for its side effect, the registration; the value itself carries nothing.
const bool kRegistered = [] {
    Resources::RegisterKind<AudioClip>({".wav", ".ogg"}, ReadClip, [](const std::string& path) -> std::shared_ptr<AudioClip> {
        // A table entry whose file is not found falls through to the same error as an unlisted
        // clip. A stored file that cannot be read is reported here under its own file name.
        if (const std::string stored = StoredFileOf(path); !stored.empty()) {
            const auto file = Resources::FindFile(stored, {".wav", ".ogg"});
            try {
                if (!file.empty()) return ReadClip(file, path);
            } catch (const std::exception& e) {
                Debug::LogError(file.string() + ": " + e.what());
                return nullptr;
            }
        }
        Debug::LogError("Audio clip \"" + path + "\" has no .wav or .ogg file under the resources; it stays silent");
        return nullptr;
    });
    return true;
}();

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    (void)kRegistered;
    return Resources::Load<AudioClip>(std::string(kFolder) + std::string(name));
}

std::shared_ptr<AudioClip> AudioClip::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError("cannot be opened");
    in.seekg(0, std::ios::end);
    // A failed tellg gives -1, which counts as size 0 instead of wrapping to a huge number.
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    clip->name = file.stem().string();
    auto magic = ReadBytesAt(in, 0, 4);
    // Content decides, not the extension: a file named ".wav" that starts with "OggS" is read as
    // Ogg.
    if (magic.size() == 4 && std::memcmp(magic.data(), "OggS", 4) == 0) ReadOgg(in, size, *clip);
    else ReadWav(in, size, *clip);
    // Divided as doubles because a float holds whole numbers exactly only up to 16777216, about
    // 380 seconds at 44100 per second.
    clip->length = static_cast<float>(static_cast<double>(clip->samples) / clip->frequency);
    clip->id = g_nextClipId++;
    return clip;
}

}  // namespace engine
