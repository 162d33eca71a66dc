/*
 * Registers GiftCodeItem as a record through the HELLAS_REGISTER_RECORD macro.
 */
#include "game/online/GiftCodeItem.h"

HELLAS_REGISTER_RECORD(GiftCodeItem)
