#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

class RecyclingListView;

// One cell of a recycling list: a copy of a cell template, taken from the list's pool for the
// template and given back when it scrolls out of view.
class ListCellView : public Component {
    HELLAS_COMPONENT(ListCellView)
public:
    std::string cellIdentifier;
    // Where it stands: its position in the list (counting the repeats of a looping list) and
    // the data it shows.
    int cellIndex = -1;
    int dataIndex = -1;
    bool active() const { return active_; }

    // Asked to redraw from its data.
    virtual void RefreshCellView() {}

    static void Reflect(TypeBuilder<ListCellView>& t);

private:
    friend class RecyclingListView;
    const GameObject* template_ = nullptr;
    bool active_ = false;
};

}  // namespace engine
