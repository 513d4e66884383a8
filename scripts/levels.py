#!/usr/bin/env python3
"""Writes the campaign's level templates (assets/levels/levelN.json) from the floor plans below.

Each level is a walled floor laid out for the portrait screen: the lobby at the south end with the
film-roll station and the food machines side by side on the south wall and the trash on the east wall,
then one to three halls one behind the other northwards, each open to the south with its zones in front
of it, and a corridor on either side of the halls to walk past them. The halls reuse templates/hall.json;
a hall of four rows adds templates/hall_row.json and stretches the room. One zone shows at a time: the row
zones open the rows along a chain (each shown by a ZoneGate once the row before it is open), the hire
zones show after the first row, and the level zone once every row is open, so no order of stepping on
zones can lock the level. Run it after changing a plan: python3 scripts/levels.py
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels")

# Row positions inside a hall (its local z); the fourth row makes the room 2 longer.
ROW_Z = [-1.4, 0.6, 2.6, 4.6]
ROW_X = 0.6

# Campaign: per level the halls (rows each, from the south), where the first hall stands (z of its centre),
# how far south the supply stands, which food is sold, whether there is a trash, the film rolls a projector asks for and the
# popcorn and cola a row orders per show (each drawn from [low, high)), and the floor colours.
PLANS = [
    dict(rows=[3], hall_z=5.7, supply_z=-9.6, food=["Popcorn"], trash=True, film=[2, 5], orders=([2, 4], [0, 0]),
         colours=("#F2E9E4", "#E5989B", "#9A8C98")),
    dict(rows=[3], hall_z=5.7, supply_z=-10.4, food=["Popcorn", "Cola"], trash=True, film=[2, 4], orders=([1, 3], [1, 2]),
         colours=("#EDF6F9", "#FFDDD2", "#83C5BE")),
    dict(rows=[3], hall_z=5.7, supply_z=-10.4, food=["Popcorn", "Cola"], trash=True, film=[2, 4], orders=([1, 3], [1, 2]),
         colours=("#FEFAE0", "#DDA15E", "#BC6C25"), planter=True),
    dict(rows=[3, 3], hall_z=6.5, supply_z=-11.4, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 3], [0, 2]),
         colours=("#F1FAEE", "#A8DADC", "#457B9D")),
    dict(rows=[3, 3], hall_z=7.0, supply_z=-11.6, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 3], [0, 2]),
         colours=("#FFF8F0", "#FFB5A7", "#9D4EDD")),
    dict(rows=[3, 4], hall_z=7.0, supply_z=-11.8, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 3], [0, 2]),
         colours=("#F8F9FA", "#CED4DA", "#495057"), planter=True),
    dict(rows=[4, 4], hall_z=7.5, supply_z=-12.0, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 3], [0, 2]),
         colours=("#FFFCF2", "#CCC5B9", "#403D39")),
    dict(rows=[2, 3, 3], hall_z=7.0, supply_z=-12.0, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 2], [0, 2]),
         colours=("#F0EFEB", "#DDBEA9", "#6B705C")),
    dict(rows=[3, 3, 4], hall_z=7.5, supply_z=-12.2, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 2], [0, 2]),
         colours=("#EAF4F4", "#CCE3DE", "#6B9080"), planter=True),
    dict(rows=[3, 3, 4], hall_z=7.5, supply_z=-12.3, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 2], [0, 2]),
         colours=("#FDF0D5", "#C1121F", "#003049")),
    dict(rows=[3, 4, 3], hall_z=7.5, supply_z=-12.4, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 2], [0, 2]),
         colours=("#E9EDC9", "#CCD5AE", "#606C38"), planter=True),
    dict(rows=[4, 3, 4], hall_z=7.5, supply_z=-12.5, food=["Popcorn", "Cola"], trash=True, film=[1, 3], orders=([1, 2], [0, 2]),
         colours=("#F7EDE2", "#F5CAC3", "#84A59D")),
]

# The floor's half width with one hall and with several (a corridor beside the halls on either side).
# Halls stand one behind the other along the screen's long side: each opens to the south, its zones in
# front of it.
HALF_WIDTH = {1: 7.0, 2: 7.5, 3: 7.5}
# From a hall's back wall to the next hall's zones: the floor a wall and a movie screen hide from the
# camera's view of a zone behind them.
HALL_GAP = 1.0
HALL_FRONT = 3.8  # from a hall's middle to its open front


def zones_depth(plan, rows):
    """From a hall's middle to the south edge of the zones in front of it. With one hall, the hire and
    level zones stand in front of the row zones; with several, beside them (a hall of four rows has no
    room there for its hire zone), so the halls stand closer together."""
    if len(plan["rows"]) == 1:
        return 11.5
    return 11.0 if rows == 4 else 8.5


def hire_place(plan, rows):
    if len(plan["rows"]) == 1:
        return [-2.8, 0, -10.0]
    return {2: [-2.8, 0, -7.0], 3: [0.0, 0, -7.0], 4: [0.0, 0, -9.8]}[rows]  # clear of the row zones


def level_zone_place(plan, rows):
    """Where the level zone stands in front of its hall: it shows once every row zone is paid and gone."""
    if len(plan["rows"]) == 1:
        return [2.8, 0, -10.0]
    return [3.2 if rows == 4 else 2.8, 0, -7.0]


def hall_back(rows):
    """From a hall's middle to the outside of its back wall."""
    return 7.1 if rows == 4 else 5.1


