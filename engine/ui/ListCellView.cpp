/*
 * Registers the cell component, with `cellIdentifier` its one reflected field.
 */
#include "engine/ui/ListCellView.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(ListCellView, Component)

void ListCellView::Reflect(TypeBuilder<ListCellView>& t) { t.Field("cellIdentifier", &ListCellView::cellIdentifier); }

}  // namespace engine
