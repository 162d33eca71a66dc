/*
 * Draws UI into an offscreen picture and checks single pixels of it. Tests either load the gallery
 * scene or build a small canvas in code, call DrawFrame to run one engine step and copy the result
 * into the pixels member, then read points with At. At and the size members therefore mean nothing
 * before the first DrawFrame, and a change to an element shows only after the next one. The canvas
 * is laid out for 1920 x 1080 but drawn at 960 x 540, so a length in canvas units is twice its
 * length in pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRenderPass.h"
#include "harness/InputScript.h"

using namespace engine;

namespace {

// Channels are int rather than bytes, so the differences taken in Near can go below zero.
struct Rgb {
    int r, g, b;
};

// The gallery scene drawn by the software renderer at 960 x 540, half the reference size.
class UiRenderTest : public hellas::test::UiFixture {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    // The 0 passed to setenv means that a video driver already named in the environment is kept.
    // The device has to be current before a test steps the engine, because drawing happens inside
    // Step.
    void SetUp() override {
        // no window is ever opened: the software renderer draws into memory
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        UiFixture::SetUp();
        device = SdlRenderDevice::CreateOffscreen(kWidth, kHeight);
        ASSERT_NE(device, nullptr);
        RenderDevice::SetCurrent(device.get());
    }
    void TearDown() override {
        // RenderDevice is given a plain pointer while the fixture owns the device, so the pointer
        // is cleared before the device is destroyed.
        RenderDevice::SetCurrent(nullptr);
        device.reset();
        UiFixture::TearDown();
    }
    // The new scene is made active before the file is loaded into it. Tests then reach its objects
    // by path with Find.
    void LoadGallery() {
        Scene* s = world().CreateScene("Gallery");
        world().SetActiveScene(s);
        SceneLoader::LoadSceneFile(Fixtures() + "/ui/Gallery.scene", *s);
    }
    // One frame, then the pixels.
    void DrawFrame() {
        // The order matters. The clear comes before Step, which draws over it, and the pixels are
        // read before Present, since SDL does not promise the content of the back buffer
        // afterwards. ReadPixels also sets width and height, which At depends on.
        device->Clear(Color::black);
        Step();
        ASSERT_TRUE(device->ReadPixels(pixels, width, height));
        device->Present();
    }
    // The pixel at a screen point (origin bottom-left).
    Rgb At(int x, int y) const {
        // Rows are stored from the top with four bytes a pixel, so y is flipped. In a 960 x 540
        // picture, At(100, 100) reads row 439 and starts at byte (439 * 960 + 100) * 4 = 1686160.
        // The point must lie inside the picture.
        std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The tolerance applies to each channel by itself, so a large error in one is not averaged
    // away by the others.
    static bool Near(Rgb a, Rgb b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<SdlRenderDevice> device;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    // What the gallery shows where no element covers it. Tests that build their own canvas see the
    // black of the clear instead.
    const Rgb background{26, 26, 38};
};

TEST_F(UiRenderTest, KnownLayoutDrawsWhereItSays) {
    LoadGallery();
    DrawFrame();
    ASSERT_EQ(width, kWidth);
    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
    };
    // Points are in pixels of the half-size picture. The three radial probes lie 25 pixels to the
    // side of and above or below (500, 100), so each falls in a different quarter of the dial.
    const Probe probes[] = {
        {"red image", 100, 100, {255, 0, 0}},
        {"left of the red image", 40, 100, background},
        {"above the red image", 100, 160, background},
        {"a later sorted canvas over the red image", 140, 100, {0, 0, 255}},
        {"filled half of the fill", 250, 100, {0, 255, 0}},
        {"empty half of the fill", 350, 100, background},
        {"radial quarter from the top, clockwise", 525, 125, {255, 255, 0}},
        {"radial: the quarter before it", 475, 125, background},
        {"radial: the quarter after it", 525, 75, background},
    };
    for (const Probe& p : probes) {
        Rgb got = At(p.x, p.y);
        EXPECT_TRUE(Near(got, p.expected)) << p.what << ": " << got.r << "," << got.g << "," << got.b;
    }
    // the CJK player name leaves glyph pixels in its rectangle (screen 50..250 x 200..260)
    int inked = 0;
    // The rectangle has 200 * 60 = 12000 pixels. More than 200 and fewer than 6000 of them must
    // differ clearly from the background, which rules out both missing glyphs and a solid block.
    // The wider tolerance of 20 leaves out faint glyph edges.
    for (int y = 200; y < 260; ++y)
        for (int x = 50; x < 250; ++x)
            if (!Near(At(x, y), background, 20)) ++inked;
    EXPECT_GT(inked, 200);
    EXPECT_LT(inked, 200 * 60 / 2);  // glyphs, not a filled box
}

TEST_F(UiRenderTest, AlphaGroupsAndTintsReachThePixels) {
    LoadGallery();
    GameObject* red = Find("Canvas/Red");
    ASSERT_NE(red, nullptr);
    red->GetComponent<Image>()->SetAlpha(0.5f);
    DrawFrame();
    Rgb half = At(100, 100);
    // Half of red over the background (26, 26, 38): 0.5 * 255 + 0.5 * 26 = 140.5 for red, then 13
    // and 19 for the other two.
    EXPECT_TRUE(Near(half, {140, 13, 19}, 10)) << half.r << "," << half.g << "," << half.b;

    // a disabled button shows its disabled colour, and a hidden canvas group nothing
    auto* ok = Find("Canvas/Panel/Button - OK")->GetComponent<Button>();
    RectTransform* rt = ok->GetComponent<RectTransform>();
    // The same point is read in all three states of the button, so a difference comes from the
    // state and not from the place. It lies 60 pixels left of the centre.
    Vector2 c = rt->ScreenRect().center() + Vector2{-60, 0};
    DrawFrame();
    Rgb normal = At(static_cast<int>(c.x), static_cast<int>(c.y));
    ok->SetInteractable(false);
    DrawFrame();
    Rgb disabled = At(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_LT(disabled.r, normal.r);
    // The group sits on the panel, an ancestor of the button, so its alpha has to reach the
    // children too.
    Find("Canvas/Panel")->GetComponent<CanvasGroup>()->alpha = 0.0f;
    DrawFrame();
    EXPECT_TRUE(Near(At(static_cast<int>(c.x), static_cast<int>(c.y)), background));
}

TEST_F(UiRenderTest, GalleryControlsWorkFromTheSceneFile) {
    LoadGallery();
    // A plain Step is enough, as this test reads component state and no pixels.
    Step();
    // of two toggles saved as on, the group keeps the first
    auto* a = Find("Canvas/Panel/Toggle Group/Toggle A")->GetComponent<Toggle>();
    auto* b = Find("Canvas/Panel/Toggle Group/Toggle B")->GetComponent<Toggle>();
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    auto* slider = Find("Canvas/Panel/Slider")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
    // The slider moves the right anchor of its fill: at 0.7 the fill ends at seven tenths of the
    // width of its area.
    EXPECT_FLOAT_EQ(Find("Canvas/Panel/Slider/Fill Area/Fill")->GetComponent<RectTransform>()->anchorMax.x, 0.7f);

    int clicks = 0;
    // The listener holds the local counter by reference, so no click may be sent once the test
    // body has ended.
    Find("Canvas/Panel/Button - OK")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    hellas::test::InputScript input(world());
    ASSERT_TRUE(input.Click("Canvas/Panel/Button - OK"));
    // Only B is clicked. A must go off through the group, which allows one toggle at a time here.
    ASSERT_TRUE(input.Click("Canvas/Panel/Toggle Group/Toggle B"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(Find("Canvas/Panel/Button - OK")->GetComponent<Button>()->caption()->text, "OK");
}

TEST_F(UiRenderTest, FilledImagesShowTheirOwnPartOfTheSprite) {
    // a 2x2 sprite: red on top, blue below for vertical fills; red left, blue right for horizontal
    auto vertical = Texture::Create(2, 2, "bands");
    // Row 0 of a texture is its top row, whereas At counts y from the bottom of the screen.
    vertical->SetPixel(0, 0, Color::red);
    vertical->SetPixel(1, 0, Color::red);
    vertical->SetPixel(0, 1, Color::blue);
    vertical->SetPixel(1, 1, Color::blue);
    auto horizontal = Texture::Create(2, 2, "columns");
    horizontal->SetPixel(0, 0, Color::red);
    horizontal->SetPixel(0, 1, Color::red);
    horizontal->SetPixel(1, 0, Color::blue);
    horizontal->SetPixel(1, 1, Color::blue);
    for (auto* t : {vertical.get(), horizontal.get()}) {
        // Point filtering keeps a hard edge between the two colours when 2 x 2 pixels are
        // stretched over 200 x 200. Apply comes last, after the pixels and the filter are set.
        t->filterMode = FilterMode::Point;
        t->Apply();
    }
    struct Case {
        const char* what;
        std::shared_ptr<Texture> texture;
        Image::FillMethod method;
        int origin;
        Vector2 shownAt, hiddenAt;  // offsets in pixels from the image's centre (it is 200 x 200)
        Rgb shown;
    };
    // In the first case the lower half of the image is filled, so the point 50 pixels below the
    // centre is drawn and the one 50 above is not. Blue there proves that the lower half of the
    // sprite was used; red would mean that the fill took the wrong half.
    const Case cases[] = {
        {"vertical from the bottom", vertical, Image::FillMethod::Vertical, 0, {0, -50}, {0, 50}, {0, 0, 255}},
        {"vertical from the top", vertical, Image::FillMethod::Vertical, 1, {0, 50}, {0, -50}, {255, 0, 0}},
        {"horizontal from the left", horizontal, Image::FillMethod::Horizontal, 0, {-50, 0}, {50, 0}, {255, 0, 0}},
        {"horizontal from the right", horizontal, Image::FillMethod::Horizontal, 1, {50, 0}, {-50, 0}, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new device and its own canvas, so nothing drawn for an earlier case can
        // be mistaken for this one. The calls stay paired: the test framework ran the first SetUp
        // and will run the last TearDown. The textures are held by the cases and outlive the
        // devices.
        TearDown();
        SetUp();
        Image* img = MakeImage(MakeCanvas("Canvas")->gameObject(), "Fill", {0, 0}, {400, 400});
        img->sprite = Sprite::Create(c.texture, "fill");
        img->type = Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = 0.5f;
        DrawFrame();
        // (480, 270) is the centre of the 960 x 540 picture, and the image is centred on its
        // canvas.
        Rgb shown = At(480 + static_cast<int>(c.shownAt.x), 270 + static_cast<int>(c.shownAt.y));
        Rgb hidden = At(480 + static_cast<int>(c.hiddenAt.x), 270 + static_cast<int>(c.hiddenAt.y));
        EXPECT_TRUE(Near(shown, c.shown)) << shown.r << "," << shown.g << "," << shown.b;
        // A hidden part leaves the black of the clear, as nothing else is on this canvas.
        EXPECT_TRUE(Near(hidden, {0, 0, 0})) << hidden.r << "," << hidden.g << "," << hidden.b;
    }
}

TEST_F(UiRenderTest, RadialFillsSweepFromTheirOriginInTheirDirection) {
    // quadrants of the 200 x 200 image, as offsets from its centre
    constexpr int kBottomLeft = 0, kTopLeft = 1, kTopRight = 2, kBottomRight = 3;
    // The order runs clockwise from the bottom-left. The points lie on the diagonals, midway
    // between the edges of the quarters, so soft edges cannot disturb them.
    const Vector2 quadrant[4] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}};
    struct Case {
        const char* what;
        int origin;  // bottom, right, top, left
        bool clockwise;
        float amount;
        bool shown[4];  // bottom-left, top-left, top-right, bottom-right
    };
    // A half clockwise from the right starts at three o'clock and sweeps down through the
    // bottom-right and then the bottom-left quarter, which gives {true, false, false, true}.
    // Amounts 0 and 1 are the limits where the sweep starts and ends at the same angle, yet one
    // must show nothing and the other the whole image.
    const Case cases[] = {
        {"a quarter clockwise from the bottom", 0, true, 0.25f, {true, false, false, false}},
        {"a quarter anticlockwise from the bottom", 0, false, 0.25f, {false, false, false, true}},
        {"three quarters clockwise from the bottom", 0, true, 0.75f, {true, true, true, false}},
        {"a half clockwise from the right", 1, true, 0.5f, {true, false, false, true}},
        {"a quarter clockwise from the top", 2, true, 0.25f, {false, false, true, false}},
        {"a quarter clockwise from the left", 3, true, 0.25f, {false, true, false, false}},
        {"nothing", 0, true, 0.0f, {false, false, false, false}},
        {"all", 0, true, 1.0f, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Image* img = MakeImage(MakeCanvas("Canvas")->gameObject(), "Fill", {0, 0}, {400, 400});
        img->type = Image::Type::Filled;
        img->fillMethod = Image::FillMethod::Radial360;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        DrawFrame();
        for (int q : {kBottomLeft, kTopLeft, kTopRight, kBottomRight}) {
            Rgb p = At(480 + static_cast<int>(quadrant[q].x), 270 + static_cast<int>(quadrant[q].y));
            // The image has no sprite and the white colour that MakeImage gives by default, so a
            // filled quarter is plain white.
            EXPECT_TRUE(Near(p, c.shown[q] ? Rgb{255, 255, 255} : Rgb{0, 0, 0}))
                << "quadrant " << q << ": " << p.r << "," << p.g << "," << p.b;
        }
    }
}

// Keeps one image alive and changes one thing at a time, so a result held over from an earlier
// draw would show up as a wrong pixel. The blocks run in order and depend on the state that the
// one before left behind.
TEST_F(UiRenderTest, RadialFillsRedrawWhenTheirFillSizeOrSpriteChangeAndTurnWithTheirElement) {
    Image* img = MakeImage(MakeCanvas("Canvas")->gameObject(), "Dial", {0, 0}, {400, 400});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    // Origin and direction are left at their defaults, which the first expectation shows to be
    // clockwise from the bottom.
    img->fillAmount = 0.25f;
    // the centres of the quadrants bottom-left, top-left, top-right, bottom-right, in the
    // element's own units (the canvas shows a unit as half a pixel)
    const Vector2 quadrant[4] = {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}};
    // Draws a frame, then takes the probe points through the image's own transform, so they follow
    // the element when it turns. Unturned, (-100, -100) lands 50 pixels left of and below the
    // centre, at (430, 220).
    auto expect = [&](const bool (&shown)[4], Rgb colour) {
        DrawFrame();
        for (int q = 0; q < 4; ++q) {
            Vector3 p = img->transform().TransformPoint(Vector3(quadrant[q].x, quadrant[q].y, 0));
            Rgb got = At(static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_TRUE(Near(got, shown[q] ? colour : Rgb{0, 0, 0})) << "quadrant " << q << ": " << got.r << "," << got.g << "," << got.b;
        }
    };
    {
        SCOPED_TRACE("a quarter");
        expect({true, false, false, false}, {255, 255, 255});
        expect({true, false, false, false}, {255, 255, 255});  // drawn again from what it kept
    }
    {
        SCOPED_TRACE("the fill grows");
        img->fillAmount = 0.75f;
        expect({true, true, true, false}, {255, 255, 255});
    }
    {
        SCOPED_TRACE("the tint changes alone");
        // The shape of the fill stays the same here, so a redraw that looked only at the geometry
        // would keep the old white.
        img->color = Color::green;
        expect({true, true, true, false}, {0, 255, 0});
        // Back to white, because the next block expects the sprite's own colours without a tint.
        img->color = Color::white;
    }
    {
        SCOPED_TRACE("a sprite comes");
        auto red = Texture::Create(4, 4, "red");
        red->Fill(Color::red);
        red->Apply();
        img->sprite = Sprite::Create(red, "red");
        expect({true, true, true, false}, {255, 0, 0});
        SCOPED_TRACE("its pixels change");
        // The sprite and texture objects stay the same and only their content changes, so
        // comparing pointers would not reveal that a redraw is needed.
        red->Fill(Color::blue);
        red->Apply();
        expect({true, true, true, false}, {0, 0, 255});
        // Without a sprite the image is plain white again, as the block about the width expects.
        img->sprite = nullptr;
    }
    {
        SCOPED_TRACE("the element widens");
        img->rectTransform()->sizeDelta = {800, 400};
        // The image now spans 200 pixels to either side of the centre. The probes at 300 units, or
        // 150 pixels, lie outside the old half width of 100, so a shape kept from before the
        // change would miss them.
        const Vector2 wide[4] = {{-300, -100}, {-300, 100}, {300, 100}, {300, -100}};
        DrawFrame();
        for (int q = 0; q < 4; ++q) {
            Rgb got = At(480 + static_cast<int>(wide[q].x / 2), 270 + static_cast<int>(wide[q].y / 2));
            EXPECT_TRUE(Near(got, q == 3 ? Rgb{0, 0, 0} : Rgb{255, 255, 255})) << "quadrant " << q;
        }
        // The square comes back because the next block probes with the points for a 400 x 400
        // element.
        img->rectTransform()->sizeDelta = {400, 400};
    }
    {
        SCOPED_TRACE("turned, it turns with its element");
        img->fillAmount = 0.25f;
        img->transform().SetEulerAngles({0, 0, 30});
        expect({true, false, false, false}, {255, 255, 255});
    }
}

TEST_F(UiRenderTest, RawImageShowsItsTextureRegionAndNewFrames) {
    Canvas* canvas = MakeCanvas("Canvas");
    // a two-pixel picture, red then blue; the raw image shows only its right half
    auto frame = Texture::Create(2, 1, "frame");
    frame->filterMode = FilterMode::Point;
    frame->SetPixel(0, 0, Color::red);
    frame->SetPixel(1, 0, Color::blue);
    frame->Apply();
    auto* raw = MakeRect(canvas->gameObject(), "Video", {0, 0}, {400, 200})->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(frame);
    // Starts at u = 0.5 and is 0.5 wide, so only the second pixel is shown. The image covers x
    // from 380 to 580 on screen; if the whole texture were drawn, the probe at 440 would be red.
    raw->uvRect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    DrawFrame();
    EXPECT_TRUE(Near(At(440, 270), {0, 0, 255})) << At(440, 270).r;
    EXPECT_TRUE(Near(At(520, 270), {0, 0, 255}));
    // the next video frame lands in the same texture
    frame->SetPixel(1, 0, Color::green);
    // The raw image is not touched between the two draws, so the green can only come through the
    // changed texture.
    frame->Apply();
    DrawFrame();
    EXPECT_TRUE(Near(At(480, 270), {0, 255, 0}));
    // none shows nothing but its colour
    raw->SetTexture(nullptr);
    // Without a texture the colour alone decides what is drawn, and alpha 0 leaves the black of
    // the clear.
    raw->color = Color(1, 1, 1, 0);
    DrawFrame();
    EXPECT_TRUE(Near(At(480, 270), {0, 0, 0}));
}

TEST_F(UiRenderTest, GalleryScreenshot) {
    LoadGallery();
    DrawFrame();
    auto shot = Texture::Create(width, height, "gallery");
    // The sizes match because the texture was created with the width and height that ReadPixels
    // reported. Both sides hold rows from the top, so no flip is needed.
    std::copy(pixels.begin(), pixels.end(), shot->data());
    // kept for a person to look at: in HELLAS_SCREENSHOT_DIR, or the temporary folder
    const char* dir = std::getenv("HELLAS_SCREENSHOT_DIR");
    std::filesystem::path file =
        (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / "hellas-ui-gallery.png";
    std::string error;
    ASSERT_TRUE(shot->WritePng(file, &error)) << error;
    auto back = Texture::Load(file, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->width(), kWidth);
    EXPECT_EQ(back->height(), kHeight);
    // Texture rows count from the top, so this is the same point as At(100, 100), inside the red
    // image. Reading it from the loaded file checks writing and loading together.
    Color red = back->GetPixel(100, kHeight - 1 - 100);
    EXPECT_NEAR(red.r, 1.0f, 0.02f);
    EXPECT_NEAR(red.g, 0.0f, 0.02f);
    std::printf("gallery screenshot: %s\n", file.string().c_str());
}

TEST_F(UiRenderTest, MissingSpriteOrFontGivesAPlaceholderAndOneErrorPerName) {
    hellas::test::TempDir dir;
    // A and B ask for the same missing sprite and font, while C asks for a sprite that is missing
    // under another name. This tells one error per name from one per element and from one in
    // total.
    dir.Write("Bad.scene", R"({"objects": [{"name": "Canvas", "components": [{"$type": "Canvas"}], "children": [
        {"name": "A", "components": [{"$type": "Image", "sprite": "Art/no_such_badge"}, {"$type": "Text", "text": "x", "font": "Fonts/NoSuchFont"}]},
        {"name": "B", "components": [{"$type": "Image", "sprite": "Art/no_such_badge"}, {"$type": "Text", "text": "y", "font": "Fonts/NoSuchFont"}]},
        {"name": "C", "components": [{"$type": "Image", "sprite": "Art/other_missing"}]}]}]})");
    // The capture starts before the scene is loaded, so errors reported during loading are counted
    // as well.
    hellas::test::LogCapture log;
    Scene* s = world().CreateScene("Bad");
    world().SetActiveScene(s);
    SceneLoader::LoadSceneFile(dir.File("Bad.scene"), *s);
    DrawFrame();
    // A second frame is drawn because an error repeated on every draw would not show after only
    // one.
    DrawFrame();
    EXPECT_EQ(log.Count("Art/no_such_badge"), 1u);
    EXPECT_EQ(log.Count("Art/other_missing"), 1u);
    EXPECT_EQ(log.Count("Fonts/NoSuchFont"), 1u);
    auto* img = Find("Canvas/A")->GetComponent<Image>();
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_TRUE(img->sprite->isPlaceholder());
    // B is the second to ask for the missing font, and it must still get one although no further
    // error is logged.
    ASSERT_NE(Find("Canvas/B")->GetComponent<Text>()->font, nullptr);
}

}  // namespace