def first_hall(plan):
    """The hall north of the lobby, whose zone shows first: with several halls the lobby lies between the
    first two, so no hall is more than one hall away from the supplies."""
    return 0 if len(plan["rows"]) == 1 else 1


def hall_zs(plan):
    """The halls' middles, from the south: the first hall's from the plan, each further hall's zones
    HALL_GAP north of the hall before it; with several halls, one more south of the lobby, its back wall
    behind the supplies."""
    rows = plan["rows"]
    zs = [plan["hall_z"]]
    for before, after in zip(rows[first_hall(plan):-1], rows[first_hall(plan) + 1:]):
        zs.append(zs[-1] + hall_back(before) + HALL_GAP + zones_depth(plan, after))
    if first_hall(plan):
        zs.insert(0, lobby_south(plan) - hall_back(rows[0]))
    return zs


def lobby_south(plan):
    """The lobby's south side: the south wall, or the back of the hall south of the lobby."""
    return plan["supply_z"] - 0.8


def money(x):
    """Prices are whole multiples of the money value (5)."""
    return int(5 * max(1, round(x / 5.0)))


# The price curve, one for the whole campaign (tuned with cinema --balance). A customer pays PAY[n] money
# pieces per seat in level n (1 with one hall, 2 with two, 3 with three): a bigger cinema charges more,
# and prices grow with it. In level n a row zone costs ROW * ROW_GROWTH^(n-1) * (1 + PAY_SHARE * (PAY[n] - 1)),
# the level zone LEVEL * LEVEL_GROWTH^(n-1) * (1 + LEVEL_PAY_SHARE * (PAY[n] - 1)), a hire HIRE_SHARE of a row, an
# upgrade's steps UPGRADE * UPGRADE_GROWTH^(n-1) * (1 + PAY_SHARE * (PAY[n] - 1)) times (1, 2, 3.5) (walking speed 0.8 and supply
# speed 1.2 of that); all rounded to the money value, so no kind of price ever falls from one level to the
# next (a row 25 at level 1, 40 at level 4, 60 at level 12; the level zone 50, 70, 105). The character's
# start money (templates/player.json) stays below a row's price: the first row is earned.
# No dead minute: the level zone, the last purchase, costs what the full cinema earns in well under a
# minute, and the rows before it are bought one after another (the balance report's longest_gap_s, for
# a player who buys a zone once the wallet covers it and picks the takings up when they cover the next).
ROW, ROW_GROWTH = 25.0, 1.02
LEVEL, LEVEL_GROWTH = 50.0, 1.03
LEVEL_PAY_SHARE = 0.25
PAY_SHARE = 0.5
HIRE_SHARE = 0.8
UPGRADE, UPGRADE_GROWTH = 10.0, 1.06


def pay(level):
    return len(PLANS[level - 1]["rows"])


def prices(level):
    k = level - 1
    row = ROW * ROW_GROWTH ** k * (1 + PAY_SHARE * (pay(level) - 1))
    step = UPGRADE * UPGRADE_GROWTH ** k * (1 + PAY_SHARE * (pay(level) - 1))
    level_zone = LEVEL * LEVEL_GROWTH ** k * (1 + LEVEL_PAY_SHARE * (pay(level) - 1))
    return dict(row=money(row), hire=money(row * HIRE_SHARE), level=money(level_zone),
                upgrades=[money(step * f) for f in (1, 2, 3.5)])


