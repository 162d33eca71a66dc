#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// Pictures made from a name, the same every time, for a game without drawn art. Words in the
// last part of the name pick the look, so related pictures read as related in a screenshot; the
// game registers those words (SetRules). A trailing number adds that many pips (up to 10). Names
// that hold none of the words get a shape and colours from a hash of the name.
class PlaceholderArt {
public:
    enum class Symbol { Circle, Ring, Star, Hexagon, Diamond, Triangle, Cross, Square, Chest, Book, Shield, Bow, Sword,
                        Eye, Arrows, Heart, Bars };

    struct SymbolWord {
        std::string word;
        Symbol symbol;
        Color color;
    };
    struct ColorWord {
        std::string word;
        Color color;
    };
    // Names "<prefix><n>" (n from 1) take the backdrop of the n-th set word, one symbol and no pips.
    struct NumberedFamily {
        std::string prefix;
        std::vector<std::string> sets;
        Symbol symbol;
        Color color;
    };
    // Words are lower case; in each list the first word the name holds wins.
    struct Rules {
        std::vector<SymbolWord> symbols;     // the symbol and its colour
        std::vector<ColorWord> sets;         // the backdrop, and the second colour of a pattern
        std::vector<ColorWord> categories;   // the backdrop when no set word is there
        std::vector<NumberedFamily> numbered;
        // ColorOf of a name holding "_<word>" or ending in "<word>", before any set word.
        std::vector<ColorWord> marks;
        // Folders ("Icons/") whose pictures are all generated.
        std::vector<std::string> generatedFolders;
    };
    // Replaces the rules; pictures drawn afterwards follow them.
    static void SetRules(Rules rules);
    static const Rules& GetRules();

    // A square icon of `size` pixels.
    static std::shared_ptr<Texture> Icon(std::string_view name, int size = 128);
    // A surface pattern for a model part: bands in the colours of the name (its mark, its set).
    static std::shared_ptr<Texture> Pattern(std::string_view name, int size = 64);
    // What a path that names no file shows: its icon inside a magenta frame.
    static std::shared_ptr<Texture> Missing(std::string_view name, int size = 128);

    // The colour a name stands for (a mark, a set, or a hash).
    static Color ColorOf(std::string_view name);

    // A path inside one of the rules' generated folders: having no file there is not missing
    // art, so it logs nothing.
    static bool IsGeneratedPath(std::string_view path);
};

}  // namespace engine
