#pragma once
#include <map>
#include <vector>

#include "engine/ui/ListCellView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RecyclingListView;

// What a recycling list shows: how many cells, how long each is along the scroll axis
// (reference units), and the cell view for a data index, which the source takes from the list
// with GetCellView(template) and fills in.
class IListViewDataSource {
public:
    virtual ~IListViewDataSource() = default;
    virtual int GetNumberOfCells(RecyclingListView& list) = 0;
    virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
    virtual ListCellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

// A long list that only keeps the cells in view: cells scrolled out go back to a pool per cell
// template and are handed out again for the cells scrolled in. It drives the ScrollRect on the
// same object; its content grows to the list's length. Looping repeats the data three times and
// keeps the view in the middle repeat, so it scrolls on for ever both ways. Snapping, once the
// motion falls under `snapVelocityThreshold`, glides the cell under the watch point
// (`snapWatchOffset` of the view) so that its `snapCellCenterOffset` point lands on
// `snapJumpToOffset` of the view, in `snapTweenTime` seconds of real time.
class RecyclingListView : public Component {
    HELLAS_COMPONENT(RecyclingListView)
public:
    enum class Direction { Vertical, Horizontal };

    Direction scrollDirection = Direction::Vertical;
    float spacing = 0.0f;
    float paddingStart = 0.0f;  // top, or left
    float paddingEnd = 0.0f;
    bool loop = false;
    bool snapping = false;
    float snapVelocityThreshold = 200.0f;
    float snapWatchOffset = 0.5f;
    float snapJumpToOffset = 0.5f;
    float snapCellCenterOffset = 0.5f;
    float snapTweenTime = 0.3f;
    // After a snap lands: the cell index and data index it landed on.
    UIEvent<int, int> onSnapped;

    void SetDataSource(IListViewDataSource* source);
    IListViewDataSource* dataSource() const;
    ScrollRect* scrollRect() const;

    // A cell for `cellTemplate`: a pooled one, or a new copy under the content.
    ListCellView* GetCellView(ListCellView* cellTemplate);
    // Rebuilds from the data source, with the scroll position at `scrollPositionFactor` of the
    // way (0 is the start; the start of the middle repeat when looping).
    void ReloadData(float scrollPositionFactor = 0.0f);
    // Gives every shown cell back to the pool.
    void ClearAll();
    // Asks every shown cell to redraw.
    void RefreshActiveCellViews();
    const std::vector<ListCellView*>& activeCellViews() const { return active_; }

    int NumberOfCells() const { return dataCount_; }
    // The distance scrolled from the start, in reference units.
    float ScrollPosition();
    void SetScrollPosition(float position);
    // How far it can scroll: the content's length less the view's.
    float ScrollSize();
    // Scrolls so that the `cellOffset` point of the cell for `dataIndex` is at `scrollerOffset`
    // of the view.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f);
    // Where a cell index starts along the list, from the content's start.
    float CellOffset(int cellIndex) const;
    float ViewSize();

    static void Reflect(TypeBuilder<RecyclingListView>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnScrolled(Vector2 normalized);
    RectTransform* contentRect() const;  // the scroll view's content, which holds the cells
    void Layout();
    void Recycle(ListCellView* cell);
    void RefreshVisible();
    void LoopJump();
    void Snap();
    float AxisVelocity() const;
    int CellAt(float position) const;

    IListViewDataSource* source_ = nullptr;
    Handle<Object> sourceOwner_;
    bool sourceIsObject_ = false;
    int dataCount_ = 0;
    std::vector<float> sizes_;    // per cell index
    std::vector<float> offsets_;  // per cell index
    float setLength_ = 0.0f;      // one repeat of the data, spacing included
    std::vector<ListCellView*> active_;
    std::vector<Handle<ListCellView>> activeHandles_;
    std::map<const GameObject*, std::vector<Handle<ListCellView>>> pool_;
    bool refreshing_ = false;
    // snapping
    bool moved_ = false;
    bool snapTweening_ = false;
    float snapFrom_ = 0.0f;
    float snapTo_ = 0.0f;
    float snapTime_ = 0.0f;
    int snapCell_ = -1;
};

}  // namespace engine
