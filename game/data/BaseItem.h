#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/defs/MagicBookType.h"
#include "game/defs/ArtifactType.h"
#include "game/defs/ItemType.h"

// One reward, cost, stock entry or chest content. The JSON form ("00" id, "01" quantity,
// "02" type) is shared by the save file, the configuration assets and the server's answers.
class BaseItem {
public:
    HELLAS_RECORD(BaseItem)
    template <class T>
    static void Reflect(engine::TypeBuilder<T>& t) {
        t.Key("00", "id", &BaseItem::id).Key("01", "quantity", &BaseItem::quantity).Key("02", "type", &BaseItem::type);
    }

    std::int32_t id = 0;
    std::int32_t quantity = 0;
    std::int32_t type = 0;  // an ItemType number

    BaseItem() = default;
    BaseItem(std::int32_t id_, std::int32_t quantity_, std::int32_t type_) : id(id_), quantity(quantity_), type(type_) {}
    explicit BaseItem(::ItemType itemType) : type(static_cast<std::int32_t>(itemType)) {}
    BaseItem(std::int32_t quantity_, ::ItemType itemType)
        : quantity(quantity_), type(static_cast<std::int32_t>(itemType)) {}
    BaseItem(std::int32_t id_, std::int32_t quantity_, ::ItemType itemType)
        : id(id_), quantity(quantity_), type(static_cast<std::int32_t>(itemType)) {}
    // An artifact: one piece.
    explicit BaseItem(::ArtifactType artifactType)
        : id(static_cast<std::int32_t>(artifactType)), quantity(1), type(static_cast<std::int32_t>(::ItemType::Artifact)) {}
    BaseItem(::MagicBookType magicBookType, std::int32_t quantity_)
        : id(static_cast<std::int32_t>(magicBookType)),
          quantity(quantity_),
          type(static_cast<std::int32_t>(::ItemType::MagicBook)) {}
    BaseItem(const BaseItem&) = default;
    BaseItem& operator=(const BaseItem&) = default;
    virtual ~BaseItem() = default;

    std::int32_t Id() const { return id; }
    void SetId(std::int32_t value) { id = value; }
    std::int32_t Quantity() const { return quantity; }
    void SetQuantity(std::int32_t value) { quantity = value; }
    ::ItemType ItemType() const { return static_cast<::ItemType>(type); }
    void SetItemType(::ItemType value) { type = static_cast<std::int32_t>(value); }
    void SetData(std::int32_t id_, std::int32_t quantity_, std::int32_t type_) {
        id = id_;
        quantity = quantity_;
        type = type_;
    }

    // A plain copy: subclass members are dropped.
    virtual BaseItem ConvertBaseItem() const { return BaseItem(id, quantity, type); }
};

// An item with a drawing weight.
class RandomItem : public BaseItem {
public:
    HELLAS_RECORD(RandomItem)
    static void Reflect(engine::TypeBuilder<RandomItem>& t) {
        BaseItem::Reflect(t);
        t.Key("10", "point", &RandomItem::point);
    }

    std::int32_t point = 0;
    // Share of all points held by the items before this one in the drawing order; computed, never configured.
    float RatePercent = 0.0f;

    using BaseItem::BaseItem;
    RandomItem() = default;

    std::int32_t Point() const { return point; }
};

class ListBaseItem {
public:
    HELLAS_RECORD(ListBaseItem)
    static void Reflect(engine::TypeBuilder<ListBaseItem>& t) { t.Key("00", "items", &ListBaseItem::items); }

    std::vector<BaseItem> items;

    ListBaseItem() = default;
    explicit ListBaseItem(std::vector<BaseItem> items_) : items(std::move(items_)) {}

    std::vector<BaseItem>& Items() { return items; }
    const std::vector<BaseItem>& Items() const { return items; }
};

// A weighted reward list. The drawing order (by points, highest first) and each item's share
// are worked out at the first draw and kept for the life of the list.
class ListRandomItem {
public:
    HELLAS_RECORD(ListRandomItem)
    static void Reflect(engine::TypeBuilder<ListRandomItem>& t) { t.Key("00", "items", &ListRandomItem::items); }

    std::vector<RandomItem> items;

    std::vector<RandomItem>& Items() { return items; }
    const std::vector<RandomItem>& Items() const { return items; }

    // One draw: the drawn item of this list itself, or none for an empty list.
    RandomItem* RandomReward();
    // min(count, items) independent draws, repeats possible.
    std::vector<BaseItem> RandomRewards(int count);
    // The draw for a given uniform value v in [0, 1].
    RandomItem* DrawAt(float v);

private:
    void BuildCache();
    // Indexes into `items` in drawing order; rebuilt only when the list changes size.
    std::vector<std::size_t> itemsCache;
};

// A gift-code reward: an item that may name an artifact.
class GiftItem : public BaseItem {
public:
    HELLAS_RECORD(GiftItem)
    static void Reflect(engine::TypeBuilder<GiftItem>& t) {
        BaseItem::Reflect(t);
        t.Key("10", "artifactType", &GiftItem::artifactType);
    }

    std::int32_t artifactType = 0;  // an ArtifactType number

    using BaseItem::BaseItem;
    GiftItem() = default;

    ::ArtifactType ArtifactType() const { return static_cast<::ArtifactType>(artifactType); }
    void SetArtifactType(::ArtifactType value) { artifactType = static_cast<std::int32_t>(value); }
};

class ListGiftItem {
public:
    HELLAS_RECORD(ListGiftItem)
    static void Reflect(engine::TypeBuilder<ListGiftItem>& t) { t.Key("00", "items", &ListGiftItem::items); }

    std::vector<GiftItem> items;

    std::vector<GiftItem>& Items() { return items; }
    const std::vector<GiftItem>& Items() const { return items; }
};

// A list of any item kind, for JSON texts that hold one ("00": the items).
template <class T>
class ListItem {
public:
    static const engine::TypeInfo& StaticType() {
        static engine::TypeInfo* info = [] {
            auto* i = new engine::TypeInfo();
            i->name = "ListItem";
            i->createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<ListItem>()); };
            engine::BuildFields<ListItem>(*i);
            return i;
        }();
        return *info;
    }
    static void Reflect(engine::TypeBuilder<ListItem>& t) { t.Key("00", "items", &ListItem::items); }

    std::vector<T> items;

    std::vector<T>& Items() { return items; }
    const std::vector<T>& Items() const { return items; }
};
