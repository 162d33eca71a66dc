/*
 * Keeps a missing list apart from an empty one: the optional has no value until a sprite is added
 * or a list is set, and Sprites() returns the member itself, so callers can change it.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Sprite.h"

// A list of pictures that is made on the first append.
class SpritesLine {
public:
    std::optional<std::vector<std::shared_ptr<engine::Sprite>>>& Sprites() { return sprites; }
    void SetSprites(std::optional<std::vector<std::shared_ptr<engine::Sprite>>> value) { sprites = std::move(value); }
    void AddSprite(std::shared_ptr<engine::Sprite> sprite) {
        if (!sprites) sprites.emplace();
        sprites->push_back(std::move(sprite));
    }

private:
    std::optional<std::vector<std::shared_ptr<engine::Sprite>>> sprites;
};
