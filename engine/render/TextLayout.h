#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A piece of text in one style.
struct TextSpan {
    std::string text;
    Color color = Color::white;
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
};

struct TextSettings {
    std::shared_ptr<Font> font;  // none: the default font
    float fontSize = 14.0f;      // in the caller's units; `scale` turns them into pixels
    float scale = 1.0f;
    bool bold = false;
    bool italic = false;
    Color color = Color::white;  // drawn into the image; callers keep alpha 1 and fade the image instead
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float maxWidth = 0.0f;       // pixels; 0 is unlimited
    float maxHeight = 0.0f;      // pixels; with `truncate`, lines that do not fit whole are dropped
    bool truncate = false;
    float lineSpacing = 1.0f;

    bool operator==(const TextSettings&) const = default;
};

// Pictures to draw laid-out text into again, so that texts coming and going (a battle's damage
// numbers) do not each take new memory.
class TextPictures {
public:
    virtual ~TextPictures() = default;
    // A picture the caller may resize to `width` x `height` and draw into; none for a new one.
    virtual std::shared_ptr<Texture> Take(int width, int height) = 0;
};

// Rich text, line breaking and drawing into an image. Tags: <b>, <i>, <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=name>, <size=N> with their closing tags; a tag that is not one of
// these, or a closing tag that does not match, is shown as it stands. Text is UTF-8; bytes that
// are not show as U+FFFD. Lines break at spaces and between CJK characters, and inside a word
// that is longer than the line.
class TextLayout {
public:
    static std::vector<TextSpan> Parse(std::string_view text, const TextSpan& base, bool richText);
    // The text without its tags.
    static std::string StripTags(std::string_view text);
    static std::u32string Decode(std::string_view utf8);
    static void AppendUtf8(std::string& out, char32_t c);

    // Size of the laid-out block in pixels.
    static Vector2 Measure(std::string_view text, const TextSettings& settings);
    // The block drawn into a new image; none when the text is empty or nothing fits.
    static std::shared_ptr<Texture> Render(std::string_view text, const TextSettings& settings);
    // The block drawn into a picture `pictures` hands out, or a new one when it has none.
    static std::shared_ptr<Texture> Render(std::string_view text, const TextSettings& settings, TextPictures& pictures);

private:
    static std::shared_ptr<Texture> Draw(std::string_view text, const TextSettings& settings, TextPictures* pictures);
};

}  // namespace engine
