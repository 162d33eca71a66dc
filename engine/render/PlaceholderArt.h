#pragma once
#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// Pictures made from a name, the same every time: the game has no drawn art. The words in the
// name pick the look, so related pictures read as related in a screenshot:
//   item kinds (coin, exp, magic/book, chest, star, talent, ability, speed, artifact...) pick the
//   symbol; unit kinds (hunter, swordman, bowman, hoplite, priest, cyclops...) pick a symbol of
//   their own; sets (demeter, achlys, chronos, ares, hades, china, germany, spain, roman,
//   joanofarc) pick the backdrop colour; a trailing number adds that many pips (up to 10).
// Names with none of these words get a shape and colours from a hash of the name.
class PlaceholderArt {
public:
    // A square icon of `size` pixels.
    static std::shared_ptr<Texture> Icon(std::string_view name, int size = 128);
    // A surface pattern for a model part: bands in the colours of the name (team number, set).
    static std::shared_ptr<Texture> Pattern(std::string_view name, int size = 64);
    // What a path that names no file shows: its icon inside a magenta frame.
    static std::shared_ptr<Texture> Missing(std::string_view name, int size = 128);

    // The colour a name stands for (a set, a team, or a hash).
    static Color ColorOf(std::string_view name);

    // Folders whose pictures are all generated: "Icons", "SmallIcons", "FullArtifactIcons",
    // "Sprites" (icons) and "UnitsPrefabs" (model textures). A path there with no file is not
    // missing art, so it logs nothing.
    static bool IsGeneratedPath(std::string_view path);
};

}  // namespace engine
