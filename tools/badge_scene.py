"""The badge dot for the scene scripts: a red dot in the top right corner of the button it is
placed in, hidden until a badge post of its kind shows it. Place it as the last child of the
button, so it draws over the caption.

    from badge_scene import badge, SEVEN_DAY_REWARD
    button["children"].append(badge(f"{button_path}/Badge", SEVEN_DAY_REWARD))
"""

# BadgeType numbers
SEVEN_DAY_REWARD = 1
ACHIEVEMENT = 2
EVENT_QUEST = 3

SPRITE = "Textures/BadgeDot"


def badge(path, badge_type, size=52, inset=(10, 10)):
    """`path` is the badge object's own path in the scene, ending in its name."""
    name = path.rsplit("/", 1)[-1]
    return {"name": name, "components": [
        {"$type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [-inset[0], -inset[1]], "sizeDelta": [size, size]},
        {"$type": "BadgeUI", "Type": badge_type, "badgeGo": f"{path}/Dot"}],
        "children": [{"name": "Dot", "active": False, "components": [
            {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"$type": "Image", "sprite": SPRITE, "raycastTarget": False}],
            "children": [{"name": "Text - Mark", "components": [
                {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"$type": "Text", "text": "!", "fontSize": round(size * 0.62), "fontStyle": 1,
                 "color": [1, 1, 1, 1], "alignment": 4, "raycastTarget": False}]}]}]}
