/*
 * Sets a 1920 x 1080 screen around each test and offers helpers that create canvases, rectangles
 * and images. MakeImage builds on MakeRect, and both take the parent object, so a tree is built
 * from the canvas down. The helpers return plain pointers to components that stay attached to
 * their game objects; the caller does not delete them.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraph.h"
#include "engine/render/Screen.h"
#include "harness/EngineFixture.h"

namespace hellas::test {

// Builds small UI trees in code: a screen canvas at the reference resolution, and elements
// placed by centre and size in their parent.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetResolution(1920, 1080, false);
    }
    void TearDown() override {
        // The resolution is static state, so a size chosen by one test must not reach the next.
        engine::Screen::SetResolution(1920, 1080, false);
        EngineFixture::TearDown();
    }

    static engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* g = engine::GameObject::Create(name);
        auto* c = g->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        g->AddComponent<engine::CanvasScaler>();
        return c;
    }
    // An element whose centre is `centre` units from the parent's centre.
    static engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                                           engine::Vector2 size) {
        engine::GameObject* g = engine::GameObject::Create(name, parent);
        auto* rt = g->AddComponent<engine::RectTransform>();
        // Anchors and pivot are not set here: size and centre hold only while a new RectTransform
        // has them in the middle. With stretched anchors, sizeDelta would be added to the parent's
        // size instead.
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre);
        return rt;
    }
    static engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                                    engine::Vector2 size, engine::Color color = engine::Color::white) {
        engine::RectTransform* rt = MakeRect(parent, name, centre, size);
        auto* img = rt->gameObject()->AddComponent<engine::Image>();
        img->color = color;
        return img;
    }
    static std::vector<std::string> Names(const std::vector<engine::RaycastResult>& hits) {
        std::vector<std::string> out;
        // The order of the hits is kept, and so are repeated names.
        for (const auto& h : hits) out.push_back(h.gameObject->name());
        return out;
    }
};

}  // namespace hellas::test