def box(name, position, size, colour, collider=True):
    components = []
    if collider:
        components.append({"type": "BoxCollider", "size": size})
    components.append({"type": "MeshRenderer", "shape": "Cube", "size": size, "offset": [0, 0, 0], "color": colour})
    return {"name": name, "position": position, "components": components}


def zone(name, position, price, opens, active):
    return {"template": "templates/zone_unlock.json", "name": name, "position": position, "active": active,
            "override": {".": {"Zone": {"unlockMoney": price, "enabledZone": {"ref": opens}}},
                         "Price": {"TextLabel": {"text": str(price)}}}}


def level_zone(position, price):
    return {"template": "templates/zone_level.json", "name": "LevelZone", "position": position, "active": False,
            "override": {".": {"LevelZone": {"unlockMoney": price}}, "Price": {"TextLabel": {"text": str(price)}}}}


def hall(index, x, z, rows, plan, level, chain, p):
    """A hall with its rows, its row zones (each hidden until its gate shows it, except the level's first)
    and, from level 3, its helper with the hire zone."""
    name = hall_name(plan, index)
    row_names = ["Row%d" % i for i in range(rows)]
    override = {
        ".": {"Cinema": {"foodDropAreas": [{"ref": r} for r in row_names]}},
        "Projector": {"FilmRollDropArea": {"filmRollNeedInterval": plan["film"]}},
        "MoneyGenerator": {"MoneyGeneratePoint": {"piecesPerCustomer": pay(level)}},
    }
    if len(plan["rows"]) > 1:
        # The takings lie in the aisle to the counters, where the character walks to serve them.
        override["MoneyGenerator"]["position"] = [-2.7, 0, -3.4]
    needs = row_needs(plan)
    for i in range(3):
        override["Row%d" % i] = {"FoodDropArea": needs}
    children = []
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
        children.append({"template": "templates/hall_row.json", "name": "Row3", "position": [ROW_X, 0, ROW_Z[3]],
                         "active": False})
        children[-1]["override"] = {".": {"FoodDropArea": needs}}
    if level >= 3:
        # One helper per hall, waiting inactive until its hire zone is paid. The hire zone shows once the
        # level's first row has opened, so the first zone stepped on is always that row's.
        kind = helper_job(plan, index)
        children.append({"template": "templates/helper.json", "name": kind + "Helper", "position": [1.0, 0, -4.6],
                         "active": False, "override": {".": {"Helper": {"job": kind, "cinema": {"ref": ".."}}}}})
        children.append({"template": "templates/hire_zone.json", "name": "Hire" + kind, "position": hire_place(plan, rows),
                         "active": False,
                         "override": {".": {"HireZone": {"unlockMoney": p["hire"], "enabledZone": {"ref": "../" + kind + "Helper"}}},
                                      "Price": {"TextLabel": {"text": str(p["hire"])}},
                                      "Caption": {"TextLabel": {"text": "HIRE " + kind.upper()}}}})
    zone_x = {1: [], 2: [0.0], 3: [-2.8, 2.8], 4: [-3.2, 0.0, 3.2]}[rows]
    for i, zx in enumerate(zone_x):
        first = chain[0] == (index, i + 1)
        children.append(zone("ZoneRow%d" % (i + 1), [zx, 0, -7.0], p["row"], "../" + row_names[i + 1], first))
    return {"template": "templates/hall.json", "name": name, "position": [x, 0, z], "override": override,
            "children": children}


def row_needs(plan):
    """What a row's customers order (no cola where the level sells none)."""
    popcorn, cola = plan["orders"]
    return {"popcornNeedsInterval": popcorn, "colaNeedsInterval": cola if "Cola" in plan["food"] else [0, 0]}


def helper_job(plan, index):
    """Food helpers, but the last hall (of several), the furthest from the film rolls, hires the projector's."""
    return "Projector" if index == len(plan["rows"]) - 1 and index > 0 else "Food"


def hall_name(plan, index):
    return "Hall" if len(plan["rows"]) == 1 else "Hall" + "ABC"[index]


