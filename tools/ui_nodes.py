"""The UI pieces the chest and shop scene scripts build their objects from: rect transforms,
texts, images and captioned buttons, in the scene file's own notation."""

BROWN = [0.55, 0.35, 0.12, 1]
INK = [0.2, 0.13, 0.06, 1]
CREAM = [1, 0.96, 0.85, 1]
PARCHMENT = [0.93, 0.86, 0.7, 1]
GOLD = [1, 0.8, 0.2, 1]
GREEN = [0.3, 0.55, 0.25, 1]


def rt(**k):
    d = {"$type": "RectTransform"}; d.update(k); return d


def centred(x, y, w, h, **k):
    return rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[x, y], sizeDelta=[w, h], **k)


def fill(**k):
    return rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], **k)


def text(size, color, value="", align=4, bold=True, **k):
    d = {"$type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "fontStyle": 1 if bold else 0, "raycastTarget": False}
    d.update(k); return d


def image(color=None, sprite=None, raycast=True, **k):
    d = {"$type": "Image"}
    if color: d["color"] = color
    if sprite: d["sprite"] = sprite
    if not raycast: d["raycastTarget"] = False
    d.update(k); return d


def button(name, x, y, w, h, caption, color=BROWN, size=44, active=True):
    o = {"name": name, "components": [centred(x, y, w, h), image(color), {"$type": "Button"}],
         "children": [{"name": "Text - Caption", "components": [fill(), text(size, CREAM, caption)]}]}
    if not active: o["active"] = False
    return o


def sorted_canvas(name, order, children, **scaler):
    """A top-level canvas drawn at its own sorting order, laid out at the 1920x1080 reference; by
    default the whole box stays on screen, on a tall window too."""
    scale = {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080]}
    scale.update(scaler or {"screenMatchMode": 1})
    return {"name": name, "components": [
        {"$type": "RectTransform"}, {"$type": "Canvas", "overrideSorting": True, "sortingOrder": order}, scale],
        "children": children}
