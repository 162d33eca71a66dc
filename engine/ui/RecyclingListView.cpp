/*
 * Shows a long list through a ScrollRect, keeping cells just for the part in view and pooling the
 * others by template. ReloadData measures the data into `sizes_` and `offsets_`; from then on the
 * scroll position decides which cells are given back and which are asked of the data source. A
 * looping list lays its data out three times and jumps by one whole set to stay around the middle
 * one. Each late update refreshes the cells, then moves a slowed list towards its snap target.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(RecyclingListView, Component)

void RecyclingListView::Reflect(TypeBuilder<RecyclingListView>& t) {
    t.Field("scrollDirection", &RecyclingListView::scrollDirection)
        .Field("spacing", &RecyclingListView::spacing)
        .Field("paddingStart", &RecyclingListView::paddingStart)
        .Field("paddingEnd", &RecyclingListView::paddingEnd)
        .Field("loop", &RecyclingListView::loop)
        .Field("snapping", &RecyclingListView::snapping)
        .Field("snapVelocityThreshold", &RecyclingListView::snapVelocityThreshold)
        .Field("snapWatchOffset", &RecyclingListView::snapWatchOffset)
        .Field("snapJumpToOffset", &RecyclingListView::snapJumpToOffset)
        .Field("snapCellCenterOffset", &RecyclingListView::snapCellCenterOffset)
        .Field("snapTweenTime", &RecyclingListView::snapTweenTime);
}

void RecyclingListView::Awake() {
    if (!GetComponent<ScrollRect>()) gameObject()->AddComponent<ScrollRect>();
}

void RecyclingListView::OnEnable() {
    if (ScrollRect* sr = scrollRect()) sr->onValueChanged.AddListener(Delegate<void(Vector2)>::Bind(this, &RecyclingListView::OnScrolled));
}

void RecyclingListView::OnDisable() {
    // Binds the same object and method as OnEnable, so the delegate matches the one added there.
    if (ScrollRect* sr = scrollRect())
        sr->onValueChanged.RemoveListener(Delegate<void(Vector2)>::Bind(this, &RecyclingListView::OnScrolled));
    snapTweening_ = false;
}

// A source that is also an Object is tracked by a handle, so `dataSource()` gives null once it is
// destroyed. Another kind of source is a bare pointer: it must outlive its use here or be replaced
// first.
void RecyclingListView::SetDataSource(IListViewDataSource* source) {
    source_ = source;
    auto* o = dynamic_cast<Object*>(source);
    sourceOwner_.Reset(o);
    sourceIsObject_ = o != nullptr;
}

IListViewDataSource* RecyclingListView::dataSource() const {
    if (sourceIsObject_ && !sourceOwner_) return nullptr;
    return source_;
}

ScrollRect* RecyclingListView::scrollRect() const { return GetComponent<ScrollRect>(); }

RectTransform* RecyclingListView::contentRect() const {
    ScrollRect* sr = scrollRect();
    return sr ? sr->content.Get() : nullptr;
}

// Takes a pooled copy of the template, dropping entries whose cell was destroyed meanwhile, and
// instantiates one when none is left. The caller fills it with data; RefreshVisible places it.
ListCellView* RecyclingListView::GetCellView(ListCellView* cellTemplate) {
    if (!cellTemplate) return nullptr;
    const GameObject* key = cellTemplate->gameObject();
    auto& free = pool_[key];
    while (!free.empty()) {
        ListCellView* cell = free.back().Get();
        free.pop_back();
        if (!cell) continue;
        cell->gameObject()->SetActive(true);
        return cell;
    }
    RectTransform* content = contentRect();
    ListCellView* cell = GameObject::Instantiate(cellTemplate, content ? content->gameObject() : gameObject());
    if (!cell) return nullptr;
    // Recycle files the cell under this key. A cell without one is deactivated but never pooled.
    cell->template_ = key;
    cell->gameObject()->SetActive(true);
    return cell;
}

void RecyclingListView::Recycle(ListCellView* cell) {
    if (!cell || cell->IsDestroyed()) return;
    cell->active_ = false;
    cell->cellIndex = -1;
    cell->dataIndex = -1;
    cell->gameObject()->SetActive(false);
    if (cell->template_) pool_[cell->template_].emplace_back(cell);
}

void RecyclingListView::ClearAll() {
    std::vector<Handle<ListCellView>> shown;
    // Emptied before recycling, so code set off by a deactivation already finds no active cells.
    shown.swap(activeHandles_);
    active_.clear();
    for (const auto& h : shown) Recycle(h.Get());
}

void RecyclingListView::RefreshActiveCellViews() {
    for (const auto& h : activeHandles_)
        if (ListCellView* c = h.Get()) c->RefreshCellView();
}

float RecyclingListView::ViewSize() {
    ScrollRect* sr = scrollRect();
    RectTransform* view = sr ? sr->viewRect() : nullptr;
    if (!view) return 0.0f;
    Rect r = view->rect();
    return scrollDirection == Direction::Vertical ? r.height : r.width;
}

void RecyclingListView::Layout() {
    IListViewDataSource* src = dataSource();
    dataCount_ = src ? std::max(0, src->GetNumberOfCells(*this)) : 0;
    const int repeats = loop ? 3 : 1;
    std::vector<float> one(static_cast<std::size_t>(dataCount_));
    // Sizes are asked once per data item, not per repeat; negative ones count as zero.
    for (int i = 0; i < dataCount_; ++i) one[i] = std::max(0.0f, src->GetCellViewSize(*this, i));
    sizes_.clear();
    offsets_.clear();
    // With padding 10, spacing 5 and sizes 100 and 50, the offsets are 10 and 115 and a set is 160
    // long, so a looping list's second set starts at 170.
    float at = paddingStart;
    for (int r = 0; r < repeats; ++r)
        for (int i = 0; i < dataCount_; ++i) {
            sizes_.push_back(one[i]);
            offsets_.push_back(at);
            at += one[i] + spacing;
        }
    setLength_ = 0.0f;
    for (float s : one) setLength_ += s + spacing;
    // `at` has a spacing after the last cell, which is taken off again.
    float length = sizes_.empty() ? paddingStart + paddingEnd : at - spacing + paddingEnd;

    ScrollRect* sr = scrollRect();
    RectTransform* content = sr ? sr->content.Get() : nullptr;
    if (!content) {
        Debug::LogError("The list view on " + gameObject()->name() + " has no scroll view content to hold its cells");
        return;
    }
    if (scrollDirection == Direction::Vertical) {
        sr->vertical = true;
        sr->horizontal = false;
        // Pinned to the view's top edge, so the content's anchored y is directly the distance
        // scrolled.
        content->anchorMin = {0.0f, 1.0f};
        content->anchorMax = {1.0f, 1.0f};
        content->pivot = {0.5f, 1.0f};
        content->sizeDelta = {0.0f, length};
    } else {
        sr->horizontal = true;
        sr->vertical = false;
        content->anchorMin = {0.0f, 0.0f};
        content->anchorMax = {0.0f, 1.0f};
        content->pivot = {0.0f, 0.5f};
        content->sizeDelta = {length, 0.0f};
    }
    content->Sync();
}

float RecyclingListView::ScrollPosition() {
    RectTransform* content = contentRect();
    if (!content) return 0.0f;
    Vector2 p = content->anchoredPosition();
    // Content moves left as a horizontal list scrolls forward, hence the minus: positions grow
    // forward on both axes.
    return scrollDirection == Direction::Vertical ? p.y : -p.x;
}

float RecyclingListView::ScrollSize() {
    RectTransform* content = contentRect();
    if (!content) return 0.0f;
    Rect r = content->rect();
    float length = scrollDirection == Direction::Vertical ? r.height : r.width;
    return std::max(0.0f, length - ViewSize());
}

void RecyclingListView::SetScrollPosition(float position) {
    RectTransform* content = contentRect();
    if (!content) return;
    // A looping list is not clamped, as LoopJump brings it back towards the middle.
    if (!loop) position = Mathf::Clamp(position, 0.0f, ScrollSize());
    Vector2 p = content->anchoredPosition();
    if (scrollDirection == Direction::Vertical) p.y = position;
    else p.x = -position;
    content->SetAnchoredPosition(p);
    // The jump goes first, so the refresh hands out the indices that hold after it.
    LoopJump();
    RefreshVisible();
}

float RecyclingListView::CellOffset(int cellIndex) const {
    if (cellIndex < 0 || cellIndex >= static_cast<int>(offsets_.size())) return 0.0f;
    return offsets_[cellIndex];
}

// Finds the last cell starting at or before the position: with offsets 10 and 115, position 60
// gives 0, 115 gives 1, and 5 is clamped to 0. The binary search needs ascending offsets, so a
// negative spacing must not outweigh a cell's size.
int RecyclingListView::CellAt(float position) const {
    if (offsets_.empty()) return -1;
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position);
    int i = static_cast<int>(it - offsets_.begin()) - 1;
    return std::clamp(i, 0, static_cast<int>(offsets_.size()) - 1);
}

// Both offsets are fractions, of the view and of the cell. With 0.5 for each, a cell at 1000 of
// size 100 in a view of 400 scrolls to 850, which centres it. A looping list aims at the middle
// repeat.
void RecyclingListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset) {
    if (dataCount_ <= 0) return;
    int cell = std::clamp(dataIndex, 0, dataCount_ - 1) + (loop ? dataCount_ : 0);
    SetScrollPosition(offsets_[cell] + sizes_[cell] * cellOffset - ViewSize() * scrollerOffset);
}

void RecyclingListView::ReloadData(float scrollPositionFactor) {
    // Cells go back before Layout, since their indices belong to the old arrays.
    ClearAll();
    snapTweening_ = false;
    moved_ = false;
    Layout();
    if (ScrollRect* sr = scrollRect()) sr->StopMovement();
    float f = Mathf::Clamp01(scrollPositionFactor);
    // Factor 0 starts at the middle set, with the leading padding's distance before it; factor 1
    // is one set further and shows the same cells.
    if (loop && dataCount_ > 0) SetScrollPosition(offsets_[dataCount_] - paddingStart + f * setLength_);
    else SetScrollPosition(f * ScrollSize());
    RefreshVisible();
}

void RecyclingListView::OnScrolled(Vector2) {
    LoopJump();
    RefreshVisible();
}

// Keeps the position within half a set of the middle set's start. With set length 160 and start
// 170, position 80 is below 90 and becomes 240, where the same data shows. One call shifts by at
// most one set.
void RecyclingListView::LoopJump() {
    if (!loop || dataCount_ <= 0 || setLength_ <= 0.0f) return;
    ScrollRect* sr = scrollRect();
    if (!sr || !sr->content) return;
    float pos = ScrollPosition();
    float start = offsets_[dataCount_];  // the middle repeat's first cell
    float shift = 0.0f;
    if (pos < start - setLength_ * 0.5f) shift = setLength_;
    else if (pos >= start + setLength_ * 0.5f) shift = -setLength_;
    if (shift == 0.0f) return;
    sr->ShiftContent(scrollDirection == Direction::Vertical ? Vector2{0.0f, shift} : Vector2{-shift, 0.0f});
    // A running snap moves along with the content; otherwise it would travel back across a whole
    // set.
    if (snapTweening_) {
        snapFrom_ += shift;
        snapTo_ += shift;
        snapCell_ += shift > 0.0f ? dataCount_ : -dataCount_;
    }
    ClearAll();  // the cells in view now have other cell indices
}

void RecyclingListView::RefreshVisible() {
    IListViewDataSource* src = dataSource();
    // The flag stops a nested refresh, for instance when the source scrolls the list while
    // supplying a cell and the lists are half built.
    if (refreshing_ || !src || offsets_.empty()) return;
    refreshing_ = true;
    float from = ScrollPosition(), to = from + ViewSize();
    int first = CellAt(from), last = CellAt(std::max(from, to - 0.001f));  // a cell starting at the far edge shows nothing
    // give back what left the view
    std::vector<Handle<ListCellView>> keep;
    for (const auto& h : activeHandles_) {
        ListCellView* c = h.Get();
        if (!c) continue;
        if (c->cellIndex < first || c->cellIndex > last) Recycle(c);
        else keep.push_back(h);
    }
    activeHandles_ = std::move(keep);
    for (int i = first; i <= last; ++i) {
        bool shown = std::any_of(activeHandles_.begin(), activeHandles_.end(),
                                 [i](const Handle<ListCellView>& h) { return h && h->cellIndex == i; });
        if (shown) continue;
        // With 5 items, cell 7 shows item 2. Non-empty offsets mean the count is not zero.
        int dataIndex = i % dataCount_;
        ListCellView* cell = src->GetCellView(*this, dataIndex, i);
        // Nothing is recorded for a refused cell, so the next refresh asks again.
        if (!cell) continue;
        cell->cellIndex = i;
        cell->dataIndex = dataIndex;
        cell->active_ = true;
        // Just the scroll axis is set; across it the cell keeps its template's anchors and size.
        if (RectTransform* rt = cell->GetComponent<RectTransform>()) {
            Vector2 pos = rt->anchoredPosition();
            if (scrollDirection == Direction::Vertical) {
                rt->anchorMin.y = rt->anchorMax.y = 1.0f;
                rt->pivot.y = 1.0f;
                rt->sizeDelta.y = sizes_[i];
                pos.y = -offsets_[i];
            } else {
                rt->anchorMin.x = rt->anchorMax.x = 0.0f;
                rt->pivot.x = 0.0f;
                rt->sizeDelta.x = sizes_[i];
                pos.x = offsets_[i];
            }
            rt->SetAnchoredPosition(pos);
        }
        activeHandles_.emplace_back(cell);
    }
    // New cells were appended, so scrolling backwards leaves them out of list order until this
    // sort.
    std::sort(activeHandles_.begin(), activeHandles_.end(),
              [](const Handle<ListCellView>& a, const Handle<ListCellView>& b) { return a->cellIndex < b->cellIndex; });
    active_.clear();
    for (const auto& h : activeHandles_) active_.push_back(h.Get());
    refreshing_ = false;
}

float RecyclingListView::AxisVelocity() const {
    ScrollRect* sr = scrollRect();
    if (!sr) return 0.0f;
    return scrollDirection == Direction::Vertical ? sr->velocity().y : sr->velocity().x;
}

void RecyclingListView::LateUpdate() {
    RefreshVisible();
    Snap();
}

void RecyclingListView::Snap() {
    ScrollRect* sr = scrollRect();
    if (!snapping || dataCount_ <= 0 || !sr) return;
    // Dragging or fast scrolling cancels a running snap and arms the next, which starts once the
    // list is slow.
    if (sr->dragging() || std::fabs(AxisVelocity()) >= snapVelocityThreshold) {
        moved_ = true;
        snapTweening_ = false;
        return;
    }
    if (snapTweening_) {
        snapTime_ += Time::unscaledDeltaTime();
        float t = snapTweenTime > 0.0f ? Mathf::Clamp01(snapTime_ / snapTweenTime) : 1.0f;
        // Eases out: halfway through the time, 0.75 of the distance is covered.
        float eased = 1.0f - (1.0f - t) * (1.0f - t);
        sr->StopMovement();
        bool done = t >= 1.0f;
        // Copied first, because SetScrollPosition may jump a set and renumber the snap's fields.
        int cell = snapCell_;
        float to = snapTo_;
        SetScrollPosition(done ? to : Mathf::LerpUnclamped(snapFrom_, snapTo_, eased));
        if (done) {
            // Cleared before the event, so a listener sees the snap as finished.
            snapTweening_ = false;
            if (cell >= 0) onSnapped.Invoke(cell, cell % dataCount_);
        }
        return;
    }
    // Without new movement since the last snap the list is left where it is.
    if (!moved_) return;
    moved_ = false;
    float view = ViewSize();
    float pos = ScrollPosition();
    // One point of the view picks the cell, another is where it comes to rest. At position 1000 in
    // a view of 400, watch offset 0.5 looks at 1200; a cell there starting at 1180 with size 100,
    // centre and jump offsets 0.5, gives target 1030.
    int cell = CellAt(pos + view * snapWatchOffset);
    if (cell < 0) return;
    float target = offsets_[cell] + sizes_[cell] * snapCellCenterOffset - view * snapJumpToOffset;
    // Matches the clamp in SetScrollPosition, so the easing near an end does not aim beyond reach.
    if (!loop) target = Mathf::Clamp(target, 0.0f, ScrollSize());
    sr->StopMovement();
    snapFrom_ = pos;
    snapTo_ = target;
    snapTime_ = 0.0f;
    snapCell_ = cell;
    snapTweening_ = true;
}

}  // namespace engine