def row_chain(plan):
    """The order in which the row zones show, as (hall, row) pairs: front rows first, and within a row the
    halls from the one north of the lobby (its zone is in the start view) outwards, south before north.
    Zones one after another lie in different halls, so the next is open for paying while the hall of the
    last one plays its movie."""
    n, first = len(plan["rows"]), first_hall(plan)
    halls = sorted(range(n), key=lambda h: (abs(h - first), h))
    return [(h, r) for r in range(1, max(plan["rows"])) for h in halls if r < plan["rows"][h]]


def gates(plan, chain, level):
    """The level's zone gates: each row zone after the first waits for the row before it in the chain,
    the hire zones for the first row, the level zone for every row of every hall."""
    def row(h, r):
        return {"ref": "/%s/Row%d" % (hall_name(plan, h), r)}

    def gate(target, wait_for):
        return {"name": target.replace("/", "-"), "components": [
            {"type": "ZoneGate", "target": {"ref": "/" + target}, "waitFor": wait_for}]}

    out = [gate("%s/ZoneRow%d" % (hall_name(plan, h), r), [row(*before)])
           for (h, r), before in zip(chain[1:], chain)]
    if level >= 3:
        for h in range(len(plan["rows"])):
            out.append(gate("%s/Hire%s" % (hall_name(plan, h), helper_job(plan, h)),
                            [row(*chain[0])]))
    out.append(gate("LevelZone", [row(h, r) for h, rows in enumerate(plan["rows"]) for r in range(rows)]))
    return {"name": "Gates", "children": out}

# Per level the game minutes to win it in for three stars: the balance report's median time to win
# (python3 scripts/levels.py after changing them).
THREE_STAR_MINUTES = [3.0, 2.6, 3.0, 2.9, 2.9, 2.9, 3.5, 3.2, 4.0, 4.2, 4.0, 4.6]


