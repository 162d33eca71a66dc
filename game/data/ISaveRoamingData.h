#pragma once
#include <memory>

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
