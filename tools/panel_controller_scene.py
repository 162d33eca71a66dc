# Writes the "PanelController" object (loading panel, mini loading, message popup) into the scenes given,
# so the menu and the battle share one layout.  Usage: python3 tools/panel_controller_scene.py resources/Scenes/Menu.scene resources/Scenes/Battle.scene
import json
from magic_shop_layout import shop
from promo_popup_layout import promo
P = "PanelController"
def rt(**k):
    d = {"$type": "RectTransform"}; d.update(k); return d
def text(size, color, **k):
    d = {"$type": "Text", "fontSize": size, "color": color, "alignment": 4, "raycastTarget": False}; d.update(k); return d
BROWN = [0.55, 0.35, 0.12, 1]; INK = [0.2, 0.13, 0.06, 1]; CREAM = [1, 0.96, 0.85, 1]
def button(name, x, w=360):
    return {"name": name, "components": [
        rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[x, 40], sizeDelta=[w, 90]),
        {"$type": "Image", "color": BROWN}, {"$type": "Button"}],
        "children": [{"name": "Text - Caption", "components": [
            rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), text(40, CREAM, fontStyle=1)]}]}
def slot(i):
    x = (i - 2) * 200
    return {"name": f"Item {i}", "active": False, "components": [
        rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[x, 5], sizeDelta=[150, 150]),
        {"$type": "Image", "color": [1, 1, 1, 1], "preserveAspect": True, "raycastTarget": False},
        {"$type": "BasicItemUI", "quantityLb": f"{P}/PopupMessage/Box/Gifts/Item {i}/Text - Quantity",
         "icon": f"{P}/PopupMessage/Box/Gifts/Item {i}"}],
        "children": [{"name": "Text - Quantity", "components": [
            rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 1], anchoredPosition=[0, -4], sizeDelta=[40, 50]),
            text(36, INK, fontStyle=1)]}]}
B = f"{P}/PopupMessage/Box"
popup = {"name": "PopupMessage", "active": False, "components": [
    rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
    {"$type": "Image", "color": [0, 0, 0, 0.4]},
    {"$type": "PopupMessage", "animationType": 1, "content": B, "overlay": f"{P}/PopupMessage",
     "singleButton": f"{B}/Button", "multiButtons": [f"{B}/Button - Yes", f"{B}/Button - No"],
     "textMsg": f"{B}/Text - Message", "giftsLb": f"{B}/Gifts/Text - Gifts", "giftsGo": f"{B}/Gifts",
     "itemsUI": [f"{B}/Gifts/Item {i}" for i in range(5)]}],
    "children": [{"name": "Box", "components": [
        rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[1200, 560]),
        {"$type": "Image", "color": [0.93, 0.86, 0.7, 1]}],
        "children": [
            {"name": "Border", "components": [
                rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 14]),
                {"$type": "Image", "color": BROWN, "raycastTarget": False}]},
            {"name": "Text - Message", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-120, -200], anchoredPosition=[0, 50]),
                text(38, INK, supportRichText=True)]},
            {"name": "Gifts", "active": False, "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])],
             "children": [{"name": "Text - Gifts", "components": [
                 rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -40], sizeDelta=[-120, 150]),
                 text(38, INK, supportRichText=True)]}] + [slot(i) for i in range(5)]},
            button("Button", 0), button("Button - Yes", -220), button("Button - No", 220)]}]}
loading = {"name": "PanelLoading", "active": False, "components": [
    rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
    {"$type": "Image", "color": [0.08, 0.06, 0.04, 1]},
    {"$type": "PanelLoading", "textProgress": f"{P}/PanelLoading/Text - Progress"}],
    "children": [
        {"name": "Text - Title", "components": [
            rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[0, 60], sizeDelta=[1200, 140]),
            text(96, [0.93, 0.78, 0.42, 1], text="HELLAS", fontStyle=1)]},
        {"name": "Text - Progress", "components": [
            rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 80], sizeDelta=[1000, 70]),
            text(44, CREAM)]}]}
mini = {"name": "MiniLoading", "active": False, "components": [
    rt(anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0], anchoredPosition=[-30, 30], sizeDelta=[260, 70]),
    {"$type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": False}],
    "children": [{"name": "Text - Mini", "components": [
        rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), text(32, CREAM, text="...")]}]}
obj = {"name": P, "components": [
    rt(), {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 100},
    {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
    {"$type": "PanelController", "panelLoading": f"{P}/PanelLoading", "miniLoading": f"{P}/MiniLoading",
     "popupMessage": f"{P}/PopupMessage", "magicShop": f"{P}/PanelMagicShop",
     "popupPromo": f"{P}/PopupPromo"}],
    # the shop and the promo before the message popup, so that its questions and rewards show over them
    "children": [shop(P), promo(P), popup, loading, mini]}

import sys, re
from scene_text import node
for path in sys.argv[1:]:
    s = open(path).read()
    start = s.index('  {"name": "PanelController",')
    # the object ends where the next top-level object begins
    m = re.compile(r'\n  \{"name": ').search(s, start + 10)
    end = m.start() if m else s.rindex("\n]}")
    block = s[start:end]
    trailing = "," if block.rstrip().endswith(",") else ""
    new = node(obj, 2) + trailing
    s = s[:start] + new + s[end:]
    json.loads(s)
    open(path, "w").write(s)
