#!/usr/bin/env python3
"""Writes assets/templates/ui_progress.json: the screens of the progress that lasts beyond a level (the
stars over the win panel with the perk to buy next, the campaign screen behind the HUD's star button,
the welcome-back panel) on a canvas of their own above the game's. The perks' prices and effects are
data of the Perks component below. Run it after changing a layout: python3 scripts/progress_ui.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates", "ui_progress.json")

PERKS = [
    dict(name="startMoney", label="Start money", kind="StartMoney", prices=[2, 4, 6, 9], effect=10),
    dict(name="carry", label="Carry +1", kind="Carry", prices=[3, 5, 8], effect=1),
    dict(name="walkSpeed", label="Walk +5%", kind="WalkSpeed", prices=[2, 4, 6, 9], effect=0.05),
    dict(name="helperSpeed", label="Helpers +10%", kind="HelperSpeed", prices=[3, 5, 8], effect=0.1),
]

# The path on the campaign screen: rows of three from the bottom, each row the other way round.
PATH_COLUMNS = [-300, 0, 300]
PATH_ROWS = [120, 285, 450, 615]
NODE_SIZE = 120


def rect(pos=(0, 0), size=(100, 100), amin=None, amax=None, pivot=None):
    r = {"type": "RectTransform"}
    if amin:
        r["anchorMin"] = list(amin)
    if amax:
        r["anchorMax"] = list(amax)
    if pivot:
        r["pivot"] = list(pivot)
    r["anchoredPosition"] = list(pos)
    r["sizeDelta"] = list(size)
    return r


def fill():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def text(t, size, color="#FFFFFF", bold=False, align=None):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "raycastTarget": False}
    if bold:
        c["bold"] = True
    if align:
        c["alignment"] = align
    return c


def image(color, shape=None, radius=None, ray=None):
    c = {"type": "Image", "color": color}
    if shape:
        c["shape"] = shape
    if radius is not None:
        c["cornerRadius"] = radius
    if ray is not None:
        c["raycastTarget"] = ray
    return c


def node(name, comps, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def button(component, operation, target="/"):
    return {"type": "Button", "onClick": [{"target": {"ref": target}, "component": component, "operation": operation}]}


def perk_row(name, pos, perk, path):
    """A row that is its own button: the perk's name and effect on the left, the next step's price right."""
    return node(name, [rect(pos, (880, 130)), image("#3BB273", "RoundedRectangle", 44),
                       button("PerkButton", "Buy", path),
                       {"type": "PerkButton", "perks": {"ref": "/"}, "perk": perk, "button": {"ref": path},
                        "buttonImage": {"ref": path}, "labelText": {"ref": path + "/Label"},
                        "priceText": {"ref": path + "/Price"}}],
                [node("Label", [rect((40, 0), (0, 0), (0, 0), (0.72, 1), (0, 0.5)), text("", 42, align="MiddleLeft")]),
                 node("Price", [rect((-30, 0), (0, 0), (0.72, 0), (1, 1), (1, 0.5)),
                                text("", 54, bold=True, align="MiddleRight")])])


def campaign_path():
    points = []
    for r, y in enumerate(PATH_ROWS):
        for x in (PATH_COLUMNS if r % 2 == 0 else PATH_COLUMNS[::-1]):
            points.append((x, y))
    children, nodes = [], []
    # Dots every 55 units along a row, clear of the circles; a turn to the next row bends outwards, clear of
    # the stars under the circles.
    for i in range(len(points) - 1):
        (x0, y0), (x1, y1) = points[i], points[i + 1]
        if x0 == x1:
            side = 1 if x0 > 0 else -1
            dots = [(x0 + side * 70, y0 + (y1 - y0) * t) for t in (0.3, 0.7)]
        else:
            clear = NODE_SIZE / 2 + 20
            length = abs(x1 - x0)
            count = max(1, int((length - 2 * clear) // 55) + 1)
            dots = [(x0 + (x1 - x0) * (clear + (length - 2 * clear) * (k + 0.5) / count) / length, y0)
                    for k in range(count)]
        for k, (x, y) in enumerate(dots):
            children.append(node("Dot%d_%d" % (i + 1, k + 1), [rect((round(x), round(y)), (20, 20)),
                                                                 image("#FFFFFF55", "Circle", ray=False)]))
    base = "CampaignPanel/Card/Path/"
    for i, (x, y) in enumerate(points):
        name = "Level%d" % (i + 1)
        children.append(node(name, [rect((x, y), (NODE_SIZE, NODE_SIZE)), image("#5C5F73", "Circle", ray=False)],
                             [node("Number", [fill(), text(str(i + 1), 56, bold=True)]),
                              node("Stars", [rect((0, -80), (240, 44)), text("", 38)])]))
        nodes.append({"circle": {"ref": base + name}, "number": {"ref": base + name + "/Number"},
                      "stars": {"ref": base + name + "/Stars"}})
    return children, nodes


def main():
    path_children, nodes = campaign_path()
    perks_path = "/CampaignPanel/Card/Perks/"
    campaign = node("CampaignPanel", [fill(), image("#000000B8", ray=True)], [
        node("Card", [rect((0, 0), (1000, 1780)), image("#2B2D42", "RoundedRectangle", 60)], [
            node("Title", [rect((0, 800), (900, 110)), text("CAMPAIGN", 80, "#FFD23F", True)]),
            node("Stars", [rect((0, 710), (900, 70)), text("", 48)]),
            node("Path", [rect((0, 0), (1000, 1000))], path_children),
            node("PerksTitle", [rect((0, -40), (900, 70)),
                                text("PERKS  <color=#FFFFFFA0>(from the next level)</color>", 46, bold=True)]),
            node("Perks", [rect((0, -370), (1000, 600))],
                 [perk_row("Perk%d" % (i + 1), (0, 220 - i * 145), i, perks_path + "Perk%d" % (i + 1))
                  for i in range(len(PERKS))]),
            node("CloseButton", [rect((0, -770), (420, 100)), image("#F29E4C", "RoundedRectangle", 50),
                                 button("CampaignMap", "Close")],
                 [node("Label", [fill(), text("CLOSE", 54, bold=True)])]),
        ])], active=False)
    # Over the win panel, clear of its title and buttons; only the perk row takes the pointer.
    win = node("WinStars", [fill()], [
        node("Stars", [rect((0, 548), (800, 150)), text("", 130)]),
        node("Detail", [rect((0, 440), (900, 60)), text("", 42, "#FFFFFFD0")]),
        node("PerkTitle", [rect((0, -570), (900, 60)), text("Spend your stars on a lasting perk", 42, "#FFFFFFD0")]),
        perk_row("NextPerk", (0, -680), -1, "/WinStars/NextPerk"),
    ], active=False)
    welcome = node("WelcomeBackPanel", [fill(), image("#000000B8", ray=True)], [
        node("Card", [rect((0, 0), (880, 860)), image("#2B2D42", "RoundedRectangle", 60)], [
            node("Title", [rect((0, 300), (800, 120)), text("welcome back", 88, "#FFD23F", True)]),
            node("Amount", [rect((0, 120), (800, 170)), text("$0", 150, "#3BB273", True)]),
            node("Away", [rect((0, -60), (760, 140)), text("", 44)]),
            node("CollectButton", [rect((0, -270), (520, 150)), image("#3BB273", "RoundedRectangle", 60),
                                   button("AwayEarnings", "Close")],
                 [node("Label", [fill(), text("COLLECT", 70, bold=True)])]),
        ])], active=False)
    # At the right edge under the top bar, clear of the tutorial's hint and its SKIP button.
    hud = node("CampaignButton", [rect((-40, -340), (120, 120), (1, 1), (1, 1), (1, 1)), image("#00000073", "Circle"),
                                  button("CampaignMap", "Open")],
               [node("Glyph", [fill(), text("\u2605", 84, "#FFD23F")])])
    root = {"name": "ProgressUI",
            "components": [
                {"type": "Canvas", "sortOrder": 1},
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                 "matchWidthOrHeight": 0.5},
                {"type": "CampaignStars", "winStars": {"ref": "WinStars"}, "starsText": {"ref": "WinStars/Stars"},
                 "detailText": {"ref": "WinStars/Detail"}},
                {"type": "Perks", "perks": PERKS},
                {"type": "CampaignMap", "panel": {"ref": "CampaignPanel"}, "perks": {"ref": "/"}, "nodes": nodes,
                 "titleText": {"ref": "CampaignPanel/Card/Title"}, "starsText": {"ref": "CampaignPanel/Card/Stars"}},
                {"type": "AwayEarnings", "capMinutes": 120, "windowMinutes": 5, "panel": {"ref": "WelcomeBackPanel"},
                 "amountText": {"ref": "WelcomeBackPanel/Card/Amount"},
                 "awayText": {"ref": "WelcomeBackPanel/Card/Away"}}],
            "children": [hud, win, campaign, welcome]}
    with open(OUT, "w") as f:
        json.dump(root, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