def level(number, plan):
    halls = plan["rows"]
    n = len(halls)
    zs = hall_zs(plan)
    first = first_hall(plan)
    hz = zs[first]
    zmax = zs[-1] + (7.5 if halls[-1] == 4 else 5.5)
    # With a hall south of the lobby, the floor goes on past it for the zones in front of it.
    zmin = zs[0] - zones_depth(plan, halls[0]) - 0.5 if first else lobby_south(plan)
    half_w = HALF_WIDTH[n]
    depth = zmax - zmin
    cz = (zmax + zmin) / 2.0
    floor, carpet, wall = plan["colours"]
    width = 2 * half_w
    # The character starts in the lobby in front of the first hall, between the supplies.
    chain = row_chain(plan)
    start_x = 0.0
    player_z = hz - 11.5
    lobby_north = hz - HALL_FRONT
    children = [
        {"name": "Floor", "position": [0, 0, cz], "components": [
            {"type": "NavSurface", "kind": "Walkable", "size": [width, 0, depth]},
            {"type": "MeshRenderer", "shape": "Cube", "size": [width, 0.1, depth], "offset": [0, -0.05, 0], "color": floor}]},
        # A runner over the lobby, from the supplies to the first hall.
        {"name": "Carpet", "position": [0, 0, (lobby_south(plan) + lobby_north) / 2.0], "components": [
            {"type": "MeshRenderer", "shape": "Cube", "size": [2.6, 0.02, lobby_north - lobby_south(plan) - 1], "offset": [0, 0.01, 0], "color": carpet}]},
        box("WallNorth", [0, 0.5, zmax + 0.15], [width + 0.6, 1.0, 0.3], wall),
        box("WallSouth", [0, 0.5, zmin - 0.15], [width + 0.6, 1.0, 0.3], wall),
        box("WallWest", [-half_w - 0.15, 0.5, cz], [0.3, 1.0, depth], wall),
        box("WallEast", [half_w + 0.15, 0.5, cz], [0.3, 1.0, depth], wall),
        {"template": "templates/player.json", "name": "Player", "position": [start_x, 0, player_z]},
    ]
    sz = plan["supply_z"]
    food = plan["food"]
    # Every supply on the lobby's south side under the start view (below the character's start): the
    # film rolls in the middle, the popcorn west of them and the cola east (without cola, the two side by
    # side). With a hall south of the lobby, the film rolls stand against the east wall instead (on the
    # projectors' side of the halls), so that their truck comes along outside it.
    spread = 3.2 if "Cola" in food else 1.7
    film_x = start_x if "Cola" in food else start_x + spread
    children.append({"template": "templates/popcorn_machine.json", "name": "PopcornMachine",
                     "position": [start_x - spread, 0, sz], "rotation": [0, 180, 0]})
    if "Cola" in food:
        children.append({"template": "templates/cola_machine.json", "name": "ColaMachine",
                         "position": [start_x + spread, 0, sz], "rotation": [0, 180, 0]})
    if first:
        # A step out from the wall, the sign over the front of the rack, so the sign stays on screen.
        children.append({"template": "templates/filmroll_station.json", "name": "FilmRollStation",
                         "position": [half_w - 1.8, 0, sz + 5.5], "rotation": [0, 90, 0],
                         "override": {"Sign": {"position": [0, 2.0, -0.3]}}})
    else:
        children.append({"template": "templates/filmroll_station.json", "name": "FilmRollStation",
                         "position": [film_x, 0, sz + 0.45], "rotation": [0, 180, 0]})
    if plan["trash"]:
        # On the east wall; with the film rolls there, on the west wall further north, where the view is
        # wider than the floor.
        side, trash_z = (-1, hz - 9.0) if first else (1, (sz + hz - 4.0) / 2.0 - 1.0)
        children.append({"template": "templates/trash_bin.json", "name": "TrashBin",
                         "position": [side * (half_w - 1.1), 0, trash_z], "rotation": [0, 90 * side, 0]})
    if plan.get("planter"):
        children.append({"name": "Planter", "position": [half_w - 2.0, 0, hz - 8.5], "components": [
            {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [1.2, 0.8, 1.2]},
            {"type": "MeshRenderer", "shape": "Cube", "size": [1.2, 0.8, 1.2], "offset": [0, 0.4, 0], "color": "#606C38"}],
            "children": [{"name": "Bush", "components": [
                {"type": "MeshRenderer", "shape": "Sphere", "size": [1.3, 1.1, 1.3], "offset": [0, 1.2, 0], "color": "#283618"}]}]})
    # The upgrade pad, in every level a purchase between the zones: in front of the popcorn machine, clear
    # of its pad.
    up = prices(number)["upgrades"]
    children.append({"template": "templates/upgrade_station.json", "name": "UpgradeStation",
                     "position": [start_x - spread - 0.5, 0, sz + 3.6],
                     "override": {".": {"UpgradeStation": {
                         "capacity": {"prices": up}, "walkSpeed": {"prices": [money(v * 0.8) for v in up]},
                         "supplySpeed": {"prices": [money(v * 1.2) for v in up]}}}}})
    p = prices(number)
    for i, rows in enumerate(halls):
        children.append(hall(i, 0.0, zs[i], rows, plan, number, chain, p))
    # In front of the hall whose rows open last.
    last = chain[-1][0]
    place = level_zone_place(plan, halls[last])
    children.append(level_zone([place[0], 0, zs[last] + place[2]], p["level"]))
    children.append(gates(plan, chain, number))
    # The customers come in and leave by the corridors, in front of the first hall.
    door_z = hz - 5.0
    children.append({"name": "Customers", "components": [{
        "type": "CustomerManager",
        "customerTemplates": [{"template": "templates/customer_%s.json" % c} for c in "abcd"],
        "customerSpawnPoint": {"ref": "Spawn"}, "customerLeavePoint": {"ref": "Leave"}}],
        "children": [{"name": "Spawn", "position": [-half_w + 0.8, 0, door_z]},
                     {"name": "Leave", "position": [half_w - 0.8, 0, door_z]}]})
    # The top of a hall's movie screen (templates/hall.json: 2.6 high about 1.9, on the back wall) and of
    # its back wall, from its middle.
    def tops(i):
        back = 6.7 if halls[i] == 4 else 4.7
        return [(zs[i] + back, 1.9 + 1.3), (zs[i] + back + 0.4, 1.8)]
    view = framing(half_w, lobby_south(plan) - 0.3, zmin - 0.3, tops(first) + [(zmax + 0.3, 1.0)] * (n == 1),
                   tops(n - 1) + [(zmax + 0.3, 1.0)], player_z, spread, TOP_HINT if number == 1 else TOP_BAR)
    stars = {"type": "LevelStars", "threeStarMinutes": THREE_STAR_MINUTES[number - 1]}
    return {"name": "Level%d" % number, "components": [view, stars], "children": children}


