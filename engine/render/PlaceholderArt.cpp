/*
 * Draws icons and surface patterns pixel by pixel from nothing but a name and the registered
 * rules. For an icon, LookOf first derives a full look from a hash of the name, then lets rule
 * words override parts of it; Draw samples the shapes and blends them in layers. Patterns skip the
 * symbols and take two colours from the name. The rules are one shared object that every call
 * reads, so they must be set before the pictures that depend on them are made.
 */
#include "engine/render/PlaceholderArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

using Symbol = PlaceholderArt::Symbol;
// Hashed names pick among all symbols.
constexpr std::uint32_t kSymbolCount = static_cast<std::uint32_t>(Symbol::Bars) + 1;

// What LookOf decides and Draw paints; zero pips means no dots.
struct Look {
    Color back;
    Color fore;
    Symbol symbol;
    int pips = 0;
};

// A function-local static is built on first use, so the rules exist even if another file's static
// initialiser asks for them.
PlaceholderArt::Rules& CurrentRules() {
    static PlaceholderArt::Rules rules;
    return rules;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Unsigned arithmetic wraps at 32 bits by definition, so a name keeps its hash, and with it its
// look, from run to run.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Only the fraction of the hue counts, so 1.25 equals 0.25. With s and v at 1 that lands in sector
// 1 with f = 0.5 and gives {0.5, 1, 0}.
Color FromHue(float h, float s, float v) {
    h = h - std::floor(h);
    float i = std::floor(h * 6.0f), f = h * 6.0f - i;
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (static_cast<int>(i) % 6) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

// Gives -1 for no trailing digits or more than four, which also keeps stoi within int: "potion_07"
// gives 7, "potion" gives -1.
int TrailingNumber(const std::string& s) {
    std::size_t start = s.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
    if (start == s.size() || s.size() - start > 4) return -1;
    return std::stoi(s.substr(start));
}

// List order decides, not position in the name. The pointer leads into the given list, so it is
// valid only while that list is unchanged.
const PlaceholderArt::ColorWord* FindWord(const std::string& low, const std::vector<PlaceholderArt::ColorWord>& words) {
    for (const auto& w : words)
        if (low.find(w.word) != std::string::npos) return &w;
    return nullptr;
}

// The hash covers the whole path but words are sought in the last part only, so the same leaf in
// two folders can differ where no word applies.
Look LookOf(std::string_view name) {
    const PlaceholderArt::Rules& rules = CurrentRules();
    std::string low = Lower(name);
    std::string leaf = low.substr(low.find_last_of('/') == std::string::npos ? 0 : low.find_last_of('/') + 1);
    std::uint32_t h = Hash(low);
    Look look;
    // The two hues use separate halves of the hash, so backdrop and symbol colours vary
    // independently.
    look.back = FromHue((h & 0xffff) / 65536.0f, 0.55f, 0.45f);
    look.fore = FromHue(((h >> 16) & 0xffff) / 65536.0f, 0.35f, 1.0f);
    look.symbol = static_cast<Symbol>(h % kSymbolCount);
    for (const auto& w : rules.symbols)
        if (leaf.find(w.word) != std::string::npos) {
            look.symbol = w.symbol;
            look.fore = w.color;
            break;
        }
    // A set word beats a category word even when the name holds both.
    if (const auto* t = FindWord(leaf, rules.sets)) look.back = t->color;
    else if (const auto* c = FindWord(leaf, rules.categories)) look.back = c->color;
    int n = TrailingNumber(leaf);
    look.pips = n < 0 ? 0 : std::min(n, 10);
    for (const auto& family : rules.numbered) {
        // Runs last, so a family overrides the choices above. With prefix "gem" and three sets,
        // "gem2" uses sets[1]; "gem", "gem0" and "gem4" are passed over and keep their look.
        if (!leaf.starts_with(family.prefix) || n < 1 || n > static_cast<int>(family.sets.size())) continue;
        // The family's entry is itself searched for a registered set word; without a match the
        // earlier backdrop stays.
        if (const auto* t = FindWord(family.sets[static_cast<std::size_t>(n - 1)], rules.sets)) look.back = t->color;
        look.symbol = family.symbol;
        look.fore = family.color;
        look.pips = 0;
        break;
    }
    return look;
}

using Point = std::array<float, 2>;

// Counts the edges crossed by a ray towards larger u; an odd count means inside. Starting j at the
// last point closes the outline. A horizontal edge fails the first test, so the division never
// sees zero height.
bool InPolygon(float u, float v, const std::vector<Point>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a[1] > v) != (b[1] > v) && u < (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
}

std::vector<Point> Regular(int n, float r, float phase) {
    std::vector<Point> p;
    for (int i = 0; i < n; ++i) {
        float a = phase + i * 2.0f * Mathf::PI / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Even corners lie on the outer radius and odd ones on the inner, 36 degrees apart, starting
// straight up.
std::vector<Point> StarShape(float outer, float inner) {
    std::vector<Point> p;
    for (int i = 0; i < 10; ++i) {
        float a = Mathf::PI / 2 + i * Mathf::PI / 5;
        float r = i % 2 == 0 ? outer : inner;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Inside test of a symbol in [-1, 1] coordinates with y up; `grow` thickens it for the outline.
bool InSymbol(Symbol s, float u, float v, float grow) {
    // The outlines are static because this test runs eight times per pixel, 131072 times for a
    // 128-pixel icon.
    static const std::vector<Point> star = StarShape(0.72f, 0.3f);
    static const std::vector<Point> hexagon = Regular(6, 0.62f, 0.0f);
    static const std::vector<Point> triangle = {{0.0f, 0.65f}, {-0.6f, -0.5f}, {0.6f, -0.5f}};
    static const std::vector<Point> shield = {{-0.55f, 0.6f}, {0.55f, 0.6f}, {0.55f, 0.0f}, {0.0f, -0.7f}, {-0.55f, 0.0f}};
    static const std::vector<Point> arrowA = {{-0.65f, 0.5f}, {-0.15f, 0.0f}, {-0.65f, -0.5f}};
    static const std::vector<Point> arrowB = {{-0.05f, 0.5f}, {0.45f, 0.0f}, {-0.05f, -0.5f}};
    // Shrinking the sample point enlarges the shape about the origin: with grow 0.12 the star's
    // tips reach from 0.72 to about 0.81.
    const float k = 1.0f / (1.0f + grow);
    u *= k;
    v *= k;
    auto box = [&](float x0, float y0, float x1, float y1) { return u >= x0 && u <= x1 && v >= y0 && v <= y1; };
    float d2 = u * u + v * v;
    switch (s) {
        case Symbol::Circle: return d2 < 0.6f * 0.6f;
        case Symbol::Ring: return d2 < 0.62f * 0.62f && d2 > 0.38f * 0.38f;
        case Symbol::Star: return InPolygon(u, v, star);
        case Symbol::Hexagon: return InPolygon(u, v, hexagon);
        case Symbol::Diamond: return std::fabs(u) + std::fabs(v) < 0.65f;
        case Symbol::Triangle: return InPolygon(u, v, triangle);
        case Symbol::Cross: return box(-0.15f, -0.62f, 0.15f, 0.62f) || box(-0.5f, 0.05f, 0.5f, 0.35f);
        case Symbol::Square: return box(-0.5f, -0.5f, 0.5f, 0.5f);
        case Symbol::Chest:
            // The second box cuts a gap under the lid, and the third puts a clasp back across it.
            return (box(-0.62f, -0.5f, 0.62f, 0.35f) && !box(-0.7f, 0.0f, 0.7f, 0.07f)) || box(-0.1f, -0.12f, 0.1f, 0.1f);
        case Symbol::Book: return box(-0.5f, -0.62f, 0.55f, 0.62f) && !box(-0.36f, -0.7f, -0.3f, 0.7f);
        case Symbol::Shield: return InPolygon(u, v, shield);
        case Symbol::Bow: {
            bool arc = d2 < 0.62f * 0.62f && d2 > 0.5f * 0.5f && u < 0.05f;
            bool string = std::fabs(u - 0.02f) < 0.035f && std::fabs(v) < 0.6f;
            bool arrow = std::fabs(v) < 0.035f && u > -0.5f && u < 0.6f;
            return arc || string || arrow;
        }
        case Symbol::Sword:
            return box(-0.08f, -0.3f, 0.08f, 0.72f) || box(-0.35f, -0.36f, 0.35f, -0.24f) || box(-0.06f, -0.68f, 0.06f, -0.3f);
        case Symbol::Eye: {
            float e = (u / 0.72f) * (u / 0.72f) + (v / 0.42f) * (v / 0.42f);
            return e < 1.0f && d2 > 0.2f * 0.2f;
        }
        case Symbol::Arrows: return InPolygon(u, v, arrowA) || InPolygon(u, v, arrowB);
        case Symbol::Heart: {
            float x = u / 0.62f, y = v / 0.62f + 0.15f;
            float a = x * x + y * y - 1.0f;
            // The sign of this implicit curve tells inside from outside: negative is within the
            // heart.
            return a * a * a - x * x * y * y * y < 0.0f;
        }
        case Symbol::Bars:
            return box(-0.6f, -0.55f, -0.3f, -0.05f) || box(-0.15f, -0.55f, 0.15f, 0.25f) || box(0.3f, -0.55f, 0.6f, 0.6f);
    }
    return false;
}

// Pips fill rows of five, each row centred. Seven give five at y = -0.63 and two below at y =
// -0.78, with x = -0.1 and 0.1.
bool InPip(int pips, float u, float v) {
    if (pips <= 0) return false;
    int rows = pips > 5 ? 2 : 1;
    for (int i = 0; i < pips; ++i) {
        int row = i / 5, col = i % 5;
        int inRow = std::min(5, pips - row * 5);
        float x = (col - (inRow - 1) * 0.5f) * 0.2f;
        float y = -0.78f + (rows - 1 - row) * 0.15f;
        float dx = u - x, dy = v - y;
        if (dx * dx + dy * dy < 0.075f * 0.075f) return true;
    }
    return false;
}

Color Darker(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Colours are not premultiplied, so the mix is divided by the resulting alpha; a fully transparent
// result returns early to avoid dividing by zero.
Color Over(const Color& dst, const Color& src, float coverage) {
    float a = src.a * coverage;
    float outA = a + dst.a * (1 - a);
    if (outA <= 0.0f) return Color::clear;
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
}

std::shared_ptr<Texture> Draw(std::string_view name, int size, bool missingFrame) {
    size = std::clamp(size, 8, 1024);
    Look look = LookOf(name);
    auto tex = Texture::Create(size, size, std::string(name));
    constexpr int kSub = 2;
    const Color outline = Darker(look.back, 0.35f).WithAlpha(1.0f);
    const Color magenta{1.0f, 0.0f, 1.0f, 1.0f};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Each entry counts how many of the pixel's four samples hit that layer, so edges are
            // smoothed in steps of a quarter.
            float cover[5] = {0, 0, 0, 0, 0};  // backdrop, rim, outline, symbol, pips
            float frame = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    float u = ((px + (sx + 0.5f) / kSub) / size) * 2.0f - 1.0f;
                    // Rows run downwards while symbols have y up, so v is flipped.
                    float v = 1.0f - ((py + (sy + 0.5f) / kSub) / size) * 2.0f;
                    // rounded square backdrop
                    float qx = std::max(std::fabs(u) - 0.7f, 0.0f), qy = std::max(std::fabs(v) - 0.7f, 0.0f);
                    // Distance from an inner square of half-width 0.7; the limit 0.26 therefore
                    // rounds the corners and puts the sides at 0.96.
                    float rd = std::sqrt(qx * qx + qy * qy);
                    if (rd < 0.26f) cover[0] += 1;
                    if (rd < 0.26f && rd > 0.19f) cover[1] += 1;
                    if (missingFrame && rd < 0.26f && (std::fabs(u) > 0.84f || std::fabs(v) > 0.84f)) frame += 1;
                    if (InSymbol(look.symbol, u, v, 0.12f)) cover[2] += 1;
                    if (InSymbol(look.symbol, u, v, 0.0f)) cover[3] += 1;
                    if (InPip(look.pips, u, v)) cover[4] += 1;
                }
            const float n = kSub * kSub;
            float shade = 1.15f - 0.35f * (static_cast<float>(py) / size);
            Color c = Color::clear;
            // Layers go from bottom to top. The grown symbol must come before the plain one, which
            // covers all of it but a dark edge.
            c = Over(c, Darker(look.back, shade).WithAlpha(1.0f), cover[0] / n);
            c = Over(c, Darker(look.back, 0.6f).WithAlpha(1.0f), cover[1] / n);
            c = Over(c, outline, cover[2] / n);
            c = Over(c, look.fore.WithAlpha(1.0f), cover[3] / n);
            c = Over(c, Color::white, cover[4] / n);
            if (frame > 0) c = Over(c, magenta, frame / n);
            tex->SetPixel(px, py, c);
        }
    }
    tex->Apply();
    return tex;
}

}  // namespace

void PlaceholderArt::SetRules(Rules rules) { CurrentRules() = std::move(rules); }

const PlaceholderArt::Rules& PlaceholderArt::GetRules() { return CurrentRules(); }

// Marks are tried first and on the whole path, not just its last part. For the word "red",
// "cloak_red_01" and "cloakred" match, but "redcloak" does not.
Color PlaceholderArt::ColorOf(std::string_view name) {
    std::string low = Lower(name);
    for (const ColorWord& m : CurrentRules().marks)
        if (low.find("_" + m.word) != std::string::npos || low.ends_with(m.word)) return m.color;
    if (const ColorWord* t = FindWord(low, CurrentRules().sets)) return t->color;
    return FromHue((Hash(low) & 0xffff) / 65536.0f, 0.55f, 0.7f);
}

// The comparison is case-sensitive, and the bare folder does not count: "Icons/" is false,
// "Icons/a" is true.
bool PlaceholderArt::IsGeneratedPath(std::string_view path) {
    for (const std::string& f : CurrentRules().generatedFolders)
        if (path.starts_with(f) && path.size() > f.size()) return true;
    return false;
}

std::shared_ptr<Texture> PlaceholderArt::Icon(std::string_view name, int size) { return Draw(name, size, false); }

std::shared_ptr<Texture> PlaceholderArt::Missing(std::string_view name, int size) {
    auto t = Draw(name, size, true);
    t->isPlaceholder = true;
    return t;
}

// Without a mark, a set word supplies both colours, so the bands merge and only the diagonal
// stripes show.
std::shared_ptr<Texture> PlaceholderArt::Pattern(std::string_view name, int size) {
    size = std::clamp(size, 4, 1024);
    std::string low = Lower(name);
    Color team = ColorOf(low);
    Color set = team;
    if (const ColorWord* t = FindWord(low, CurrentRules().sets)) set = t->color;
    else set = FromHue((Hash(low) >> 8 & 0xffff) / 65536.0f, 0.4f, 0.8f);
    auto tex = Texture::Create(size, size, std::string(name));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Four horizontal bands alternate the colours; at size 64 each is 16 rows high.
            int band = (y * 4) / size;
            // Stripes are an eighth of the size wide; the floor of 1 avoids dividing by zero for
            // sizes 4 to 7.
            bool stripe = ((x + y) / std::max(1, size / 8)) % 2 == 0;
            Color c = band % 2 == 0 ? team : set;
            if (stripe) c = Darker(c, 0.85f);
            tex->SetPixel(x, y, c.WithAlpha(1.0f));
        }
    tex->Apply();
    return tex;
}

}  // namespace engine
