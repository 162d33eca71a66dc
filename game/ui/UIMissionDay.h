#pragma once
#include <functional>
#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListCellView.h"
#include "engine/ui/Text.h"
#include "game/quests/IQuest.h"

// One quest of the event screen's list: what to do with the count so far, the first reward, and
// the claim button, whose caption tells a claimable, a claimed and a missed quest apart.
class UIMissionDay : public engine::ListCellView {
    HELLAS_COMPONENT(UIMissionDay)
public:
    static void Reflect(engine::TypeBuilder<UIMissionDay>& t);

    engine::Handle<engine::Text> textDesc;
    engine::Handle<engine::Text> textReward;
    engine::Handle<engine::Image> ImgIcon;
    engine::Handle<engine::Button> buttonClaim;
    std::function<void(UIMissionDay&)> onClick;
    bool isSelectOldDay = false;

    const std::shared_ptr<IQuest>& Quest() const { return quest_; }
    void SetQuest(std::shared_ptr<IQuest> quest) { quest_ = std::move(quest); }

    void SetData(std::shared_ptr<IQuest> quest, std::function<void(UIMissionDay&)> callback, bool selectOldDay);
    void ReloadData();
    void OnClickBtn();
    void RefreshCellView() override { ReloadData(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The text child of the claim button.
    engine::Text* Caption() const;

    std::shared_ptr<IQuest> quest_;
    bool listening_ = false;
};