# The main camera (assets/scenes/main.json) and the phone screen the levels are framed for.
PITCH, FOV, ASPECT = math.radians(62.0), math.radians(48.0), 540.0 / 960.0
# Of the screen height (templates/ui_canvas.json, 1920 reference units): the HUD's bar (level text, progress,
# wallet, gear) and, in the first level, the tutorial's hint below it. The view starts below them, so
# neither covers the halls' movie screens nor an order badge.
TOP_BAR = 190 / 1920.0
TOP_HINT = 325 / 1920.0
MACHINE_MARGIN = 1.6  # beyond a machine's middle, to keep its pad and sign on screen


def screen_y(height, camera_z, z, y=0.0):
    """Where a point of the floor's middle line shows, from 0 (top of the screen) to 1 (bottom)."""
    dz, dy = z - camera_z, y - height
    depth = dy * -math.sin(PITCH) + dz * math.cos(PITCH)
    up = dy * math.cos(PITCH) + dz * math.sin(PITCH)
    return (1.0 - up / (depth * math.tan(FOV / 2))) / 2


def bottom_half_width(height):
    """Half the floor width the bottom edge of the screen shows."""
    ray = PITCH + FOV / 2  # below the horizon
    return math.tan(FOV / 2) * ASPECT * height / math.sin(ray) * math.cos(FOV / 2)


def framing(half_w, south, floor_south, start_tops, end_tops, player_z, spread, top):
    """How the camera shows the level on the portrait screen, and the rule the layout keeps (checked per
    level at 540x960 and 1080x1920 by tests/app/campaign/LevelFramingTest.cpp):

    - The start view shows the lobby and the first hall: the lobby's south side (the south wall, or the
      back of the hall south of the lobby) on the bottom edge, the camera as low as lets the first hall's
      movie screen and back wall (in a one-hall level, the north wall) reach the bottom of the HUD's bar,
      but high enough for the machines to fit the bottom edge.
      So every station of the first goal (the supplies, the first hall's projector and open counters,
      the first zone) is whole on screen below the bar, and no order badge or movie screen is cut by it.
    - The camera then follows the character: sideways as far as keeps the bottom edge on the floor, so
      the floor's whole width is in view; along the halls, with the character where it stood at the start
      (in the lower middle of the screen, room around it for the largest marking and above it for the
      tallest label), southwards until the south wall's foot meets the bottom edge and northwards until
      the last hall's movie screen and the north wall reach the bar. Whenever the character stands at a
      station, the station's marking and label are whole on screen below the bar: at either end the view
      there shows it, and in between the view round the character."""
    def back(height):
        return south - height / math.tan(PITCH + FOV / 2)

    def lowest(height, camera_z, tops):
        return min(screen_y(height, camera_z, z, y) for z, y in tops)

    lo, hi = 5.0, 80.0
    for _ in range(50):
        mid = (lo + hi) / 2
        # A hair below the bar, against the rounding of the camera's place.
        if lowest(mid, back(mid), start_tops) > top + 0.01:
            hi = mid
        else:
            lo = mid
    machines = (spread + MACHINE_MARGIN) / (bottom_half_width(1.0))
    height = math.ceil(2 * max(lo, machines)) / 2.0
    side = max(0.0, half_w - bottom_half_width(height))
    offset_z = round(back(height) - player_z, 1)
    # Northwards: the camera's place at which the last hall's tops reach the bar.
    north_lo, north_hi = back(height), back(height) + max(z for z, _ in end_tops) - south
    for _ in range(60):
        mid = (north_lo + north_hi) / 2
        if lowest(height, mid, end_tops) > top + 0.01:
            north_hi = mid
        else:
            north_lo = mid
    north = max(player_z, math.floor(10 * (north_hi - offset_z)) / 10.0)
    # Southwards: the camera's place at which the south wall's foot meets the bottom edge.
    south_end = min(player_z, math.ceil(10 * (floor_south - height / math.tan(PITCH + FOV / 2) - offset_z)) / 10.0)
    return {"type": "CameraFraming", "cameraOffset": [0, height, offset_z],
            "followBounds": True, "followMin": [-round(side, 1), 0, south_end],
            "followMax": [round(side, 1), 0, north]}


