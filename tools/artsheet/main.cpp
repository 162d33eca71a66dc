// artsheet OUT.png [PATH...]: draws the generated pictures of the given resource paths (by
// default the icons the game asks for) in a grid with their names, so the placeholder art can be
// checked at a glance.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/PlaceholderArt.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

std::vector<std::string> GamePaths() {
    std::vector<std::string> p = {"Icons/icon_artifacts_coin", "Icons/icon_exp", "Icons/icon_reward_chest",
                                  "Icons/speed_x2", "SmallIcons/icon_coin_03", "SmallIcons/icon_exp_03",
                                  "SmallIcons/campaign_star"};
    for (int i = 1; i <= 10; ++i) p.push_back("Icons/magic_book/item_magic_" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) p.push_back("FullArtifactIcons/FullArtifactIcons_" + std::to_string(i));
    // Ten sets of six troops give 60 names; with the 27 above, the default sheet shows 87
    // pictures.
    for (const char* set : {"demeter", "achlys", "chronos", "ares", "hades", "china", "germany", "spain", "roman", "joanofarc"})
        for (const char* troop : {"hunter", "swordman", "bowman", "hoplite", "priest", "cyclops"})
            p.push_back(std::string("Icons/icon_artifacts/icon_artifacts_") + set + "_" + troop);
    return p;
}

// Lays src over dst with the source's alpha as the weight. The source colour goes in as opaque, so
// an opaque sheet stays opaque: at s.a = 0.25 the result is a quarter of s and three quarters of
// d.
void Blit(Texture& dst, const Texture& src, int ox, int oy) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            Color s = src.GetPixel(x, y);
            if (s.a <= 0.0f) continue;
            Color d = dst.GetPixel(ox + x, oy + y);
            dst.SetPixel(ox + x, oy + y, Color::Lerp(d, s.WithAlpha(1.0f), s.a));
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artsheet OUT.png [RESOURCE_PATH...]\n");
        return 2;
    }
    // With the output name alone this range is empty, which selects the default list.
    std::vector<std::string> paths(argv + 2, argv + argc);
    if (paths.empty()) paths = GamePaths();
    constexpr int kIcon = 96, kCell = 150, kColumns = 10;
    // Rounds up, so a last row that is not full still gets its space: 87 pictures give (87 + 9) /
    // 10 = 9 rows.
    const int rows = (static_cast<int>(paths.size()) + kColumns - 1) / kColumns;
    Texture sheet(kCell * kColumns, kCell * rows, "sheet");
    sheet.Fill(Color(0.12f, 0.1f, 0.08f, 1.0f));
    TextSettings label;
    label.fontSize = 11;
    label.maxWidth = kCell - 6;
    label.color = Color(0.9f, 0.9f, 0.85f, 1.0f);
    label.alignment = TextAnchor::UpperCenter;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Cells fill row by row: picture 23 goes to column 3 of row 2, at x 450 and y 300.
        int cx = static_cast<int>(i % kColumns) * kCell, cy = static_cast<int>(i / kColumns) * kCell;
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // the name.
        std::string leaf = paths[i].substr(paths[i].find_last_of('/') + 1);
        Blit(sheet, *PlaceholderArt::Icon(leaf, kIcon), cx + (kCell - kIcon) / 2, cy + 6);
        // A name that renders to nothing leaves its cell without a label. The text is centred like
        // the icon and starts 4 pixels below it.
        if (auto text = TextLayout::Render(leaf, label)) Blit(sheet, *text, cx + (kCell - text->width()) / 2, cy + kIcon + 10);
    }
    std::string error;
    if (!sheet.WritePng(argv[1], &error)) {
        std::fprintf(stderr, "artsheet: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("%zu pictures written to %s\n", paths.size(), argv[1]);
    return 0;
}
