#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/render/Font.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

class ArtAndFontTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseResources(res.path());
    }
    hellas::test::TempDir res;
};

bool SamePixels(const Texture& a, const Texture& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), a.pitch() * a.height()) == 0;
}

// Share of pixels whose opacity differs: how different the two silhouettes are.
double ShapeDifference(const Texture& a, const Texture& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(a.GetPixel(x, y).r - b.GetPixel(x, y).r) + std::abs(a.GetPixel(x, y).g - b.GetPixel(x, y).g) +
                    std::abs(a.GetPixel(x, y).b - b.GetPixel(x, y).b) > 0.3f)
                ++differ;
    return static_cast<double>(differ) / (a.width() * a.height());
}

TEST_F(ArtAndFontTest, IconsAreTheSameForANameAndDifferAcrossKinds) {
    auto a = PlaceholderArt::Icon("icon_artifacts_demeter_hunter", 64);
    auto b = PlaceholderArt::Icon("icon_artifacts_demeter_hunter", 64);
    EXPECT_TRUE(SamePixels(*a, *b));

    struct Pair {
        const char* a;
        const char* b;
        double least = 0.03;  // share of pixels that must differ
    };
    // unit kinds, item kinds and sets each change the picture clearly
    const Pair pairs[] = {
        {"icon_artifacts_demeter_hunter", "icon_artifacts_demeter_cyclops"},
        {"icon_artifacts_demeter_swordman", "icon_artifacts_demeter_bowman"},
        {"icon_artifacts_ares_hoplite", "icon_artifacts_hades_hoplite"},
        {"icon_coin_03", "icon_exp_03"},
        {"icon_reward_chest", "item_magic_1"},
        {"FullArtifactIcons_1", "FullArtifactIcons_4"},
        {"item_magic_1", "item_magic_3", 0.008},  // two more pips
    };
    for (const Pair& p : pairs)
        EXPECT_GT(ShapeDifference(*PlaceholderArt::Icon(p.a, 64), *PlaceholderArt::Icon(p.b, 64)), p.least) << p.a << " / " << p.b;
    // the pictures are opaque in the middle, so they read on any background
    EXPECT_GT(a->GetPixel(32, 32).a, 0.99f);
}

TEST_F(ArtAndFontTest, GeneratedFoldersNeedNoFilesAndOtherMissingSpritesLogOnce) {
    hellas::test::LogCapture log;
    auto icon = Resources::Load<Sprite>("Icons/icon_exp");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isPlaceholder());
    EXPECT_EQ(icon->name, "icon_exp");
    EXPECT_TRUE(log.lines().empty());
    auto skin = Resources::Load<Texture>("UnitsPrefabs/Hunter_Demeter_01");
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(log.lines().empty());
    // a side texture that is not there is simply absent, so callers keep what they have
    EXPECT_EQ(Resources::Load<Texture>("CharacterTextures/2/Bowman_01"), nullptr);
    EXPECT_TRUE(log.lines().empty());

    for (int round = 0; round < 2; ++round) {
        auto s = Resources::Load<Sprite>("Menu/NoSuchFrame");
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isPlaceholder());
        EXPECT_GT(s->size().x, 0.0f);
        Resources::ClearCache();  // even a fresh cache reports a name only once
    }
    EXPECT_EQ(log.Count("Menu/NoSuchFrame"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ArtAndFontTest, ABrokenImageFileGivesAPlaceholderAndNamesTheFile) {
    res.Write("Menu/Broken.png", "not an image");
    hellas::test::LogCapture log;
    auto s = Resources::Load<Sprite>("Menu/Broken");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaceholder());
    EXPECT_TRUE(log.Contains("Broken.png"));
}

TEST_F(ArtAndFontTest, PngFilesRoundTrip) {
    auto t = PlaceholderArt::Icon("icon_reward_chest", 32);
    std::filesystem::create_directories(res.path() + "/Icons");
    ASSERT_TRUE(t->WritePng(res.File("Icons/chest.png")));
    auto back = Resources::Load<Sprite>("Icons/chest");
    ASSERT_NE(back, nullptr);
    ASSERT_FALSE(back->isPlaceholder());
    EXPECT_TRUE(SamePixels(*back->texture, *t));
}

