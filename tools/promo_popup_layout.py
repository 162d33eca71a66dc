"""The promo popup ("PopupPromo"), one of the shared panels: up to four reward cells with a "+"
between them, the sale label, the time left in the offer's daily window, the buy button with the
price's small icon and amount, and the "not again today" toggle.
`promo(parent)` gives the object for the panel controller's scene script to place under `parent`."""

from ui_nodes import BROWN, CREAM, GOLD, GREEN, INK, PARCHMENT, button, centred, fill, image, rt, text

CELLS = 4
CELL = 200
STEP = 290
RED = [0.78, 0.12, 0.1, 1]


def cell(i, box):
    path = f"{box}/Rewards/Reward {i}"
    x = (i - (CELLS - 1) / 2) * STEP
    return {"name": f"Reward {i}", "active": False, "components": [
        centred(x, 40, CELL, CELL), image([0.78, 0.68, 0.5, 1], raycast=False),
        {"$type": "UIPopupPromoItem", "itemUI": f"{path}/Item", "sumGo": f"{path}/Sum"}],
        "children": [
            {"name": "Item", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, -24]),
                image(raycast=False, preserveAspect=True),
                {"$type": "BasicItemUI", "icon": f"{path}/Item", "quantityLb": f"{path}/Item/Text - Quantity"}],
             "children": [{"name": "Text - Quantity", "components": [
                 rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 1], anchoredPosition=[0, -16], sizeDelta=[40, 56]),
                 text(42, INK, "0")]}]},
            # between this reward and the next
            {"name": "Sum", "active": False, "components": [
                rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], anchoredPosition=[(STEP - CELL) / 2, 0], sizeDelta=[80, 80]),
                text(80, BROWN, "+")]}]}


def promo(parent):
    p = f"{parent}/PopupPromo"
    b = f"{p}/Box"
    buy = button("Button - Buy", 230, -300, 440, 120, "", color=GREEN, size=48)
    buy["children"] = [
        {"name": "Text - Caption", "components": [
            rt(anchorMin=[0, 0], anchorMax=[0.5, 1], sizeDelta=[0, 0], anchoredPosition=[20, 0]),
            text(48, CREAM, "BUY")]},
        {"name": "Price", "components": [
            rt(anchorMin=[0.5, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
            {"$type": "UISmallIcon", "icon": f"{b}/Button - Buy/Price/Icon",
             "quantityLb": f"{b}/Button - Buy/Price/Text - Price"}],
         "children": [
             {"name": "Icon", "components": [
                 rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[20, 0], sizeDelta=[60, 60]),
                 image(raycast=False, preserveAspect=True)]},
             {"name": "Text - Price", "components": [
                 rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[30, 0], sizeDelta=[-70, 0]),
                 text(46, CREAM, "0")]}]}]
    toggle = {"name": "Toggle - Not Today", "components": [
        centred(-560, -300, 70, 70), image(CREAM),
        {"$type": "Toggle", "targetGraphic": f"{b}/Toggle - Not Today", "graphic": f"{b}/Toggle - Not Today/Check",
         "transition": 0}],
        "children": [
            {"name": "Check", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-22, -22]),
                                             image(BROWN, raycast=False)]},
            {"name": "Text - Not Today", "components": [
                rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[0, 0.5], anchoredPosition=[20, 0], sizeDelta=[460, 70]),
                text(38, INK, "Not again today", align=3, bold=False)]}]}
    return {"name": "PopupPromo", "active": False, "components": [
        fill(), image([0, 0, 0, 0.6]),
        {"$type": "PopupPromo", "animationType": 1, "content": b, "overlay": p,
         "buttonClose": f"{b}/Button - Close", "canEscapeKeyClose": True,
         "textCountdown": f"{b}/Text - Countdown", "notShowToday": f"{b}/Toggle - Not Today",
         "textSaleOff": f"{b}/Text - Sale", "itemsUI": [f"{b}/Rewards/Reward {i}" for i in range(CELLS)],
         "spendItemUI": f"{b}/Button - Buy/Price", "buttonBuy": f"{b}/Button - Buy",
         "captions": [{"text": f"{b}/Text - Title", "term": "ui/promo_title"},
                      {"text": f"{b}/Button - Buy/Text - Caption", "term": "ui/promo_buy"},
                      {"text": f"{b}/Toggle - Not Today/Text - Not Today", "term": "ui/promo_not_today"}]}],
        "children": [{"name": "Box", "components": [centred(0, 0, 1400, 820), image(PARCHMENT)],
                      "children": [
                          {"name": "Border", "components": [
                              rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]),
                              image(BROWN, raycast=False)]},
                          {"name": "Text - Title", "components": [
                              rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -30],
                                 sizeDelta=[-300, 90]), text(60, INK, "SPECIAL OFFER")]},
                          {"name": "Text - Sale", "active": False, "components": [
                              rt(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[50, -30],
                                 sizeDelta=[320, 90]), text(56, RED, "", align=3)]},
                          {"name": "Rewards", "components": [fill()],
                           "children": [cell(i, b) for i in range(CELLS)]},
                          {"name": "Text - Countdown", "active": False, "components": [
                              centred(0, -150, 700, 70), text(44, BROWN, "", bold=False)]},
                          toggle, buy,
                          button("Button - Close", 640, 350, 90, 90, "X", size=52)]}]}
