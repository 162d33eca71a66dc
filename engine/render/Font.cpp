#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

bool EnsureTtf() {
    // Tried once per run: a failed start is remembered, logged once and not attempted again.
    static bool ok = [] {
        if (TTF_WasInit()) return true;
        if (TTF_Init() != 0) {
            Debug::LogError(std::string("The font library could not start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

// One file at two sizes or styles is two entries, because size and style are set on the opened
// face itself.
struct FaceKey {
    std::string file;
    int size;
    int style;
};
// Looked up by a view of the file name, so finding an open face copies no string.
struct FaceLookup {
    // The viewed string must outlive the lookup, which holds for the argument of Open.
    std::string_view file;
    int size;
    int style;
};
// is_transparent lets find compare a FaceLookup with the stored keys directly. Both types must
// sort by the same rule or lookups would miss.
struct FaceOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        // The two integers are compared first, so file names are read only when size and style are
        // equal.
        return std::tie(a.size, a.style) < std::tie(b.size, b.style) ||
               (std::tie(a.size, a.style) == std::tie(b.size, b.style) && std::string_view(a.file) < std::string_view(b.file));
    }
};

// Faces stay open for the whole run; the table itself is never destroyed, so no exit-time
// teardown can close a face under a text still being drawn.
std::map<FaceKey, TTF_Font*, FaceOrder>& OpenFaces() {
    static auto* faces = new std::map<FaceKey, TTF_Font*, FaceOrder>();
    return *faces;
}

TTF_Font* Open(const std::string& file, int size, int style) {
    if (!EnsureTtf()) return nullptr;
    auto& faces = OpenFaces();
    // The stored pointer may be null from an earlier failure; returning it avoids another open and
    // another log line.
    if (auto it = faces.find(FaceLookup{file, size, style}); it != faces.end()) return it->second;
    FaceKey key{file, size, style};
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (f) {
        TTF_SetFontKerning(f, 0);  // runs are placed by summed advances
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (style) TTF_SetFontStyle(f, style);
    } else {
        Debug::LogError("Font " + file + " cannot be opened: " + TTF_GetError());
    }
    // Failures are stored as well, which is what keeps a bad file from being retried for each text
    // drawn.
    faces[key] = f;
    return f;
}

bool Exists(const std::string& f) {
    std::error_code ec;
    // The error_code form answers false for a path that cannot be queried, where the other
    // overload would throw.
    return std::filesystem::is_regular_file(f, ec);
}

// Keeps the order of the candidates, so front() is the most preferred file present.
std::vector<std::string> Present(const std::vector<std::string>& candidates) {
    std::vector<std::string> out;
    for (const auto& c : candidates)
        if (Exists(c)) out.push_back(c);
    return out;
}

std::vector<std::string> Candidates(const std::string& fileName, const std::vector<std::string>& dirs) {
    std::vector<std::string> out;
    for (const auto& d : dirs) out.push_back(d + "/" + fileName);
    return out;
}

std::vector<std::string> DejaVuDirs() {
    std::vector<std::string> dirs;
    // The resources' own Fonts folder goes first, so a bundled file wins over an installed one.
    if (!Resources::Root().empty()) dirs.push_back((Resources::Root() / "Fonts").string());
    dirs.insert(dirs.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                             "/usr/local/share/fonts", "/usr/share/fonts/truetype"});
    return dirs;
}

std::vector<std::string> DefaultFaces() {
    std::vector<std::string> faces;
    auto regular = Present(Font::DefaultRegularFiles());
    // The candidates are the same face in different folders, so one is enough, whereas each
    // fallback found below is kept.
    if (!regular.empty()) faces.push_back(regular.front());
    for (const auto& f : Present(Font::DefaultFallbackFiles())) faces.push_back(f);
    return faces;
}

// The value only gives the lambda a reason to run during static initialisation; the registration
// is its side effect.
const bool kRegistered = [] {
    Resources::RegisterKind<Font>(
        {".ttf", ".otf", ".ttc"},
        [](const std::filesystem::path& file, const std::string& path) {
            std::vector<std::string> faces{file.string()};
            // The default faces follow the asset's own, so characters it lacks can still be found.
            for (const auto& f : DefaultFaces()) faces.push_back(f);
            auto font = Font::FromFiles(faces, file.stem().string());
            font->path = path;
            return font;
        },
        [](const std::string& path) {
            Debug::LogError("Font \"" + path + "\" has no file under the resources; the default font stands in");
            auto font = Font::FromFiles(DefaultFaces(), "Default");
            // Keeps the path that was asked for, even though the faces come from elsewhere.
            font->path = path;
            font->isPlaceholder = true;
            return font;
        });
    return true;
}();

}  // namespace

std::vector<std::string> Font::DefaultRegularFiles() { return Candidates("DejaVuSans.ttf", DejaVuDirs()); }
std::vector<std::string> Font::DefaultBoldFiles() { return Candidates("DejaVuSans-Bold.ttf", DejaVuDirs()); }
std::vector<std::string> Font::DefaultFallbackFiles() {
    std::vector<std::string> out;
    if (!Resources::Root().empty()) out.push_back((Resources::Root() / "Fonts" / "DroidSansFallbackFull.ttf").string());
    out.insert(out.end(), {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                           "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                           "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                           "/usr/share/fonts/truetype/arphic/uming.ttc"});
    return out;
}

std::shared_ptr<Font> Font::Default() {
    // Built at the first call and then kept, so a resource root set later does not change it.
    static std::shared_ptr<Font> font = [] {
        auto f = FromFiles(DefaultFaces(), "Default");
        if (!f->hasFaces())
            Debug::LogError("No font was found (install fonts-dejavu-core and fonts-droid-fallback); texts draw as boxes");
        return f;
    }();
    return font;
}

std::shared_ptr<Font> Font::FromFiles(std::vector<std::string> files, std::string name) {
    auto f = std::make_shared<Font>();
    f->name = std::move(name);
    // Missing files and repeats are dropped while order is kept. Loading the default regular file
    // as an asset lists it twice, and the second is skipped here.
    for (auto& file : files)
        if (Exists(file) && std::find(f->faces_.begin(), f->faces_.end(), file) == f->faces_.end())
            f->faces_.push_back(std::move(file));
    if (!f->faces_.empty()) {
        auto regular = Present(DefaultRegularFiles());
        // The bold file matches only the default regular face, so a font led by another file gets
        // no bold file and has its bold synthesised.
        if (!regular.empty() && regular.front() == f->faces_.front()) {
            auto bold = Present(DefaultBoldFiles());
            if (!bold.empty()) f->boldFace_ = bold.front();
        }
    }
    return f;
}

// The handle belongs to the shared table, so callers must not close it. Null means a bad index or
// a face that would not open.
TTF_Font* Font::Face(int index, int pixelSize, bool bold, bool italic) const {
    if (index < 0 || index >= static_cast<int>(faces_.size())) return nullptr;
    // A request for 600 opens at 512, and zero or less opens at 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    int style = italic ? TTF_STYLE_ITALIC : 0;
    // A real bold file is opened without the bold style, which would otherwise thicken it a second
    // time.
    if (bold && index == 0 && !boldFace_.empty()) return Open(boldFace_, pixelSize, style);
    if (bold) style |= TTF_STYLE_BOLD;
    return Open(faces_[index], pixelSize, style);
}

int Font::FaceFor(char32_t codepoint, int pixelSize, bool bold) const {
    // Earlier faces win. The bold flag is passed on so that the file tested for the glyph is the
    // one that will be drawn.
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (TTF_Font* f = Face(i, pixelSize, bold, false); f && TTF_GlyphIsProvided32(f, codepoint)) return i;
    // With no match the first face is named anyway; for a font without faces, Face then returns
    // null for it.
    return 0;
}

}  // namespace engine
