/*
 * Lays out styled UTF-8 text and draws it into a texture. Rich-text tags are parsed into spans of
 * one style, the spans are decoded into glyphs with measured advances, and the glyphs are broken
 * into lines. Measuring stops there; drawing goes on to render runs of glyphs with SDL_ttf and
 * blend them into the picture. Both go through the same Layout, whose result lives in per-thread
 * buffers and lasts only until the next layout on that thread.
 */
#include "engine/render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {
namespace {

// One character after decoding: `span` indexes Laid::spans, `face` is the index Font::FaceFor
// chose, and `advance` is in pixels at the scaled size.
struct Glyph {
    char32_t cp;
    int span;
    int face;
    float advance;
};

// A half-open range of glyph indices. The line break that ends a line is in no range, and `width`
// leaves out trailing spaces although the range still holds them.
struct Line {
    int begin = 0;
    int end = 0;
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
};

// These characters allow a wrap after them and are left out of a line's width at its end. The
// no-break space is not among them, so it holds its neighbours together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// A line may break on either side of these characters without a space, which is how text in such
// scripts wraps.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// The match is exact and in lower case; an unknown name gives no colour, and the tag then stays in
// the text as written.
std::optional<Color> NamedColor(std::string_view n) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named kNames[] = {{"red", {1, 0, 0}},         {"green", {0, 0.5f, 0}},    {"blue", {0, 0, 1}},
                                   {"white", {1, 1, 1}},       {"black", {0, 0, 0}},       {"yellow", {1, 1, 0}},
                                   {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}}, {"orange", {1, 0.65f, 0}},
                                   {"purple", {0.5f, 0, 0.5f}}, {"cyan", {0, 1, 1}},        {"magenta", {1, 0, 1}},
                                   {"lime", {0, 1, 0}},        {"brown", {0.65f, 0.16f, 0.16f}}};
    for (const auto& k : kNames)
        if (n == k.name) return k.c;
    return std::nullopt;
}

// Removes one matching pair of quotes. The size test keeps a lone quote from counting as both ends
// of a pair.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Layout and Draw both come here for the font size, so glyphs are drawn at the size they were
// measured. For example, 14 at scale 1.25 is 17.5 and becomes 18.
int PixelSize(float size, float scale) { return std::clamp(static_cast<int>(std::lround(size * scale)), 1, 512); }

// Malformed input never stops the decoding: a bad byte becomes U+FFFD and the scan moves on by one
// byte. A text ending in the cut sequence E2 82 therefore gives two replacement characters.
void DecodeInto(std::string_view s, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c >> 5) == 0x6) { cp = c & 0x1F; len = 2; }
        else if ((c >> 4) == 0xE) { cp = c & 0x0F; len = 3; }
        else if ((c >> 3) == 0x1E) { cp = c & 0x07; len = 4; }
        else { out += 0xFFFD; ++i; continue; }
        if (i + len > s.size()) { out += 0xFFFD; ++i; continue; }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest value each length may encode, which refuses overlong forms: C0 80 decodes
        // to 0, below the 0x80 that two bytes require.
        static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { out += 0xFFFD; ++i; continue; }
        out += cp;
        i += len;
    }
}

