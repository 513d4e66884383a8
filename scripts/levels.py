#!/usr/bin/env python3
"""Writes the campaign's level templates (assets/levels/levelN.json) from the floor plans below.

Each level is a walled floor with one to three halls in a line, the film-roll station on the west wall,
the food machines on the south wall and the trash on the east wall. The halls reuse
templates/hall.json; a hall of four rows adds templates/hall_row.json and stretches the room. The level
zone sits inside the last hall's second row, so it shows only once that row is open: whatever zone the player
steps on first, it can be paid. Run it after changing a plan: python3 scripts/levels.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels")

# Row positions inside a hall (its local z); the fourth row makes the room 2 longer.
ROW_Z = [-1.4, 0.6, 2.6, 4.6]
ROW_X = 0.6

# Campaign: per level the halls (rows each), where the halls stand (z of their centre), how far south the
# supply stands, the floor colours, which food is sold and whether there is a trash.
PLANS = [
    dict(price=2.2, rows=[2], hall_z=5.7, supply_z=-9.6, food=["Popcorn"], trash=False, colours=("#F2E9E4", "#E5989B", "#9A8C98")),
    dict(price=2.0, rows=[3], hall_z=5.7, supply_z=-10.4, food=["Popcorn", "Cola"], trash=False, colours=("#EDF6F9", "#FFDDD2", "#83C5BE")),
    dict(price=1.3, rows=[3], hall_z=6.7, supply_z=-13.4, food=["Popcorn", "Cola"], trash=True, colours=("#FEFAE0", "#DDA15E", "#BC6C25"), planter=True),
    dict(price=1.0, rows=[2, 3], hall_z=6.5, supply_z=-12.4, food=["Popcorn", "Cola"], trash=True, colours=("#F1FAEE", "#A8DADC", "#457B9D")),
    dict(price=1.0, rows=[3, 3], hall_z=7.0, supply_z=-13.0, food=["Popcorn", "Cola"], trash=True, colours=("#FFF8F0", "#FFB5A7", "#9D4EDD")),
    dict(price=0.8, rows=[3, 4], hall_z=7.0, supply_z=-13.6, food=["Popcorn", "Cola"], trash=True, colours=("#F8F9FA", "#CED4DA", "#495057"), planter=True),
    dict(price=0.87, rows=[4, 4], hall_z=7.5, supply_z=-14.2, food=["Popcorn", "Cola"], trash=True, colours=("#FFFCF2", "#CCC5B9", "#403D39")),
    dict(price=0.5, rows=[2, 3, 3], hall_z=7.0, supply_z=-13.6, food=["Popcorn", "Cola"], trash=True, colours=("#F0EFEB", "#DDBEA9", "#6B705C")),
    dict(price=0.45, rows=[3, 3, 4], hall_z=7.5, supply_z=-14.2, food=["Popcorn", "Cola"], trash=True, colours=("#EAF4F4", "#CCE3DE", "#6B9080"), planter=True),
    dict(price=0.39, rows=[3, 4, 4], hall_z=7.5, supply_z=-14.8, food=["Popcorn", "Cola"], trash=True, colours=("#FDF0D5", "#C1121F", "#003049")),
    dict(price=0.49, rows=[4, 4, 3], hall_z=8.0, supply_z=-15.4, food=["Popcorn", "Cola"], trash=True, colours=("#E9EDC9", "#CCD5AE", "#606C38"), planter=True),
    dict(price=0.45, rows=[4, 4, 4], hall_z=8.0, supply_z=-16.0, food=["Popcorn", "Cola"], trash=True, colours=("#F7EDE2", "#F5CAC3", "#84A59D")),
]

HALL_SPACING = 11.0


def money(x):
    """Prices are whole multiples of the money value (5)."""
    return int(5 * max(1, round(x / 5.0)))


def prices(level):
    """The price curve: a row costs 20 and 8 % more a level (later rows of a hall 30 % more each), the level
    zone 45 and 12 % more a level, a helper 80 % of a row; upgrade steps 10 and 6 % more a level. `price`
    in a plan scales a level against the curve (tuned with cinema --balance)."""
    k = level - 1
    scale = PLANS[k].get("price", 1.0)
    row = 20 * 1.08 ** k * scale
    step = 10 * 1.06 ** k
    return dict(rows=[money(row * (1 + 0.3 * i)) for i in range(3)], hire=money(row * 0.8),
                level=money(45 * 1.12 ** k * scale), upgrades=[money(step * f) for f in (1, 2, 3.5)])


def box(name, position, size, colour, collider=True):
    components = []
    if collider:
        components.append({"type": "BoxCollider", "size": size})
    components.append({"type": "MeshRenderer", "shape": "Cube", "size": size, "offset": [0, 0, 0], "color": colour})
    return {"name": name, "position": position, "components": components}


def zone(name, position, price, opens):
    return {"template": "templates/zone_unlock.json", "name": name, "position": position,
            "override": {".": {"Zone": {"unlockMoney": price, "enabledZone": {"ref": opens}}},
                         "Price": {"TextLabel": {"text": str(price)}}}}


def level_zone(position, price):
    return {"template": "templates/zone_level.json", "name": "LevelZone", "position": position,
            "override": {".": {"LevelZone": {"unlockMoney": price}}, "Price": {"TextLabel": {"text": str(price)}}}}


def hall(index, x, z, rows, plan, level, last):
    p = prices(level)
    name = "Hall" if len(plan["rows"]) == 1 else "Hall" + "ABC"[index]
    # The rows: the template's first three, then rows of their own; the last hall's second row is always
    # one of its own, since it carries the level zone.
    row_names = ["Row%d" % i for i in range(min(rows, 3))]
    extra = []
    if rows == 4:
        row_names.append("Row3")
        extra.append(("Row3", 3))
    if last:
        row_names[1] = "WinRow"
        extra.append(("WinRow", 1))
    override = {
        ".": {"Cinema": {"foodDropAreas": [{"ref": r} for r in row_names]}},
        "Projector": {"FilmRollDropArea": {"filmRollNeedInterval": [2 + min(level, 6) // 3, 4 + min(level, 6) // 3]}},
    }
    popcorn_only = "Cola" not in plan["food"]
    if popcorn_only:
        for i in range(3):
            override["Row%d" % i] = {"FoodDropArea": {"colaNeedsInterval": [0, 0], "popcornNeedsInterval": [1, 4]}}
    if rows == 4:
        # A longer room for the fourth row.
        override.update({
            "WallBack": {"position": [0, 0.9, 6.95]},
            "Screen": {"position": [0, 1.9, 6.7]},
            "WallLeft": {"position": [-4.6, 0.9, 1.5], "BoxCollider": {"size": [0.3, 1.8, 10.6]},
                         "MeshRenderer": {"size": [0.3, 1.8, 10.6]}},
            "WallRight": {"position": [4.6, 0.9, 1.5], "BoxCollider": {"size": [0.3, 1.8, 10.6]},
                          "MeshRenderer": {"size": [0.3, 1.8, 10.6]}},
            "Carpet": {"MeshRenderer": {"size": [9, 0.04, 10.6], "offset": [0, 0.02, 1.5]}},
            "RoomShade": {"position": [0, 2.6, 1.2], "MeshRenderer": {"size": [9, 0.05, 10.6]}},
        })
    children = []
    for row_name, i in extra:
        row = {"template": "templates/hall_row.json", "name": row_name, "position": [ROW_X, 0, ROW_Z[i]],
               "active": False}
        if popcorn_only:
            row["override"] = {".": {"FoodDropArea": {"colaNeedsInterval": [0, 0], "popcornNeedsInterval": [1, 4]}}}
        if row_name == "WinRow":
            # In front of the hall, but shown only once this row is open.
            target = [2.8, 0, -10.0]
            row["children"] = [level_zone([target[0] - ROW_X, 0, target[2] - ROW_Z[i]], p["level"])]
        children.append(row)
    if level >= 3:
        # One helper per hall, waiting inactive until its hire zone is paid: food for every other hall
        # starting with the first, the projector for the others.
        kind = "Food" if index % 2 == 0 else "Projector"
        children.append({"template": "templates/helper.json", "name": kind + "Helper", "position": [1.0, 0, -4.6],
                         "active": False, "override": {".": {"Helper": {"job": kind, "cinema": {"ref": ".."}}}}})
        children.append({"template": "templates/hire_zone.json", "name": "Hire" + kind, "position": [-2.8, 0, -10.0],
                         "override": {".": {"HireZone": {"unlockMoney": p["hire"], "enabledZone": {"ref": "../" + kind + "Helper"}}},
                                      "Price": {"TextLabel": {"text": str(p["hire"])}},
                                      "Caption": {"TextLabel": {"text": "HIRE " + kind.upper()}}}})
    zone_x = {1: [], 2: [0.0], 3: [-2.8, 2.8], 4: [-3.2, 0.0, 3.2]}[rows]
    for i, zx in enumerate(zone_x):
        # The row that brings the level zone is the cheapest of the level: the way to the win is short.
        price = money(p["rows"][0] * 0.6) if row_names[i + 1] == "WinRow" else p["rows"][i]
        children.append(zone("ZoneRow%d" % (i + 1), [zx, 0, -7.0], price, "../" + row_names[i + 1]))
    return {"template": "templates/hall.json", "name": name, "position": [x, 0, z], "override": override,
            "children": children}


def level(number, plan):
    halls = plan["rows"]
    n = len(halls)
    xs = [(i - (n - 1) / 2.0) * HALL_SPACING for i in range(n)]
    hz = plan["hall_z"]
    zmax = hz + (7.5 if max(halls) == 4 else 5.5)
    zmin = plan["supply_z"] - 0.8
    half_w = max(6.0, (n * HALL_SPACING) / 2.0 + 0.5 if n > 1 else 6.5 + 0.5 * min(number, 3))
    depth = zmax - zmin
    cz = (zmax + zmin) / 2.0
    floor, carpet, wall = plan["colours"]
    width = 2 * half_w
    children = [
        {"name": "Floor", "position": [0, 0, cz], "components": [
            {"type": "NavSurface", "kind": "Walkable", "size": [width, 0, depth]},
            {"type": "MeshRenderer", "shape": "Cube", "size": [width, 0.1, depth], "offset": [0, -0.05, 0], "color": floor}]},
        {"name": "Carpet", "position": [0, 0, cz], "components": [
            {"type": "MeshRenderer", "shape": "Cube", "size": [2.6, 0.02, depth - 2], "offset": [0, 0.01, 0], "color": carpet}]},
        box("WallNorth", [0, 0.5, zmax + 0.15], [width + 0.6, 1.0, 0.3], wall),
        box("WallSouth", [0, 0.5, zmin - 0.15], [width + 0.6, 1.0, 0.3], wall),
        box("WallWest", [-half_w - 0.15, 0.5, cz], [0.3, 1.0, depth], wall),
        box("WallEast", [half_w + 0.15, 0.5, cz], [0.3, 1.0, depth], wall),
        {"template": "templates/player.json", "name": "Player", "position": [0, 0, hz - 11.5]},
    ]
    sz = plan["supply_z"]
    food = plan["food"]
    # Machines on the south wall, further from the halls' middle the bigger the level.
    spread = 2.6 + 0.5 * max(0, n - 1) + 0.3 * max(0, number - 3)
    children.append({"template": "templates/popcorn_machine.json", "name": "PopcornMachine",
                     "position": [-spread if "Cola" in food else 0.0, 0, sz], "rotation": [0, 180, 0]})
    if "Cola" in food:
        children.append({"template": "templates/cola_machine.json", "name": "ColaMachine",
                         "position": [spread, 0, sz], "rotation": [0, 180, 0]})
    children.append({"template": "templates/filmroll_station.json", "name": "FilmRollStation",
                     "position": [-half_w + 0.75, 0, (sz + hz - 4.0) / 2.0], "rotation": [0, -90, 0]})
    if plan["trash"]:
        children.append({"template": "templates/trash_bin.json", "name": "TrashBin",
                         "position": [half_w - 0.55, 0, (sz + hz - 4.0) / 2.0 - 1.0], "rotation": [0, 90, 0]})
    if plan.get("planter"):
        children.append({"name": "Planter", "position": [half_w - 2.0, 0, hz - 8.5], "components": [
            {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [1.2, 0.8, 1.2]},
            {"type": "MeshRenderer", "shape": "Cube", "size": [1.2, 0.8, 1.2], "offset": [0, 0.4, 0], "color": "#606C38"}],
            "children": [{"name": "Bush", "components": [
                {"type": "MeshRenderer", "shape": "Sphere", "size": [1.3, 1.1, 1.3], "offset": [0, 1.2, 0], "color": "#283618"}]}]})
    if number >= 2:
        # The upgrade pad between the character's start and the supply.
        up = prices(number)["upgrades"]
        children.append({"template": "templates/upgrade_station.json", "name": "UpgradeStation",
                         "position": [-half_w + 2.2, 0, sz + 2.6],
                         "override": {".": {"UpgradeStation": {
                             "capacity": {"prices": up}, "walkSpeed": {"prices": [money(v * 0.8) for v in up]},
                             "supplySpeed": {"prices": [money(v * 1.2) for v in up]}}}}})
    for i, rows in enumerate(halls):
        children.append(hall(i, xs[i], hz, rows, plan, number, i == n - 1))
    children.append({"name": "Customers", "components": [{
        "type": "CustomerManager",
        "customerTemplates": [{"template": "templates/customer_%s.json" % c} for c in "abcd"],
        "customerSpawnPoint": {"ref": "Spawn"}, "customerLeavePoint": {"ref": "Leave"}}],
        "children": [{"name": "Spawn", "position": [-half_w + 0.8, 0, hz - 5.0]},
                     {"name": "Leave", "position": [half_w - 0.8, 0, hz - 5.0]}]})
    # In view at the start: a one-hall floor whole with its side stations; of a wider floor the machines
    # with a margin around them (the camera follows the character to the side halls).
    view_half = half_w if n == 1 else spread + (3.0 if n == 3 else 5.5)
    return {"name": "Level%d" % number, "components": [framing(view_half, zmin, hz - 11.5)], "children": children}


def framing(half, zmin, player_z):
    """The start view on the portrait screen: the camera high enough that `half` fills the bottom edge, and
    back so that the south wall's foot meets that edge."""
    height = round(2 * half / 0.23) / 2.0
    back = (zmin - 0.3) - 0.07 * height - player_z
    return {"type": "CameraFraming", "cameraOffset": [0, height, round(back, 1)]}


def rounded(node):
    if isinstance(node, float):
        return round(node, 3) + 0.0
    if isinstance(node, list):
        return [rounded(v) for v in node]
    if isinstance(node, dict):
        return {k: rounded(v) for k, v in node.items()}
    return node


def main():
    for i, plan in enumerate(PLANS):
        data = rounded(level(i + 1, plan))
        with open(os.path.join(ROOT, "level%d.json" % (i + 1)), "w") as f:
            json.dump(data, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
