#pragma once
#include <memory>
#include <optional>

// What every saved record offers: write now, ask the save queue for a write, and bring itself up
// to date after a load. Whatever record is asked, the whole player record is written.
class ISaveRoamingData : public std::enable_shared_from_this<ISaveRoamingData> {
public:
    virtual ~ISaveRoamingData() = default;
    virtual void SaveRoamingData(bool canSaveCloud) = 0;
    virtual void RequestSaveRoamingData(bool canSaveCloud) = 0;
    virtual void RefreshData() = 0;
};

// The save and request that every record shares; records override only the refresh.
class RoamingDataBase : public ISaveRoamingData {
public:
    void SaveRoamingData(bool canSaveCloud) override;
    void RequestSaveRoamingData(bool canSaveCloud) override;
    void RefreshData() override {}
};

// Sub-records and lists are made when first read, so no caller sees a missing one; the file
// keeps null until then.
template <class T>
T& Created(std::optional<T>& member) {
    if (!member) member.emplace();
    return *member;
}
template <class T>
T& Created(std::shared_ptr<T>& member) {
    if (!member) member = std::make_shared<T>();
    return *member;
}