// Splits text into spans of one style. A tag that is unknown, has a bad value or does not close
// the innermost open tag is kept as plain text: in "<b><i>x</b>" the "</b>" is shown, because
// italic is still open.
void ParseInto(std::string_view text, const TextSpan& base, bool richText, std::vector<TextSpan>& spans) {
    spans.clear();
    auto emit = [&](const TextSpan& style, std::string_view piece) {
        if (piece.empty()) return;
        if (!spans.empty()) {
            TextSpan& last = spans.back();
            // Neighbouring pieces of equal style are joined, so a tag that changes nothing does
            // not split a run.
            if (last.color == style.color && last.size == style.size && last.bold == style.bold && last.italic == style.italic) {
                last.text.append(piece);
                return;
            }
        }
        spans.push_back(style);
        spans.back().text.assign(piece);
    };
    if (!richText) {
        emit(base, text);
        return;
    }
    enum class Kind { Bold, Italic, Color, Size };
    struct Open {
        Kind kind;
        TextSpan before;
    };
    thread_local std::vector<Open> stack;
    // Tags left open by the previous text are still on the stack, so it must be emptied here.
    stack.clear();
    TextSpan cur = base;
    // `plain` marks the start of text not yet emitted; it moves only when a tag is accepted, so
    // refused tags go out with the text around them.
    std::size_t i = 0, plain = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = text.find('>', i);
        // With no '>' ahead no further tag can be complete; the rest is emitted after the loop.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        TextSpan next = cur;
        std::optional<Kind> opens, closes;
        if (tag == "b") { next.bold = true; opens = Kind::Bold; }
        else if (tag == "i") { next.italic = true; opens = Kind::Italic; }
        else if (tag == "/b") closes = Kind::Bold;
        else if (tag == "/i") closes = Kind::Italic;
        else if (tag == "/color") closes = Kind::Color;
        else if (tag == "/size") closes = Kind::Size;
        else if (tag.starts_with("color=")) {
            std::string_view v = Unquote(tag.substr(6));
            std::optional<Color> c = v.starts_with("#") ? Color::FromHex(v) : NamedColor(v);
            if (c) {
                next.color = *c;
                // Nine characters are '#' and eight hex digits, which bring their own alpha. Other
                // colours take the alpha of the base style, not that of an enclosing colour tag.
                if (v.size() != 9) next.color.a = base.color.a;
                opens = Kind::Color;
            }
        } else if (tag.starts_with("size=")) {
            std::string v(Unquote(tag.substr(5)));
            char* end = nullptr;
            double n = v.empty() ? -1 : std::strtod(v.c_str(), &end);
            // The whole value must be a number, so "20px" is refused; an empty value leaves `end`
            // null and is refused too.
            if (end && *end == '\0' && n > 0 && n <= 1000) {
                next.size = static_cast<float>(n);
                opens = Kind::Size;
            }
        }
        if (opens) {
            emit(cur, text.substr(plain, i - plain));
            stack.push_back({*opens, cur});
            cur = next;
            handled = true;
        } else if (closes && !stack.empty() && stack.back().kind == *closes) {
            emit(cur, text.substr(plain, i - plain));
            // Restoring the whole earlier style undoes just this tag, because only the innermost
            // open tag can be closed.
            cur = stack.back().before;
            stack.pop_back();
            handled = true;
        }
        if (handled) {
            i = close + 1;
            plain = i;
        } else {
            // Steps past the '<' alone, not the whole tag, so that in "<<b>" the real tag starting
            // at the second '<' is still found.
            ++i;
        }
    }
    emit(cur, text.substr(plain));
}

struct Laid {
    std::vector<TextSpan> spans;
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float width = 0.0f;
    float height = 0.0f;
};

// A text's spans, glyphs and lines are laid out into buffers kept for the next text, so a
// damage number of a new value, laid out mid-battle, takes no memory the last one left.
// Layout runs on the main thread only; the buffers are per thread all the same.
Laid& Scratch() {
    thread_local Laid laid;
    return laid;
}

std::u32string& DecodeScratch() {
    thread_local std::u32string chars;
    return chars;
}

