#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/AssetRefCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(TextMesh, engine::Renderer)

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text);
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("color", &TextMesh::color);
    t.Field("anchor", &TextMesh::anchor);
    t.Field("richText", &TextMesh::richText);
    t.Field("lineSpacing", &TextMesh::lineSpacing);
    t.Field("font", &TextMesh::font);
}

// True when `l` shows `text` laid out as `s`, within a fifth of its size.
bool TextMesh::Shows(const Laid& l, const std::string& text, const TextSettings& s) {
    if (!l.texture || l.text != text) return false;
    const float size = l.settings.fontSize;
    if (s.fontSize < size * 0.8f || s.fontSize > size * 1.25f) return false;
    TextSettings same = s;
    same.fontSize = size;
    return same == l.settings;
}

// The pictures laid out lately by every world text, the least lately used giving way: a
// battle's floating numbers come from a few hundred texts at a few sizes (two colours, a few
// dozen numbers, a dozen sizes as they pop), so a new damage text almost always finds its
// picture here instead of laying it out mid-frame. A ten-minute endless night lays out about
// 160, so a few hundred are kept.
// The pictures themselves are made up front, each with room for a damage number, and drawn into
// again once no text shows them and the list has let them go: a number of a new value or size
// takes no new memory mid-battle.
class TextMesh::SharedPictures final : public TextPictures {
public:
    static constexpr std::size_t kSize = 256;
    // Pictures made when the first world text is drawn, and at most this many in all; past it,
    // a text gets a picture of its own. Most have room for a number of four figures 40 pixels
    // high on screen, a few for a close-up's: 4 MB in all, which a heap on huge pages holds
    // resident whether drawn into or not.
    static constexpr struct {
        std::size_t count, bytes;
    } kWarm[] = {{128, 16 * 1024}, {16, 64 * 1024}, {4, 256 * 1024}};
    static constexpr std::size_t kMost = 1024;
    SharedPictures() {
        entries_.reserve(kSize);
        pictures_.reserve(kMost);
        for (const auto& warm : kWarm)
            for (std::size_t i = 0; i < warm.count; ++i) {
                pictures_.push_back(Texture::Create(0, 0, "text"));
                pictures_.back()->Reserve(warm.bytes);
            }
    }
    const Laid* Find(const std::string& text, const TextSettings& s) {
        const std::size_t key = Key(text);
        for (Entry& e : entries_) {
            if (e.key != key || !Shows(e.laid, text, s)) continue;
            e.used = ++clock_;
            return &e.laid;
        }
        return nullptr;
    }
    void Keep(const Laid& laid) {
        if (!laid.texture) return;
        Entry* slot = nullptr;
        if (entries_.size() < kSize) {
            slot = &entries_.emplace_back();
        } else {
            slot = &*std::min_element(entries_.begin(), entries_.end(),
                                      [](const Entry& a, const Entry& b) { return a.used < b.used; });
        }
        slot->laid = laid;
        slot->key = Key(laid.text);
        slot->used = ++clock_;
    }
    // The spare with the least room that fits, else the roomiest spare (it grows), else a new one.
    std::shared_ptr<Texture> Take(int width, int height) override {
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        Texture* fit = nullptr;
        Texture* roomiest = nullptr;
        std::size_t at = 0, fitAt = 0, roomiestAt = 0;
        for (const std::shared_ptr<Texture>& p : pictures_) {
            // only this list holds it: no text shows it, and no kept entry names it
            if (p.use_count() == 1) {
                if (p->capacity() >= bytes && (!fit || p->capacity() < fit->capacity())) {
                    fit = p.get();
                    fitAt = at;
                }
                if (!roomiest || p->capacity() > roomiest->capacity()) {
                    roomiest = p.get();
                    roomiestAt = at;
                }
            }
            ++at;
        }
        if (fit) return pictures_[fitAt];
        if (roomiest) return pictures_[roomiestAt];
        if (pictures_.size() < kMost) return pictures_.emplace_back(Texture::Create(0, 0, "text"));
        return nullptr;
    }

private:
    static std::size_t Key(const std::string& text) { return std::hash<std::string>()(text); }
    struct Entry {
        Laid laid;
        std::size_t key = 0;
        std::uint64_t used = 0;
    };
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<Texture>> pictures_;
    std::uint64_t clock_ = 0;
};

