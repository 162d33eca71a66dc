// Configuration assets as a damaged install or a designer's slip may leave them: the loader
// must refuse what it cannot read, and what it reads must write back and read again the same.
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/Serializer.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/Resources.h"

namespace {

const std::string& AssetRoot() {
    // The static initializer runs once, on the first call. Boot must have run by then: the folder
    // name is built from DataFolder, and SetRoot here replaces the resource root that Boot
    // configured.
    static const std::string root = [] {
        const std::string folder = hellas::fuzz::DataFolder() + "-assets";
        std::filesystem::create_directories(folder);
        engine::Resources::SetRoot(folder);
        return folder;
    }();
    return root;
}

const engine::TypeInfo* NamedType(const std::string& text) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which is not an object
    // and so ends in nullptr like any other unusable text.
    const engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (!doc.is_object()) return nullptr;
    auto it = doc.find("$type");
    if (it == doc.end() || !it->is_string()) return nullptr;
    const engine::TypeInfo* type = engine::TypeRegistry::Find(it->get<std::string>());
    // A type that cannot create records counts as unnamed, because the round trip below needs
    // createRecord for its second copy.
    return type && type->createRecord ? type : nullptr;
}

engine::Json Written(const engine::TypeInfo& type, const void* record) {
    engine::Json out;
    engine::WriteContext ctx;
    engine::WriteRecordJson(type, record, out, ctx);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hellas::fuzz::Boot();
    const std::string& root = AssetRoot();
    const std::string text(reinterpret_cast<const char*>(data), size);
    hellas::fuzz::WriteFile(root + "/Fuzz.asset", text);
    // Each input reuses the name "Fuzz", so a cached record from an earlier input must not answer
    // for this one.
    engine::Resources::ClearCache();
    const engine::TypeInfo* type = NamedType(text);
    if (!type) {
        // Still through the loader: it must refuse the text without a crash.
        static const engine::TypeInfo* anyRecord = engine::TypeRegistry::Find("OlympusScriptaleObject");
        if (anyRecord) engine::Resources::LoadRecord("Fuzz", *anyRecord);
        return 0;
    }
    std::shared_ptr<void> record = engine::Resources::LoadRecord("Fuzz", *type);
    // Refusing the file is a valid outcome; only a record that did load has to survive the round
    // trip.
    if (!record) return 0;
    const engine::Json first = Written(*type, record.get());
    std::shared_ptr<void> again = type->createRecord();
    engine::ReadContext ctx;
    ctx.file = "Fuzz-written.asset";
    try {
        // The loader accepted this record, so from here on an exception is a failure, not a
        // refusal.
        engine::ReadRecordJson(*type, again.get(), first, ctx);
    } catch (const std::exception& e) {
        hellas::fuzz::Fail(std::string("a loaded asset writes what the loader refuses: ") + e.what(), first.dump());
    }
    const engine::Json second = Written(*type, again.get());
    // Compares two written forms rather than the input text, whose spacing or member order may
    // differ without any loss.
    if (first != second) hellas::fuzz::Fail("a loaded asset does not read back the same", first.dump() + "\n" + second.dump());
    return 0;
}
