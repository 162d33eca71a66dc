"""The magic book shop ("PanelMagicShop"), one of the shared panels: nine book toggles in a
3 x 3 grid below "Toggle Group", each with its icon, price ("Text - Cost") and a stock badge
("Quantity/Text - Quantity"), and the details of the selected book with the buy button.
`shop(parent)` gives the object for the panel controller's scene script to place under `parent`."""

from ui_nodes import BROWN, CREAM, GOLD, GREEN, INK, PARCHMENT, button, centred, fill, image, rt, text

BOOKS = 9
TILE = 190


def tile(i, base):
    path = f"{base}/Toggle Group/Book {i}"
    x = (i % 3 - 1) * (TILE + 50)
    # room under each tile for its price
    y = (1 - i // 3) * (TILE + 80) + 20
    return {"name": f"Book {i}", "components": [
        centred(x, y, TILE, TILE), image([0.78, 0.68, 0.5, 1], raycast=False),
        {"$type": "Toggle", "targetGraphic": f"{path}/Image - Icon", "graphic": f"{path}/Selected",
         "group": f"{base}/Toggle Group", "transition": 0}],
        "children": [
            # the selection frame, drawn under the icon
            {"name": "Selected", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[18, 18]),
                                                image(GOLD, raycast=False)]},
            {"name": "Image - Icon", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-20, -20]),
                                                    image(preserveAspect=True)]},
            {"name": "Price", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 1], anchoredPosition=[0, -4], sizeDelta=[0, 44]),
                image([0.12, 0.08, 0.05, 0.75], raycast=False)],
             "children": [
                 {"name": "Icon", "components": [
                     rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[34, 0], sizeDelta=[38, 38]),
                     image(sprite="SmallIcons/icon_coin_03", raycast=False, preserveAspect=True)]}]},
            # over the price plate
            {"name": "Text - Cost", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 1], anchoredPosition=[22, -4], sizeDelta=[-60, 44]),
                text(34, CREAM, "0")]},
            {"name": "Quantity", "active": False, "components": [
                rt(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-10, -10], sizeDelta=[70, 70]),
                image([0.75, 0.12, 0.1, 1], raycast=False)],
             "children": [{"name": "Text - Quantity", "components": [fill(), text(38, CREAM, "0")]}]}]}


def shop(parent):
    p = f"{parent}/PanelMagicShop"
    b = f"{p}/Box"
    details = {"name": "Details", "components": [
        rt(anchorMin=[1, 0], anchorMax=[1, 1], pivot=[1, 0.5], anchoredPosition=[-40, -30], sizeDelta=[640, -180]),
        image([0.85, 0.76, 0.58, 1], raycast=False)],
        "children": [
            {"name": "Text - Title", "components": [
                rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -30], sizeDelta=[-60, 80]),
                text(50, INK, "")]},
            {"name": "Text - Description", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 20], sizeDelta=[-80, -300]),
                text(38, INK, "", align=1, bold=False)]},
            button("Button - Buy", 0, -250, 360, 110, "BUY", color=GREEN, size=50)]}
    return {"name": "PanelMagicShop", "active": False, "components": [
        fill(), image([0, 0, 0, 0.6]),
        {"$type": "PanelMagicShop", "animationType": 1, "content": b, "overlay": p,
         "buttonClose": f"{b}/Button - Close", "canEscapeKeyClose": True,
         "detailsGroup": f"{b}/Details", "textTitle": f"{b}/Details/Text - Title",
         "textDescription": f"{b}/Details/Text - Description", "buttonBuy": f"{b}/Details/Button - Buy"}],
        "children": [{"name": "Box", "components": [centred(0, 0, 1560, 940), image(PARCHMENT)],
                      "children": [
                          {"name": "Border", "components": [
                              rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]),
                              image(BROWN, raycast=False)]},
                          {"name": "Text - Title", "components": [
                              rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -26],
                                 sizeDelta=[-240, 80]), text(56, INK, "MAGIC BOOKS")]},
                          {"name": "Money", "components": [
                              rt(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[50, -36],
                                 sizeDelta=[300, 70]), image([0.12, 0.08, 0.05, 0.8], raycast=False)],
                           "children": [
                               {"name": "Icon", "components": [
                                   rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[40, 0], sizeDelta=[54, 54]),
                                   image(sprite="SmallIcons/icon_coin_03", raycast=False, preserveAspect=True)]},
                               {"name": "Text - Money", "components": [
                                   rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[30, 0], sizeDelta=[-80, 0]),
                                   text(40, CREAM, "0"), {"$type": "CoinText"}]}]},
                          {"name": "Toggle Group", "components": [
                              rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[440, -40], sizeDelta=[800, 800]),
                              {"$type": "ToggleGroup", "allowSwitchOff": False}],
                           "children": [tile(i, b) for i in range(BOOKS)]},
                          details,
                          button("Button - Close", 730, 420, 90, 90, "X", size=52)]}]}