// Texts are laid out only at these sizes, each a fifth above the one before, and shown scaled
// to the size they take: a battle's damage numbers, at every distance from the camera, then come
// from a few pictures a number that stay shared, not a new layout (and allocation) for each.
int TextMesh::LaidSize(float pixels) {
    static constexpr int kSizes[] = {4, 5, 6, 7, 8, 10, 12, 14, 17, 20, 24, 29, 35, 42, 50, 60, 72, 86, 104, 124, 149, 179, 215, 256};
    int best = kSizes[0];
    float off = 1e30f;
    for (int size : kSizes) {
        const float d = std::fabs(std::log(std::max(pixels, 1.0f) / static_cast<float>(size)));
        if (d < off) {
            off = d;
            best = size;
        }
    }
    return best;
}

TextMesh::SharedPictures& TextMesh::Shared() {
    static SharedPictures pictures;
    return pictures;
}

void TextMesh::Draw(const RenderContext& ctx) {
    if (text.empty() || color.a <= 0.0f) return;
    const Transform& t = transform();
    const float size = std::max(1, fontSize);
    const float lineUnits = size * characterSize * 0.1f;  // world height of a line before scale
    // lay out at the size it shows on screen, so it stays sharp close up and cheap far away
    float depth;
    Vector2 a = ctx.ToPixel(t.position(), depth);
    if (depth <= 0.0f) return;
    Vector2 b = ctx.ToPixel(t.position() + ctx.camera.transform().up() * lineUnits * std::fabs(t.lossyScale().y), depth);
    int pixels = LaidSize((a - b).magnitude());

    TextSettings s;
    s.font = font;
    s.fontSize = static_cast<float>(pixels);
    s.color = color.WithAlpha(1.0f);
    s.richText = richText;
    s.alignment = anchor;
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    // A text growing or shrinking on screen (a damage number popping up) keeps its picture,
    // scaled, until it is a fifth off the size it was laid out at; and the two latest pictures
    // are kept, so a text that two cameras show at two sizes is not laid out twice a frame.
    Laid* use = nullptr;
    for (Laid& l : laid_)
        if (!use && Shows(l, text, s)) use = &l;
    if (!use) {
        use = &laid_[next_];
        next_ = (next_ + 1) % kLaid;
        // damage numbers repeat all battle long: a picture some other text laid out serves again
        if (const Laid* shared = Shared().Find(text, s)) {
            *use = *shared;
        } else {
            use->texture = TextLayout::Render(text, s, Shared());
            use->text = text;
            use->settings = std::move(s);
            Shared().Keep(*use);
        }
    }
    texture_ = use->texture;
    pixels = static_cast<int>(use->settings.fontSize);
    if (!texture_) return;
    // world units per picture pixel: a line of `pixels` is `lineUnits` high
    const float unit = lineUnits / static_cast<float>(pixels);
    const float w = texture_->width() * unit, h = texture_->height() * unit;
    const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float x0 = -w * (col * 0.5f);
    const float y1 = h * (row * 0.5f);  // upper rows hang below the position
    const float x1 = x0 + w, y0 = y1 - h;
    Vector3 corners[4] = {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x1, y0, 0}), t.TransformPoint({x1, y1, 0}),
                          t.TransformPoint({x0, y1, 0})};
    RectInt all{0, 0, texture_->width(), texture_->height()};
    ctx.DrawQuad(texture_.get(), all, corners, Color::white.WithAlpha(color.a), false, false);
}

}  // namespace engine
