/*
 * Forwards both calls to DataUtility; only the queued request passes on which record asked.
 */
#include "game/data/ISaveRoamingData.h"

#include "game/data/DataUtility.h"

void RoamingDataBase::SaveRoamingData(bool canSaveCloud) { DataUtility::SaveRoammingData(canSaveCloud); }

void RoamingDataBase::RequestSaveRoamingData(bool canSaveCloud) { DataUtility::RequestSaveRecord(this, canSaveCloud); }
