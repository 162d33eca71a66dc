#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/render/RenderFixture.h"

using namespace engine;

namespace {

class SceneRenderTest : public hellas::test::RenderFixture {};

bool IsColor(std::array<int, 4> p, int r, int g, int b, int tolerance = 8) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST_F(SceneRenderTest, SortingOrderThenDistanceThenEnableOrderDecidesWhatIsOnTop) {
    struct Case {
        const char* what;
        int redOrder, blueOrder;
        float redZ, blueZ;
        bool redFirst;  // enabled first
        bool blueOnTop;
    };
    const Case cases[] = {
        {"higher order on top", 0, 1, 0, 0, true, true},
        {"higher order wins over nearness", 1, 0, 5, 0, true, false},
        {"same order: nearer on top", 0, 0, 1, 0, true, true},
        {"same order: nearer on top, other way", 0, 0, 0, 1, true, false},
        {"same order and distance: later enabled on top", 0, 0, 0, 0, true, true},
        {"same order and distance: later enabled on top, other way", 0, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* camera = MakeCamera();
        SpriteRenderer* red = nullptr;
        SpriteRenderer* blue = nullptr;
        if (c.redFirst) {
            red = MakeSprite(Color::red, {0, 0, c.redZ}, c.redOrder);
            blue = MakeSprite(Color::blue, {0.5f, 0, c.blueZ}, c.blueOrder);
        } else {
            blue = MakeSprite(Color::blue, {0.5f, 0, c.blueZ}, c.blueOrder);
            red = MakeSprite(Color::red, {0, 0, c.redZ}, c.redOrder);
        }
        Draw();
        // x = 0.5 is device column 40; both sprites cover it
        if (c.blueOnTop) EXPECT_TRUE(IsColor(Pixel(36, 32), 0, 0, 255)) << Pixel(36, 32)[0];
        else EXPECT_TRUE(IsColor(Pixel(36, 32), 255, 0, 0)) << Pixel(36, 32)[2];
        // only red reaches the far left, only blue the far right
        EXPECT_TRUE(IsColor(Pixel(18, 32), 255, 0, 0));
        EXPECT_TRUE(IsColor(Pixel(52, 32), 0, 0, 255));
        // the background where neither is
        EXPECT_TRUE(IsColor(Pixel(2, 2), 0, 0, 0));
        GameObject::DestroyImmediate(camera->gameObject());
        GameObject::DestroyImmediate(red->gameObject());
        GameObject::DestroyImmediate(blue->gameObject());
    }
}

TEST_F(SceneRenderTest, SpritesFlipColourAndHideWithTheirObject) {
    MakeCamera();
    auto tex = Texture::Create(2, 1);
    tex->SetPixel(0, 0, Color::red);
    tex->SetPixel(1, 0, Color::green);
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    auto* go = GameObject::Create("Banner");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(tex);
    r->drawMode = SpriteDrawMode::Sliced;
    r->size = {4, 4};
    Draw();
    EXPECT_TRUE(IsColor(Pixel(8, 32), 255, 0, 0));
    EXPECT_TRUE(IsColor(Pixel(56, 32), 0, 255, 0));

    r->flipX = true;
    Draw();
    EXPECT_TRUE(IsColor(Pixel(8, 32), 0, 255, 0));
    EXPECT_TRUE(IsColor(Pixel(56, 32), 255, 0, 0));

    r->color = Color(1, 1, 1, 0.5f);
    Draw();
    EXPECT_TRUE(IsColor(Pixel(8, 32), 0, 128, 0, 12));

    go->SetActive(false);
    Draw();
    EXPECT_TRUE(IsColor(Pixel(8, 32), 0, 0, 0));
    EXPECT_FALSE(r->isVisible());
}

TEST_F(SceneRenderTest, CullingMaskKeepsOtherLayersOut) {
    auto* camera = MakeCamera();
    auto* r = MakeSprite(Color::red, {0, 0, 0}, 0);
    r->gameObject()->layer = 5;
    camera->cullingMask = ~(1 << 5);
    Draw();
    EXPECT_TRUE(IsColor(Pixel(32, 32), 0, 0, 0));
    camera->cullingMask = 1 << 5;
    Draw();
    EXPECT_TRUE(IsColor(Pixel(32, 32), 255, 0, 0));
}

TEST_F(SceneRenderTest, LightIntensityDimsModelPartsButNotSprites) {
    MakeCamera();
    auto* unit = GameObject::Create("Hunter");
    auto* model = unit->AddComponent<ModelRenderer>();
    auto* body = GameObject::Create("body_common", unit);
    auto* part = body->AddComponent<MeshPart>();
    part->size = {2, 2, 1};
    part->transform().SetLocalPosition({-1, 0, 0});
    part->SetSharedMaterial(std::make_shared<Material>("white"));
    MakeSprite(Color::white, {1.2f, 0, 0}, 0, 1.0f);
    auto* lamp = GameObject::Create("Sun")->AddComponent<Light>();

    lamp->intensity = 1.0f;
    Draw();
    EXPECT_TRUE(IsColor(Pixel(16, 32), 255, 255, 255));
    lamp->intensity = 0.0f;
    Draw();
    const int ambient = static_cast<int>(Light::kAmbient * 255);
    EXPECT_TRUE(IsColor(Pixel(16, 32), ambient, ambient, ambient));
    EXPECT_TRUE(IsColor(Pixel(51, 32), 255, 255, 255)) << "sprites are not lit";
    lamp->intensity = 0.5f;
    Draw();
    const int half = static_cast<int>((Light::kAmbient + (1 - Light::kAmbient) * 0.5f) * 255);
    EXPECT_TRUE(IsColor(Pixel(16, 32), half, half, half));

    // hiding a part by name hides what it drew
    EXPECT_TRUE(model->SetPartVisible("body_common", false));
    EXPECT_FALSE(model->SetPartVisible("cloak_demeter", false));
    Draw();
    EXPECT_TRUE(IsColor(Pixel(16, 32), 0, 0, 0));
    ASSERT_EQ(model->Parts().size(), 1u) << "hidden parts are still listed";
    EXPECT_EQ(model->FindPart("body_common"), part);
}

TEST_F(SceneRenderTest, PartShapesFillTheirOutlineOnly) {
    MakeCamera();
    struct Case {
        PartShape shape;
        Vector3 size;
        bool cornerFilled;  // the corner of its bounding box
    };
    const Case cases[] = {{PartShape::Box, {2, 2, 1}, true}, {PartShape::Sphere, {2, 2, 1}, false},
                          {PartShape::Capsule, {1, 3, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        auto* go = GameObject::Create("part");
        auto* part = go->AddComponent<MeshPart>();
        part->shape = c.shape;
        part->size = c.size;
        auto m = std::make_shared<Material>("green");
        m->color = Color::green;
        part->SetSharedMaterial(m);
        Draw();
        EXPECT_TRUE(IsColor(Pixel(32, 32), 0, 255, 0));
        // 16 pixels a unit: the box's top-left corner is just inside (-w/2, h/2)
        int cx = 32 - static_cast<int>(c.size.x * 8) + 1, cy = 32 - static_cast<int>(c.size.y * 8) + 1;
        EXPECT_EQ(IsColor(Pixel(cx, cy), 0, 255, 0), c.cornerFilled);
        EXPECT_TRUE(IsColor(Pixel(32, 32 - static_cast<int>(c.size.y * 8) + 2), 0, 255, 0)) << "reaches its top";
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(SceneRenderTest, MaterialCopiesAreTheRendererOwn) {
    auto shared = std::make_shared<Material>("common");
    auto* a = GameObject::Create("A")->AddComponent<MeshPart>();
    auto* b = GameObject::Create("B")->AddComponent<MeshPart>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    auto tex = Texture::Create(2, 2, "skin");
    a->material()->mainTexture = tex;
    EXPECT_EQ(a->material()->mainTexture, tex);
    EXPECT_EQ(a->material(), a->sharedMaterial()) << "the copy becomes what the renderer draws";
    EXPECT_EQ(b->sharedMaterial()->mainTexture, nullptr);
    EXPECT_EQ(shared->mainTexture, nullptr);
    b->material()->SetTexture("_MainTex", tex);
    EXPECT_EQ(b->material()->GetTexture("_MainTex"), tex);
}

TEST_F(SceneRenderTest, OffscreenCameraKeepsAlphaForARawImage) {
    auto* screenCam = MakeCamera(Color::black);
    auto target = RenderTexture::Create(16, 16, "chest");
    auto* chestCam = MakeCamera(Color(0, 0, 0, 0));
    chestCam->targetTexture = target;
    chestCam->cullingMask = 1 << 8;
    auto* sprite = MakeSprite(Color::green, {0, 0, 0}, 0, 2.0f);
    sprite->gameObject()->layer = 8;
    screenCam->cullingMask = 1;  // the default layer only

    EXPECT_EQ(Camera::main(), screenCam) << "a camera drawing into a texture is never the main camera";
    Draw();
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(device->ReadTargetPixels(*target, rgba));
    auto at = [&](int x, int y) { return rgba[(y * 16 + x) * 4 + 3]; };
    EXPECT_EQ(at(1, 1), 0) << "the background stays see-through";
    EXPECT_EQ(at(8, 8), 255);
    EXPECT_EQ(rgba[(8 * 16 + 8) * 4 + 1], 255);
    // the screen camera did not draw the stage's sprite
    EXPECT_TRUE(IsColor(Pixel(32, 32), 0, 0, 0));
}

TEST_F(SceneRenderTest, WorldTextDrawsLatinAndCjk) {
    MakeCamera();
    for (const char* text : {"123", "玩家"}) {
        SCOPED_TRACE(text);
        auto* go = GameObject::Create("Floating");
        auto* t = go->AddComponent<TextMesh>();
        t->text = text;
        t->fontSize = 16;
        t->characterSize = 1.0f;  // 1.6 units, about 26 pixels
        t->color = Color::yellow;
        t->sortingOrder = 15;
        Draw();
        int lit = 0;
        for (int y = 20; y < 44; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Pixel(x, y)[0] > 128 && Pixel(x, y)[1] > 128) ++lit;
        EXPECT_GT(lit, 10);
        ASSERT_NE(t->texture(), nullptr);
        auto first = t->texture();
        Draw();
        EXPECT_EQ(t->texture(), first) << "an unchanged text is not laid out again";
        // each change of look is laid out anew; a fade alone is not
        t->color = Color::yellow.WithAlpha(0.5f);
        Draw();
        EXPECT_EQ(t->texture(), first) << "a fade does not lay the text out again";
        auto previous = t->texture();
        auto relaidBy = [&](const char* what, auto change) {
            change();
            Draw();
            EXPECT_NE(t->texture(), previous) << what;
            previous = t->texture();
        };
        relaidBy("colour", [&] { t->color = Color::green; });
        relaidBy("anchor", [&] { t->anchor = TextAnchor::UpperLeft; });
        relaidBy("line spacing", [&] { t->lineSpacing = 2.0f; });
        relaidBy("rich text", [&] { t->richText = false; });
        relaidBy("size on screen", [&] { t->characterSize = 2.0f; });
        relaidBy("text", [&] { t->text += "9"; });
        GameObject::DestroyImmediate(go);
    }
}

// A text two cameras show at two sizes, or one growing a little on screen, keeps its pictures
// from frame to frame rather than being laid out again at every draw.
TEST_F(SceneRenderTest, WorldTextShownByTwoCamerasIsNotLaidOutEveryFrame) {
    MakeCamera();
    auto* close = MakeCamera();
    close->targetTexture = RenderTexture::Create(64, 64, "close-up");
    close->orthographicSize = 1.0f;  // the text twice as big as on the screen
    auto* go = GameObject::Create("Floating");
    auto* t = go->AddComponent<TextMesh>();
    t->text = "42";
    t->fontSize = 16;
    Draw();
    // the screen camera draws last, so the last picture is the screen's
    const auto screen = t->texture();
    ASSERT_NE(screen, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
        EXPECT_EQ(t->texture(), screen) << "frame " << frame << ": each camera's size keeps its picture";
    }
    go->transform().SetLocalScale({1.1f, 1.1f, 1.0f});
    Draw();
    EXPECT_EQ(t->texture(), screen) << "a tenth bigger on screen is the same picture scaled";
    go->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Draw();
    EXPECT_NE(t->texture(), screen) << "twice as big is laid out anew";
    GameObject::DestroyImmediate(go);
}

// Floating numbers come and go by the hundred in a battle: a new text showing what another one
// showed at about its size takes that picture instead of laying it out again.
TEST_F(SceneRenderTest, WorldTextsShowingTheSameNumberShareItsPicture) {
    MakeCamera();
    auto make = [](const char* text, float scale) {
        auto* t = GameObject::Create("Floating")->AddComponent<TextMesh>();
        t->text = text;
        t->fontSize = 16;
        t->transform().SetLocalScale({scale, scale, 1.0f});
        return t;
    };
    TextMesh* first = make("317", 1.0f);
    Draw();
    ASSERT_NE(first->texture(), nullptr);
    const auto picture = first->texture();
    GameObject::DestroyImmediate(first->gameObject());
    Draw();
    struct Case {
        const char* text;
        float scale;
        bool shared;
    };
    for (const Case& c : {Case{"317", 1.0f, true}, Case{"317", 1.1f, true}, Case{"318", 1.0f, false},
                          Case{"317", 2.0f, false}}) {
        TextMesh* t = make(c.text, c.scale);
        Draw();
        EXPECT_EQ(t->texture() == picture, c.shared) << c.text << " at " << c.scale;
        GameObject::DestroyImmediate(t->gameObject());
    }
    TextMesh* green = make("317", 1.0f);
    green->color = Color::green;
    Draw();
    EXPECT_NE(green->texture(), picture) << "another colour is another picture";
}

// A battle lays out damage numbers of new values all along: their pictures are drawn into the
// pictures of numbers no text shows any more, never into one still on screen, and each shows
// exactly its own number.
TEST_F(SceneRenderTest, NewNumbersTakeThePicturesOfNumbersGoneAndLeaveTheShownOnesAlone) {
    MakeCamera();
    auto make = [](const std::string& text) {
        auto* t = GameObject::Create("Floating")->AddComponent<TextMesh>();
        t->text = text;
        t->fontSize = 16;
        return t;
    };
    // the picture a world text lays out, at whichever of its sizes it took
    auto showsExactly = [](const Texture& picture, const std::string& text) {
        for (int size : {4, 5, 6, 7, 8, 10, 12, 14, 17, 20, 24, 29, 35, 42, 50, 60, 72, 86, 104, 124, 149, 179, 215, 256}) {
            TextSettings s;
            s.fontSize = static_cast<float>(size);
            s.alignment = TextAnchor::MiddleCenter;
            s.wrap = false;
            auto fresh = TextLayout::Render(text, s);
            if (fresh && fresh->width() == picture.width() && fresh->height() == picture.height() &&
                std::equal(fresh->data(), fresh->data() + fresh->pitch() * fresh->height(), picture.data()))
                return true;
        }
        return false;
    };
    TextMesh* shown = make("111");
    Draw();
    ASSERT_NE(shown->texture(), nullptr);
    const auto held = shown->texture();
    const std::vector<std::uint8_t> heldPixels(held->data(), held->data() + held->pitch() * held->height());
    std::set<const Texture*> pictures;
    TextMesh* passing = make("");
    constexpr int kNumbers = 1500;
    for (int i = 0; i < kNumbers; ++i) {
        passing->text = std::to_string(10000 + i);
        Draw();
        ASSERT_NE(passing->texture(), nullptr);
        pictures.insert(passing->texture().get());
        if (i % 500 == 0 || i == kNumbers - 1) {
            EXPECT_TRUE(showsExactly(*passing->texture(), passing->text)) << passing->text;
        }
    }
    EXPECT_LT(pictures.size(), static_cast<std::size_t>(kNumbers)) << "pictures of numbers gone are drawn into again";
    EXPECT_EQ(shown->texture(), held);
    EXPECT_TRUE(std::equal(heldPixels.begin(), heldPixels.end(), held->data())) << "a shown text's picture stays as it was";
    GameObject::DestroyImmediate(passing->gameObject());
    GameObject::DestroyImmediate(shown->gameObject());
}

// The registry moves renderers around as they come and go; what is drawn, and on top, must not
// follow those moves.
TEST_F(SceneRenderTest, RenderersComingAndGoingKeepTheSetAndTheEnableOrder) {
    MakeCamera();
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 40; ++i) sprites.push_back(MakeSprite(i % 2 ? Color::red : Color::green, {0, 0, 0}, 0));
    // off in a scattered order, some on again, one twice (a second enable must not add it twice)
    for (int i = 0; i < 40; i += 3) sprites[static_cast<std::size_t>((i * 7) % 40)]->gameObject()->SetActive(false);
    for (int i = 0; i < 40; i += 6) sprites[static_cast<std::size_t>((i * 7) % 40)]->gameObject()->SetActive(true);
    sprites[5]->SetEnabled(false);
    sprites[5]->SetEnabled(true);
    sprites[5]->gameObject()->SetActive(true);
    // the blue one enabled last lies under every other in the list's order, yet is on top
    auto* blue = MakeSprite(Color::blue, {0, 0, 0}, 0);
    sprites[0]->gameObject()->SetActive(false);  // moves the last (blue) into slot 0
    std::set<Renderer*> expected{blue};
    for (SpriteRenderer* s : sprites)
        if (s->isActiveAndEnabled()) expected.insert(s);
    const auto& listed = World::Current().Module<SceneRenderer>().renderers();
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_EQ(std::set<Renderer*>(listed.begin(), listed.end()), expected);
    Draw();
    EXPECT_EQ(World::Current().Module<SceneRenderer>().drawnLastFrame, expected.size());
    EXPECT_TRUE(IsColor(Pixel(32, 32), 0, 0, 255));
    // and one enabled again after it goes on top of it
    sprites[1]->gameObject()->SetActive(false);
    sprites[1]->gameObject()->SetActive(true);
    Draw();
    EXPECT_TRUE(IsColor(Pixel(32, 32), 255, 0, 0));
}

// A background that draws what it drew before is put back from a copy of the screen; each
// change to it, to what lights it or to the view shows at once, pixel for pixel as drawn.
TEST_F(SceneRenderTest, AStillBackgroundIsPutBackExactlyAsItWouldBeDrawn) {
    auto* camera = MakeCamera(Color(0.1f, 0.2f, 0.3f));
    auto* lamp = GameObject::Create("Sun")->AddComponent<Light>();
    auto* ground = GameObject::Create("Ground");
    auto* part = ground->AddComponent<MeshPart>();
    part->shape = PartShape::Sphere;
    part->size = {3, 2, 1};
    part->sortingOrder = -10;
    part->SetSharedMaterial(std::make_shared<Material>("grass"));
    auto* hill = MakeSprite(Color::red, {-1, 1, 0}, -5, 1.5f);
    auto* troop = MakeSprite(Color::blue, {0, 0, 0}, 0, 1.0f);
    auto& scene = world().Module<SceneRenderer>();
    auto frame = [&](bool keep) {
        scene.keepBackground = keep;
        scene.Render();
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(device->ReadPixels(px, w, h));
        device->Present();
        return px;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing changes", [] {}},
        {"the foreground moves", [&] { troop->transform().SetLocalPosition({0.5f, -0.5f, 0}); }},
        {"a background sprite moves", [&] { hill->transform().SetLocalPosition({-0.5f, 1, 0}); }},
        {"a background colour changes", [&] { hill->color = Color::green; }},
        {"its picture is painted anew", [&] {
             hill->sprite->texture->SetPixel(0, 0, Color::white);
             hill->sprite->texture->Apply();
         }},
        {"the light dims", [&] { lamp->intensity = 0.3f; }},
        {"the camera moves", [&] { camera->transform().SetLocalPosition({0.25f, 0, -10}); }},
        {"a background part is hidden", [&] { ground->SetActive(false); }},
        {"the clear colour changes", [&] { camera->backgroundColor = Color::white; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (int i = 0; i < 3; ++i) {
            const std::vector<std::uint8_t> kept = frame(true);
            const bool fromCopy = scene.backgroundKeptLastFrame;
            ASSERT_EQ(kept, frame(false)) << "frame " << i << (fromCopy ? ", put back" : ", drawn");
            if (i == 2) {
                EXPECT_TRUE(fromCopy) << "a background still for two frames is put back";
            }
        }
    }
}

TEST_F(SceneRenderTest, HeadlessDrawsNothingButKeepsCamerasAndLights) {
    RenderDevice::SetCurrent(nullptr);
    auto* cam = MakeCamera();
    auto* sprite = MakeSprite(Color::red, {0, 0, 0}, 0);
    auto* lamp = GameObject::Create("Sun")->AddComponent<Light>();
    Step(2);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_FALSE(sprite->isVisible());
    ASSERT_EQ(Light::GetLights().size(), 1u);
    EXPECT_EQ(Light::GetLights()[0], lamp);
    lamp->gameObject()->SetActive(false);
    EXPECT_TRUE(Light::GetLights().empty());
}

MeshPart* MakePart(GameObject* parent, const char* name, const Color& colour, Vector3 size) {
    auto* go = GameObject::Create(name, parent);
    auto* part = go->AddComponent<MeshPart>();
    part->size = size;
    auto m = std::make_shared<Material>(name);
    m->color = colour;
    part->SetSharedMaterial(m);
    return part;
}

// The joints' places are kept while a frame draws: a joint that moves or turns between frames
// takes all the parts under it along.
TEST_F(SceneRenderTest, PartsFollowTheirJointsFromFrameToFrame) {
    MakeCamera();
    auto* unit = GameObject::Create("Unit");
    auto* body = GameObject::Create("Body", unit);
    MakePart(body, "torso", Color::green, {0.5f, 0.5f, 1});
    auto* head = GameObject::Create("Head", body);
    head->transform().SetLocalPosition({0, 1, 0});
    MakePart(head, "face", Color::red, {0.5f, 0.5f, 1});
    auto* lamp = GameObject::Create("Sun")->AddComponent<Light>();
    lamp->intensity = 1.0f;
    struct Case {
        const char* what;
        Vector3 bodyAt;
        float bodyTurn;
        int torso[2], face[2];  // device pixels, 16 a unit from (32, 32)
    };
    const Case cases[] = {
        {"standing", {0, 0, 0}, 0, {32, 32}, {32, 16}},
        {"moved right", {1, 0, 0}, 0, {48, 32}, {48, 16}},
        {"turned a quarter to the left", {1, 0, 0}, 90, {48, 32}, {32, 32}},
        {"lying the other way and moved down", {0, -0.5f, 0}, -90, {32, 40}, {48, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body->transform().SetLocalPosition(c.bodyAt);
        body->transform().SetLocalRotation(Quaternion::Euler(0, 0, c.bodyTurn));
        Draw();
        EXPECT_TRUE(IsColor(Pixel(c.torso[0], c.torso[1]), 0, 255, 0));
        EXPECT_TRUE(IsColor(Pixel(c.face[0], c.face[1]), 255, 0, 0));
    }
}

// Parts wholly outside the view are not drawn at all; a part whose centre is outside but which
// reaches in is drawn, whatever the lens.
TEST_F(SceneRenderTest, PartsOutsideTheViewAreLeftOutAndPartsReachingInAreDrawn) {
    Camera* camera = MakeCamera();
    struct Lens {
        const char* what;
        bool orthographic;
        float halfWidth;  // of the view at the parts' distance, in units
    };
    const float perspectiveHalf = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    for (const Lens& lens : {Lens{"orthographic", true, 2.0f}, Lens{"perspective", false, perspectiveHalf}}) {
        SCOPED_TRACE(lens.what);
        camera->orthographic = lens.orthographic;
        camera->fieldOfView = 60.0f;
        auto* unit = GameObject::Create("Unit");
        // a unit past the left edge and 2.8 units wide, it reaches 0.4 in; four past the right
        // and one wide, it stays well out
        MakePart(unit, "long", Color::green, {2.8f, 1.5f, 1})->transform().SetLocalPosition({-lens.halfWidth - 1, 0, 0});
        MakePart(unit, "short", Color::red, {1.0f, 1.5f, 1})->transform().SetLocalPosition({lens.halfWidth + 4, 0, 0});
        Draw();
        device->Present();
        EXPECT_TRUE(IsColor(Pixel(0, 32), 0, 255, 0)) << "the part reaching in";
        EXPECT_TRUE(IsColor(Pixel(63, 32), 0, 0, 0));
        EXPECT_EQ(device->drawCalls, 2u) << "the clear and the part reaching in, not the part wholly outside";
        GameObject::DestroyImmediate(unit);
    }
}

}  // namespace
