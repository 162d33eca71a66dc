/*
 * Registers the PopupPromoListItem record, whose JSON keys its Reflect function lists.
 */
#include "game/online/PopupPromoListItem.h"

HELLAS_REGISTER_RECORD(PopupPromoListItem)
