#!/usr/bin/env python3
"""Writes the battle scene's quest manager: the top-level "QuestManager" object, placed before the
battle controller, so the achievement quests are built when the scene wakes and hear the battle's
first StarGame. Rerunning replaces only this object.

  python3 tools/battle_quests_scene.py [resources/Scenes/Battle.scene ...]
"""
import os
import sys

from scene_text import put_top_object, write_scene_text

ROOT = "QuestManager"


def write(path):
    with open(path, encoding="utf-8") as f:
        s = f.read()
    s = put_top_object(s, {"name": ROOT, "components": [{"$type": "QuestManager"}]}, before="BattlefieldController")
    write_scene_text(path, s)


if __name__ == "__main__":
    for scene in sys.argv[1:] or [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources",
                                               "Scenes", "Battle.scene")]:
        write(scene)
