/*
 * Registers the PopupPromoItem record, whose JSON keys its Reflect function lists.
 */
#include "game/online/PopupPromoItem.h"

HELLAS_REGISTER_RECORD(PopupPromoItem)
