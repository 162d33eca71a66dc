/*
 * Parses JSON text, reports the problems gathered while writing JSON, and frames byte records with
 * a header. WriteHeader and ReadHeader must stay mirror images, since the reader takes magic,
 * version and root name in that order before any member is decoded.
 */
#include "engine/reflect/Serializer.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr char kMagic[4] = {'H', 'L', 'S', 'B'};
}

Json JsonRecord::Parse(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only syntax: a number past the range of a double ("1e999") is refused here too.
        throw DataError((file.empty() ? std::string("<data>") : file) + ": not valid JSON: " + e.what());
    }
}

void JsonRecord::Report(const TypeInfo& root, const WriteContext& ctx, std::vector<std::string>* problems) {
    for (const WriteContext::Problem& p : ctx.problems) {
        // A path that starts with an index joins the type name without a dot: "[2].x" gives
        // "Name[2].x: message", "speed" gives "Name.speed: message".
        std::string line = root.name + (p.path.empty() ? "" : (p.path.front() == '[' ? "" : ".") + p.path) + ": " + p.message;
        if (problems) problems->push_back(std::move(line));
        else Debug::LogError(line);
    }
}

void ByteSerializer::WriteHeader(ByteWriter& w, const TypeInfo& root) {
    w.Raw(kMagic, 4);
    w.U16(kVersion);
    w.String(root.name);
}

void ByteSerializer::ReadHeader(ByteReader& r, const TypeInfo& root) {
    char magic[4];
    r.Raw(magic, 4);
    if (std::memcmp(magic, kMagic, 4) != 0) throw DataError("not a saved record");
    std::uint16_t version = r.U16();
    // Versions from 1 to kVersion pass, so raising kVersion still lets older records in.
    if (version == 0 || version > kVersion) throw DataError("unknown record version " + std::to_string(version));
    std::string name = r.String();
    if (name != root.name) throw DataError("record is a " + name + ", not a " + root.name);
}

}  // namespace engine