TEST_F(ArtAndFontTest, APngThatCannotBeWrittenIsReportedWithItsReason) {
    auto t = PlaceholderArt::Icon("icon_reward_chest", 32);
    std::string error;
    EXPECT_FALSE(t->WritePng("/dev/full", &error)) << "a full disk";
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(t->WritePng(res.File("no/such/folder/chest.png"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(res.File("no/such/folder/chest.png")));
}

TEST_F(ArtAndFontTest, CjkFallsBackToTheSecondFace) {
    auto font = Font::Default();
    ASSERT_TRUE(font->hasFaces()) << "install fonts-dejavu-core and fonts-droid-fallback";
    ASSERT_GE(font->faces().size(), 2u);
    EXPECT_EQ(font->FaceFor(U'A', 20, false), 0);
    EXPECT_GT(font->FaceFor(U'玩', 20, false), 0);

    TextSettings s;
    s.fontSize = 24;
    auto tex = TextLayout::Render("玩家", s);
    ASSERT_NE(tex, nullptr);
    int inked = 0;
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x) inked += tex->GetPixel(x, y).a > 0.5f;
    EXPECT_GT(inked, 40);
}

TEST_F(ArtAndFontTest, UnderscoresAreNotCutOff) {
    auto lowestInk = [](const Texture& t) {
        int lowest = -1;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                if (t.GetPixel(x, y).a > 0.15f) lowest = y;
        return lowest;
    };
    for (float size : {11.0f, 24.0f, 40.0f}) {
        SCOPED_TRACE(size);
        TextSettings s;
        s.fontSize = size;
        // below a line followed by an empty one there is room to spare, so that picture shows
        // the whole underscore; a last line must show just as much
        auto last = TextLayout::Render("a_a", s);
        auto roomy = TextLayout::Render("a_a\n ", s);
        ASSERT_NE(last, nullptr);
        ASSERT_NE(roomy, nullptr);
        EXPECT_EQ(lowestInk(*last), lowestInk(*roomy));
    }
}

// Every letter of a word is in the picture: no ink touches the image's last column, in the
// sizes and styles of the stage intros and night cards, wrapped or not, however aligned.
TEST_F(ArtAndFontTest, NoWordLosesItsLastLetter) {
    auto inkInLastColumn = [](const Texture& t) {
        for (int y = 0; y < t.height(); ++y)
            if (t.GetPixel(t.width() - 1, y).a > 0.1f) return true;
        return false;
    };
    const char* texts[] = {"their", "fortress", "NIGHT 12", "The horse must hold their fortress",
                           "ΝΥΧΤΑ 3 φρούριο", "Olympus", "wavy fff"};
    for (float size : {26.0f, 44.0f, 64.0f, 80.0f})
        for (bool bold : {false, true})
            for (bool italic : {false, true})
                for (TextAnchor align : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::UpperRight})
                    for (const char* text : texts) {
                        SCOPED_TRACE(std::string(text) + " size " + std::to_string(size) + (bold ? " bold" : "") +
                                     (italic ? " italic" : ""));
                        TextSettings s;
                        s.fontSize = size;
                        s.bold = bold;
                        s.italic = italic;
                        s.alignment = align;
                        s.wrap = true;
                        s.maxWidth = size * 9.0f;
                        auto t = TextLayout::Render(text, s);
                        ASSERT_NE(t, nullptr);
                        EXPECT_FALSE(inkInLastColumn(*t));
                    }
}

// Texts laid out into a picture drawn into before (a damage number of a new value in a kept
// picture) look exactly as in a new one, whatever the picture held and however big it was; and
// the laying out leaves no trace for the next text, rich or plain.
TEST_F(ArtAndFontTest, ATextDrawnIntoAPictureUsedBeforeLooksAsInANewOne) {
    struct OnePicture final : TextPictures {
        std::shared_ptr<Texture> picture = Texture::Create(300, 120);
        int taken = 0;
        std::shared_ptr<Texture> Take(int, int) override {
            ++taken;
            return picture;
        }
    } pictures;
    pictures.picture->Fill(Color::red);
    struct Case {
        const char* text;
        float size;
        bool rich;
    };
    const Case cases[] = {{"1234", 40, false}, {"7", 12, false}, {"<b>CRIT</b> <color=#33ff33>88</color>", 30, true},
                          {"玩家 12", 24, false}, {"two\nlines", 20, false}, {"9", 80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s;
        s.fontSize = c.size;
        s.richText = c.rich;
        s.color = Color::yellow;
        auto fresh = TextLayout::Render(c.text, s);
        ASSERT_NE(fresh, nullptr);
        const std::uint64_t before = pictures.picture->version();
        auto again = TextLayout::Render(c.text, s, pictures);
        EXPECT_EQ(again, pictures.picture) << "drawn into the picture handed out";
        EXPECT_GT(again->version(), before) << "marked as changed, so a device uploads it again";
        EXPECT_TRUE(SamePixels(*fresh, *again));
    }
    EXPECT_EQ(pictures.taken, static_cast<int>(std::size(cases)));
    const std::uint64_t version = pictures.picture->version();
    TextSettings s;
    EXPECT_EQ(TextLayout::Render("", s, pictures), nullptr) << "nothing to draw takes no picture";
    EXPECT_EQ(pictures.picture->version(), version);
}

TEST_F(ArtAndFontTest, AMissingFontLogsOnceAndStillDraws) {
    hellas::test::LogCapture log;
    auto f = Resources::Load<Font>("Fonts/NoSuchFont");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isPlaceholder);
    EXPECT_TRUE(f->hasFaces());
    EXPECT_EQ(Resources::Load<Font>("Fonts/NoSuchFont"), f);
    EXPECT_EQ(log.Count("Fonts/NoSuchFont"), 1u);
    TextSettings s;
    s.font = f;
    EXPECT_NE(TextLayout::Render("Hellas", s), nullptr);
}

}  // namespace