// The returned reference points into the shared scratch buffers, so a caller must finish with it
// before anything on the same thread lays out another text.
Laid& Layout(std::string_view text, const TextSettings& s) {
    Laid& out = Scratch();
    out.glyphs.clear();
    out.lines.clear();
    out.width = out.height = 0.0f;
    const Font& font = s.font ? *s.font : *Font::Default();
    TextSpan base;
    base.color = s.color;
    base.size = s.fontSize;
    base.bold = s.bold;
    base.italic = s.italic;
    ParseInto(text, base, s.richText, out.spans);

    std::u32string& chars = DecodeScratch();
    for (int si = 0; si < static_cast<int>(out.spans.size()); ++si) {
        const TextSpan& sp = out.spans[si];
        int px = PixelSize(sp.size, s.scale);
        DecodeInto(sp.text, chars);
        for (char32_t c : chars) {
            // Dropping carriage returns makes CR LF count as one line break.
            if (c == U'\r') continue;
            Glyph g{c, si, 0, 0.0f};
            if (c != U'\n') {
                g.face = font.FaceFor(c, px, sp.bold);
                int minx, maxx, miny, maxy, adv = 0;
                TTF_Font* f = font.Face(g.face, px, sp.bold, sp.italic);
                if (f && TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = static_cast<float>(adv);
                else g.advance = px * 0.6f;
            }
            out.glyphs.push_back(g);
        }
    }

    auto metrics = [&](int spanIndex, int face, float& lineSkip, float& ascent) {
        const TextSpan& sp = out.spans[spanIndex];
        int px = PixelSize(sp.size, s.scale);
        if (TTF_Font* f = font.Face(face, px, sp.bold, sp.italic)) {
            lineSkip = static_cast<float>(TTF_FontLineSkip(f));
            ascent = static_cast<float>(TTF_FontAscent(f));
        } else {
            lineSkip = px * 1.2f;
            ascent = px * 0.9f;
        }
    };

    const auto& gl = out.glyphs;
    const bool wrap = s.wrap && s.maxWidth > 0.0f;
    auto finish = [&](int begin, int end) {
        Line line;
        line.begin = begin;
        line.end = end;
        // Trailing spaces are left out of the width so that they do not shift centred or
        // right-aligned lines.
        int last = end;
        while (last > begin && IsSpace(gl[last - 1].cp)) --last;
        for (int i = begin; i < last; ++i) line.width += gl[i].advance;
        if (begin == end)  // an empty line is as tall as its line break's style (the first style at the end)
            metrics(begin < static_cast<int>(gl.size()) ? gl[begin].span : 0, 0, line.height, line.ascent);
        // The tallest face sets both height and ascent, which lets mixed sizes share a baseline.
        // Trailing spaces count here, unlike in the width.
        for (int i = begin; i < end; ++i) {
            float skip, asc;
            metrics(gl[i].span, gl[i].face, skip, asc);
            line.height = std::max(line.height, skip);
            line.ascent = std::max(line.ascent, asc);
        }
        // Spacing scales the distance between lines but not the ascent, so the baseline keeps its
        // offset from the line's top.
        line.height *= s.lineSpacing;
        out.lines.push_back(line);
    };

    // Finishing a line below would look up the first span, which an empty text does not have.
    if (out.spans.empty()) return out;
    int start = 0;
    float x = 0.0f;
    // Index of the latest glyph that could begin a new line, or -1 when the current line has
    // offered none.
    int lastBreak = -1;
    for (int i = 0; i < static_cast<int>(gl.size()); ++i) {
        const Glyph& g = gl[i];
        if (g.cp == U'\n') {
            finish(start, i);
            start = i + 1;
            x = 0.0f;
            lastBreak = -1;
            continue;
        }
        if (i > start && (IsSpace(gl[i - 1].cp) || IsCjk(g.cp) || IsCjk(gl[i - 1].cp))) lastBreak = i;
        // Spaces never trigger a wrap, and `i > start` leaves at least one glyph on each line
        // however narrow the limit. With advances of 10 and a limit of 40, "ab cd" overflows at
        // 'd' and breaks before 'c', giving widths of 20 and 20.
        if (wrap && i > start && !IsSpace(g.cp) && x + g.advance > s.maxWidth + 0.01f) {
            // A word longer than the line has no break to go back to and is split at the current
            // glyph.
            int end = lastBreak > start ? lastBreak : i;
            finish(start, end);
            start = end;
            while (start < i && IsSpace(gl[start].cp)) ++start;
            lastBreak = -1;
            x = 0.0f;
            // The glyphs between the break and `i` move to the new line, so their advances are its
            // starting width.
            for (int k = start; k < i; ++k) x += gl[k].advance;
        }
        x += g.advance;
    }
    // Also runs after a final line break, so a text ending in one gets an empty last line.
    finish(start, static_cast<int>(gl.size()));

    if (s.truncate && s.maxHeight > 0.0f) {
        float h = 0.0f;
        std::size_t keep = 0;
        while (keep < out.lines.size() && h + out.lines[keep].height <= s.maxHeight + 0.5f) h += out.lines[keep++].height;
        out.lines.resize(keep);
    }
    for (const Line& l : out.lines) {
        out.width = std::max(out.width, l.width);
        out.height += l.height;
    }
    return out;
}

// Blends a surface of four-byte pixels over the texture with straight alpha. Only the alpha of
// `tint` is used, and pixels falling outside the texture are skipped.
void Composite(Texture& dst, const SDL_Surface* src, int ox, int oy, const Color& tint) {
    const SDL_PixelFormat* fmt = src->format;
    for (int y = 0; y < src->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height()) continue;
        const std::uint8_t* row = static_cast<const std::uint8_t*>(src->pixels) + src->pitch * y;
        for (int x = 0; x < src->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst.width()) continue;
            std::uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            std::uint8_t r, g, b, a;
            SDL_GetRGBA(p, fmt, &r, &g, &b, &a);
            float sa = a / 255.0f * tint.a;
            // Besides saving work, this keeps `oa` above zero, and `mix` divides by it.
            if (sa <= 0.0f) continue;
            std::uint8_t* d = dst.data() + dst.pitch() * dy + dx * 4;
            float da = d[3] / 255.0f;
            float oa = sa + da * (1.0f - sa);
            auto mix = [&](float sc, std::uint8_t dc) {
                // The weighted sum is divided by the resulting alpha because colours are stored
                // unmultiplied. White at alpha 0.5 over opaque black gives 0.5, stored as 128.
                return static_cast<std::uint8_t>(std::clamp((sc * sa + dc / 255.0f * da * (1.0f - sa)) / oa, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            d[0] = mix(r / 255.0f, d[0]);
            d[1] = mix(g / 255.0f, d[1]);
            d[2] = mix(b / 255.0f, d[2]);
            d[3] = static_cast<std::uint8_t>(oa * 255.0f + 0.5f);
        }
    }
}

void Box(Texture& dst, int x0, int y0, int w, int h, const Color& c) {
    for (int x = x0; x < x0 + w; ++x) {
        dst.SetPixel(x, y0, c);
        dst.SetPixel(x, y0 + h - 1, c);
    }
    for (int y = y0; y < y0 + h; ++y) {
        dst.SetPixel(x0, y, c);
        dst.SetPixel(x0 + w - 1, y, c);
    }
}

}  // namespace

// The value decides the length: U+20AC lies below 0x10000 and becomes the three bytes E2 82 AC. It
// expects a valid code point, such as Decode yields.
void TextLayout::AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    // Each byte yields at most one character, so the byte count is enough room.
    out.reserve(s.size());
    DecodeInto(s, out);
    return out;
}

