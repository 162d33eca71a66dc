#pragma once
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A typeface with fallbacks: each character is drawn with the first face that has it, so Latin
// text uses DejaVu Sans and CJK text ("玩家") the CJK-capable face. Fonts come from the system's
// font folders at run time (fonts-dejavu-core, fonts-droid-fallback); a project font can be put
// under resources/Fonts and loaded by path, with the default faces still behind it. A missing
// font path gives the default font and one logged error.
class Font {
public:
    static std::shared_ptr<Font> Default();
    // Faces in order of preference; unreadable files are skipped.
    static std::shared_ptr<Font> FromFiles(std::vector<std::string> files, std::string name);

    std::string name;
    std::string path;  // resource path, if loaded by one
    bool isPlaceholder = false;

    const std::vector<std::string>& faces() const { return faces_; }
    bool hasFaces() const { return !faces_.empty(); }

    // The face to draw `codepoint` with at `pixelSize`; 0 (the first face) when none has it.
    int FaceFor(char32_t codepoint, int pixelSize, bool bold) const;
    // The opened face, or null when no face can be opened.
    TTF_Font* Face(int index, int pixelSize, bool bold, bool italic) const;

    // Where the default faces are looked for, in order.
    static std::vector<std::string> DefaultRegularFiles();
    static std::vector<std::string> DefaultBoldFiles();
    static std::vector<std::string> DefaultFallbackFiles();

private:
    std::vector<std::string> faces_;
    std::string boldFace_;  // a real bold cut of the first face, if the system has one
};

}  // namespace engine
