// Scene and template files as a modder or a damaged install may leave them: the loader must
// refuse what it cannot build with a DataError and never crash; what it builds is written back
// and built again.
#include <string>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/reflect/Serializer.h"

namespace {

void BuildTemplate(const engine::Json& doc) {
    std::shared_ptr<engine::GameObject> root = engine::SceneLoader::LoadTemplate(doc, "Fuzz.prefab", "Fuzz/Input");
    if (!root) return;
    const engine::Json written = engine::SceneLoader::Save(*root);
    engine::SceneLoader::LoadTemplate(written, "Fuzz-written.prefab", "Fuzz/Written");
}

void BuildScene(const engine::Json& doc) {
    engine::World& world = engine::World::Current();
    engine::Scene* scene = world.CreateScene("Fuzz");
    try {
        engine::SceneLoader::LoadScene(doc, "Fuzz.scene", *scene);
    } catch (...) {
        world.UnloadSceneNow(scene);
        throw;
    }
    world.UnloadSceneNow(scene);
    // Objects that keep themselves across loads would otherwise pile up over the runs.
    world.UnloadSceneNow(world.FindScene("DontDestroyOnLoad"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hellas::fuzz::Boot();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::Json doc = engine::JsonRecord::Parse(text, "Fuzz.scene");
        if (doc.is_object() && doc.contains("objects")) BuildScene(doc);
        else BuildTemplate(doc);
    } catch (const engine::DataError&) {
        // Refused with the file and member named: what the loader promises.
    }
    return 0;
}