# Looks per tier of levels (by the number of halls): the lobby floor's colours and pattern, the walls and
# their trim, the halls' carpet, walls, seats and curtains, and the lobby's decorations. A level's floor
# plan does not depend on them: themed() dresses a level already laid out.
THEMES = {
    1: dict(music="MusicLoop", floor="#EBDCC7", tiles="#D9C3A5", pattern="planks", wall="#8C5A3C", trim="#F2C14E", carpet="#B23A48",
            hall_wall="#7A2E3A", hall_carpet="#4A2330", seat="#C0392B", curtain="#8E1B2E", valance="#6E1423",
            posters=["#E76F51", "#2A9D8F"], pot="#C8553D", plants=2, ropes=False, booth=False),
    2: dict(music="MusicTier2", floor="#F4F1EA", tiles="#C9D6E3", pattern="checker", wall="#293241", trim="#98C1D9", carpet="#EE6C4D",
            hall_wall="#1D3557", hall_carpet="#14213D", seat="#2A9D8F", curtain="#1A759F", valance="#184E77",
            posters=["#E63946", "#F4A261", "#457B9D"], pot="#E0E1DD", plants=4, ropes=True, booth=False),
    3: dict(music="MusicTier3", floor="#F3E9DC", tiles="#C9A96E", pattern="diamond", wall="#3C1642", trim="#D4A72C", carpet="#7B2CBF",
            hall_wall="#4A1942", hall_carpet="#240046", seat="#9D4EDD", curtain="#D4A72C", valance="#5A189A",
            posters=["#FFB703", "#E63946", "#8ECAE6", "#F72585"], pot="#D4A72C", plants=4, ropes=True, booth=True),
}
TILE = 2.0  # the floor pattern's step


def child(data, name):
    return next(c for c in data["children"] if c.get("name") == name)


def mesh(node):
    return next(c for c in node["components"] if c["type"] == "MeshRenderer")


def slab(name, position, size, colour, yaw=0):
    node = {"name": name, "position": position, "components": [
        {"type": "MeshRenderer", "shape": "Cube", "size": size, "offset": [0, 0, 0], "color": colour}]}
    if yaw:
        node["rotation"] = [0, yaw, 0]
    return node


def prop(name, model, position, size, offset, materials, yaw=0):
    node = {"name": name, "position": position, "components": [
        {"type": "MeshRenderer", "model": "models/%s.glb" % model, "size": size, "offset": offset, "materials": materials}]}
    if yaw:
        node["rotation"] = [0, yaw, 0]
    return node


