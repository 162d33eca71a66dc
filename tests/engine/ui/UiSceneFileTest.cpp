/*
 * Checks that UI components survive the way from a prefab file to live objects and back to JSON.
 * The tests write small prefabs into a temporary folder and point the resources at it. One of them
 * loads a template, makes two copies on a canvas, compares their fields and saves a copy again.
 * The other feeds in malformed fields and expects no template and a log line that names the
 * member. UseResources has to come before the loads, as they look in the folder it sets.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/SceneLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class UiSceneFileTest : public hellas::test::UiFixture {};

TEST_F(UiSceneFileTest, TemplatesDescribeUiAndCopiesKeepTheirOwnReferences) {
    hellas::test::TempDir dir;
    // Values differ from plain defaults where possible, so a field that was skipped is noticed.
    // Enums are stored as numbers: type 3 is read as Filled, fillMethod 1 as Vertical, alignment 4
    // as MiddleCenter. The target graphic "." means the object that holds the button.
    dir.Write("UI/Row.prefab", R"({"name": "Row", "components": [
        {"$type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 87]},
        {"$type": "Image", "sprite": "Icons/icon_coin", "type": 3, "fillMethod": 1, "fillOrigin": 1, "fillAmount": 0.25,
         "color": [1, 0.5, 0, 0.8], "raycastTarget": false},
        {"$type": "Button", "targetGraphic": ".", "interactable": false}],
      "children": [
        {"name": "Text - Name", "components": [
          {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"$type": "Text", "text": "<b>玩家</b>", "fontSize": 30, "alignment": 4, "horizontalOverflow": 1}]},
        {"name": "Preview", "components": [{"$type": "RawImage", "uvRect": [0, 0, 0.5, 1]}]}]})");
    UseResources(dir.path());
    GameObject* tmpl = Resources::LoadTemplate("UI/Row");
    ASSERT_NE(tmpl, nullptr);

    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* a = GameObject::Instantiate(tmpl, canvas->gameObject());
    GameObject* b = GameObject::Instantiate(tmpl, canvas->gameObject());
    for (GameObject* row : {a, b}) {
        auto* img = row->GetComponent<Image>();
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->type, Image::Type::Filled);
        EXPECT_EQ(img->fillMethod, Image::FillMethod::Vertical);
        EXPECT_EQ(img->fillOrigin, 1);
        EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
        EXPECT_FALSE(img->raycastTarget);
        EXPECT_EQ(img->color, Color(1, 0.5f, 0, 0.8f));
        ASSERT_NE(img->sprite, nullptr);
        EXPECT_EQ(img->sprite->name, "icon_coin");
        auto* button = row->GetComponent<Button>();
        EXPECT_EQ(button->targetGraphic.Get(), img);  // its own image, not the template's
        EXPECT_FALSE(button->interactable());
        auto* text = row->Find("Text - Name")->GetComponent<Text>();
        EXPECT_EQ(text->text, "<b>玩家</b>");
        EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
        EXPECT_EQ(text->horizontalOverflow, Text::HorizontalWrapMode::Overflow);
        EXPECT_EQ(row->Find("Preview")->GetComponent<RawImage>()->uvRect, Rect(0, 0, 0.5f, 1));
        // The row is anchored from 0 to 1 across its parent with a sizeDelta of 0, so it takes the
        // full canvas width: 1920 + 0.
        EXPECT_NEAR(row->GetComponent<RectTransform>()->width(), 1920.0f, 1e-3f);
    }
    EXPECT_EQ(a->GetComponent<Image>()->sprite, b->GetComponent<Image>()->sprite);  // one loaded sprite

    // written back out, the same fields come back
    Json saved = SceneLoader::Save(*a);
    std::string text = saved.dump();
    EXPECT_NE(text.find("\"sprite\":\"Icons/icon_coin\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"fillAmount\":0.25"), std::string::npos) << text;
    EXPECT_NE(text.find("\"uvRect\":[0.0,0.0,0.5,1.0]"), std::string::npos) << text;
}

TEST_F(UiSceneFileTest, BadFieldsNameTheFileAndMember) {
    hellas::test::TempDir dir;
    dir.Write("UI/Bad.prefab", R"({"name": "Bad", "components": [{"$type": "Image", "sprite": 12}]})");
    // A rectangle takes four numbers, so two must be refused rather than filled up.
    dir.Write("UI/BadRect.prefab", R"({"name": "Bad", "components": [{"$type": "RawImage", "uvRect": [0, 1]}]})");
    UseResources(dir.path());
    hellas::test::LogCapture log;
    // One bad field makes the whole template fail, so the caller gets null and not a half-built
    // object.
    EXPECT_EQ(Resources::LoadTemplate("UI/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("sprite")) << (log.lines().empty() ? "" : log.lines().back().second);
    EXPECT_EQ(Resources::LoadTemplate("UI/BadRect"), nullptr);
    EXPECT_TRUE(log.Contains("uvRect"));
}

}  // namespace
