#pragma once
// The quest kinds and targets are stored by number in the configuration tables, which sit on a
// lower floor than the quests; the enumerations live with the other shared ones and the quests
// take them from here.
#include "game/defs/QuestTargetType.h"
#include "game/defs/QuestType.h"