def floor_pattern(theme, half_w, zmin, zmax):
    """Thin tiles over the lobby floor: planks in rows, a checkerboard or diamonds."""
    tiles = []
    nx, nz = int(2 * half_w // TILE), int((zmax - zmin) // TILE)
    x0, z0 = -nx * TILE / 2.0, (zmin + zmax) / 2.0 - nz * TILE / 2.0
    for i in range(nx):
        for j in range(nz):
            x, z = x0 + (i + 0.5) * TILE, z0 + (j + 0.5) * TILE
            if theme["pattern"] == "checker" and (i + j) % 2 == 0:
                tiles.append(slab("Tile", [x, 0.004, z], [TILE, 0.008, TILE], theme["tiles"]))
            elif theme["pattern"] == "planks":
                # A seam across every plank, staggered row by row.
                tiles.append(slab("Seam", [x + (TILE / 2 if j % 2 else 0), 0.004, z - TILE / 2 + 0.04], [TILE, 0.008, 0.08], theme["tiles"]))
                tiles.append(slab("Seam", [x - TILE / 2 + 0.04, 0.004, z], [0.08, 0.008, TILE], theme["tiles"]))
            elif theme["pattern"] == "diamond" and (i + j) % 2 == 0:
                side = TILE * 0.62
                tiles.append(slab("Tile", [x, 0.004, z], [side, 0.008, side], theme["tiles"], yaw=45))
    return {"name": "FloorPattern", "children": tiles}


def themed(number, plan, data):
    """Dresses a laid-out level in its tier's theme."""
    theme = THEMES[len(plan["rows"])]
    floor = child(data, "Floor")
    size = mesh(floor)["size"]
    half_w, cz, depth = size[0] / 2.0, floor["position"][2], size[2]
    zmin, zmax = cz - depth / 2.0, cz + depth / 2.0
    mesh(floor)["color"] = theme["floor"]
    mesh(child(data, "Carpet"))["color"] = theme["carpet"]
    for name in ("WallNorth", "WallSouth", "WallWest", "WallEast"):
        wall = child(data, name)
        renderer = mesh(wall)
        renderer["color"] = theme["wall"]
        # A trim along the wall's top.
        top = renderer["size"]
        wall.setdefault("children", []).append(slab("Trim", [0, 0.53, 0], [top[0] + 0.08, 0.08, top[2] + 0.08], theme["trim"]))
    data["children"].append(floor_pattern(theme, half_w, zmin, zmax))
    for hall in data["children"]:
        if hall.get("template") != "templates/hall.json":
            continue
        o = hall["override"]
        for name in ("WallLeft", "WallRight", "WallBack"):
            o.setdefault(name, {}).setdefault("MeshRenderer", {})["color"] = theme["hall_wall"]
        o.setdefault("Carpet", {}).setdefault("MeshRenderer", {})["color"] = theme["hall_carpet"]
        for side in ("Left", "Right"):
            o["Screen/Curtain" + side] = {"MeshRenderer": {"materials": [theme["curtain"], "#FFFFFF"]}}
        o["Screen/Valance"] = {"MeshRenderer": {"color": theme["valance"]}}
        seat = {"MeshRenderer": {"materials": [theme["seat"], "#FFFFFF"]}}
        for r in range(3):
            for c in range(3):
                o["Row%d/Chair%d/Model/Cushion" % (r, c)] = seat
        for extra in hall.get("children", []):
            if extra.get("template") == "templates/hall_row.json":
                extra["override"].update({"Chair%d/Model/Cushion" % c: seat for c in range(3)})
    # Decorations in the lobby's free corners (by the south wall and short of the corridors) and on the
    # halls' back walls.
    deco = []
    hz = plan["hall_z"]
    for k in range(theme["plants"]):
        x = (half_w - 0.9) * (-1 if k % 2 == 0 else 1)
        z = zmin + 0.9 if k < 2 else hz - 7.0
        deco.append(prop("Plant", "plant", [x, 0, z], [0.83, 1.73, 0.71], [0, 0.865, 0], [theme["pot"], "#FFFFFF"]))
    # Poster boards facing the camera: beside a lone hall, else against the back of each hall that has
    # another behind it, at its corners.
    rows, zs, first = plan["rows"], hall_zs(plan), first_hall(plan)
    if len(rows) == 1:
        spots = [(x, hz - 3.0) for x in (-5.5, 5.5)]
    else:
        spots = [(0.0, lobby_south(plan) + 0.15)]  # between the food machines
        spots += [(x, zs[h] + hall_back(rows[h]) + 0.15) for h in range(first, len(rows) - 1) for x in (-4.0, 4.0)]
    for k, (x, z) in enumerate(spots):
        deco.append(prop("Poster", "poster", [x, 0, z], [1.2, 1.7, 0.09], [0, 0.85, 0],
                         ["#2B2118", theme["posters"][k % len(theme["posters"])], "#FFFFFF"]))
    if theme["ropes"]:
        for x in (-1.9, 1.9):
            deco.append(prop("Ropes", "rope_posts", [x, 0, plan["supply_z"] + 2.4], [2.34, 1.02, 0.34], [0, 0.51, 0], ["#FFFFFF", theme["carpet"]], yaw=90))
    if theme["booth"]:
        # Against the west wall, south of the film rolls.
        booth_z = plan["supply_z"] + 1.3
        deco.append(prop("TicketBooth", "ticket_booth", [-half_w + 0.8, 0, booth_z], [1.84, 2.1, 1.36], [0, 1.05, 0],
                         [theme["wall"], "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF"], yaw=90))
    data["children"].append({"name": "Decorations", "children": deco})
    data["components"].append({"type": "LevelMusic", "music": theme["music"]})
    return data


def rounded(node):
    if isinstance(node, float):
        return round(node, 3) + 0.0
    if isinstance(node, list):
        return [rounded(v) for v in node]
    if isinstance(node, dict):
        return {k: rounded(v) for k, v in node.items()}
    return node


def main():
    # An optional folder to write to (the check of the generated files writes elsewhere and compares).
    root = sys.argv[1] if len(sys.argv) > 1 else ROOT
    for i, plan in enumerate(PLANS):
        data = rounded(themed(i + 1, plan, level(i + 1, plan)))
        with open(os.path.join(root, "level%d.json" % (i + 1)), "w") as f:
            json.dump(data, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