std::vector<TextSpan> TextLayout::Parse(std::string_view text, const TextSpan& base, bool richText) {
    std::vector<TextSpan> spans;
    ParseInto(text, base, richText, spans);
    return spans;
}

// Removes only the tags Parse accepts; refused ones remain in the result.
std::string TextLayout::StripTags(std::string_view text) {
    std::string out;
    for (const TextSpan& s : Parse(text, TextSpan{}, true)) out += s.text;
    return out;
}

// Gives the bare layout size; the picture from Render is larger by the margins Draw adds.
Vector2 TextLayout::Measure(std::string_view text, const TextSettings& settings) {
    const Laid& l = Layout(text, settings);
    return {l.width, l.height};
}

std::shared_ptr<Texture> TextLayout::Render(std::string_view text, const TextSettings& settings) {
    return Draw(text, settings, nullptr);
}

std::shared_ptr<Texture> TextLayout::Render(std::string_view text, const TextSettings& settings, TextPictures& pictures) {
    return Draw(text, settings, &pictures);
}

std::shared_ptr<Texture> TextLayout::Draw(std::string_view text, const TextSettings& settings, TextPictures* pictures) {
    const Laid& l = Layout(text, settings);
    int w = static_cast<int>(std::ceil(l.width)) + 2, h = static_cast<int>(std::ceil(l.height));
    // Text of spaces alone has no width, and truncation may leave no lines; both give no picture.
    if (l.glyphs.empty() || l.width <= 0.0f || h <= 0) return nullptr;
    // an underscore's ink reaches a row or so below the line's descent: keep room for it
    int largest = 1;
    for (const TextSpan& sp : l.spans) largest = std::max(largest, PixelSize(sp.size, settings.scale));
    // One extra row, plus one for each full 48 pixels of the largest size: 20 gives 1 and 48 gives
    // 2.
    h += 1 + largest / 48;
    const Font& font = settings.font ? *settings.font : *Font::Default();

    // Each run is drawn first and placed after: a run's ink can reach past the sum of its
    // advances (bold, italics, the last glyph's overhang), and the image is made wide enough
    // for it, so no word loses its last letter.
    struct Piece {
        SDL_Surface* surf = nullptr;
        float x = 0.0f;  // from the line's start
        int oy = 0;
        float alpha = 1.0f;
        std::size_t line = 0;
    };
    struct Missing {
        float x, width, top, height;
        Color color;
        std::size_t line;
    };
    thread_local std::vector<Piece> pieces;
    thread_local std::vector<Missing> missing;
    thread_local std::vector<float> lineInk;
    thread_local std::string run;
    pieces.clear();
    missing.clear();
    lineInk.assign(l.lines.size(), 0.0f);
    float top = 0.0f;
    for (std::size_t li = 0; li < l.lines.size(); ++li) {
        const Line& line = l.lines[li];
        lineInk[li] = line.width;
        float x = 0.0f;
        int i = line.begin;
        while (i < line.end) {
            const Glyph& first = l.glyphs[i];
            int j = i;
            float runWidth = 0.0f;
            run.clear();
            // A run is a stretch of one style and one face, since a single render call takes just
            // one font and one colour.
            while (j < line.end && l.glyphs[j].span == first.span && l.glyphs[j].face == first.face) {
                TextLayout::AppendUtf8(run, l.glyphs[j].cp);
                runWidth += l.glyphs[j].advance;
                ++j;
            }
            const TextSpan& sp = l.spans[first.span];
            int px = PixelSize(sp.size, settings.scale);
            TTF_Font* f = font.Face(first.face, px, sp.bold, sp.italic);
            // Blank runs leave no ink, so nothing is rendered for them, but `x` still moves on by
            // their width.
            bool blank = std::all_of(run.begin(), run.end(), [](char c) { return c == ' ' || c == '\t'; });
            if (f && !blank) {
                // The colour goes in opaque; the span's alpha travels with the piece and is
                // applied once, in Composite.
                SDL_Color c{static_cast<Uint8>(std::clamp(sp.color.r, 0.0f, 1.0f) * 255),
                            static_cast<Uint8>(std::clamp(sp.color.g, 0.0f, 1.0f) * 255),
                            static_cast<Uint8>(std::clamp(sp.color.b, 0.0f, 1.0f) * 255), 255};
                if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, run.c_str(), c)) {
                    // Faces with a smaller ascent are pushed down to the common baseline: a line
                    // ascent of 30 and a face ascent of 20 put the surface 10 below the line's
                    // top.
                    const int oy = static_cast<int>(std::lround(top + line.ascent - TTF_FontAscent(f)));
                    pieces.push_back({surf, x, oy, sp.color.a, li});
                    lineInk[li] = std::max(lineInk[li], x + static_cast<float>(surf->w));
                }
            } else if (!f && !blank) {
                float gx = x;
                for (int k = i; k < j; ++k) {
                    // With no font to draw them, each glyph gets an outlined box of its own
                    // advance.
                    missing.push_back({gx, l.glyphs[k].advance, top, line.height, sp.color.WithAlpha(1.0f), li});
                    gx += l.glyphs[k].advance;
                }
            }
            x += runWidth;
            i = j;
        }
        top += line.height;
    }
    // The width must be final before any piece is placed, because lineStart aligns against it.
    for (float ink : lineInk) w = std::max(w, static_cast<int>(std::ceil(ink)) + 1);

    std::shared_ptr<Texture> tex = pictures ? pictures->Take(w, h) : nullptr;
    if (tex) tex->Resize(w, h);
    else tex = Texture::Create(w, h, "text");
    // Alignments count in rows of three, so the remainder is the column: 0 starts at the left, 1
    // is centred, 2 ends at the right. A value of 5 gives 2.
    int col = static_cast<int>(settings.alignment) % 3;
    auto lineStart = [&](std::size_t li) {
        // The image keeps one clear column past the widest ink; every alignment stays inside it.
        const float room = static_cast<float>(w - 1) - lineInk[li];
        return col == 0 ? 0.0f : col == 1 ? room * 0.5f : room;
    };
    for (Piece& p : pieces) {
        // SDL requires some surfaces to be locked before their pixels are read. Each piece owns
        // its surface, which is freed here once it has been blended.
        SDL_LockSurface(p.surf);
        Composite(*tex, p.surf, static_cast<int>(std::lround(lineStart(p.line) + p.x)), p.oy, Color(1, 1, 1, p.alpha));
        SDL_UnlockSurface(p.surf);
        SDL_FreeSurface(p.surf);
    }
    for (const Missing& m : missing)
        Box(*tex, static_cast<int>(lineStart(m.line) + m.x) + 1, static_cast<int>(m.top + 2),
            std::max(2, static_cast<int>(m.width) - 2), std::max(2, static_cast<int>(m.height) - 4), m.color);
    tex->Apply();
    return tex;
}

}  // namespace engine
