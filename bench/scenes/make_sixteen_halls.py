#!/usr/bin/env python3
"""Writes the sixteen-hall headless benchmark scene from the shipped first level and main scene:
four rows of four halls in a room grown to hold them, with 4 m streets between the halls, every row of
chairs of a hall open from the start, everything else as in the first level (the customers come in and
leave along the south wall).

    bench/scenes/make_sixteen_halls.py      (rewrites sixteen_halls_level.json and sixteen_halls.json here)
    build/release/cinema --headless --autopilot --seconds 600 --scene bench/scenes/sixteen_halls.json
"""
import copy
import json

import bench_scene

level = json.loads((bench_scene.assets / "levels/level1.json").read_text())

columns = (-20.25, -6.75, 6.75, 20.25)
row_step = 15.0
rows = 4
half_width = 27.5
south = -10.55
north = 11.35 + (rows - 1) * row_step
center_z = (north + south) / 2
depth = north - south

children = []
for child in level["children"]:
    name = child.get("name")
    if name == "Gates":
        continue  # they open the one hall's rows one by one; a benchmark hall has its rows set here
    if name == "Hall":
        for r in range(rows):
            for c, x in enumerate(columns):
                hall = copy.deepcopy(child)
                hall["name"] = f"Hall{r * len(columns) + c}"
                hall["position"] = [x, hall["position"][1], hall["position"][2] + r * row_step]
                override = hall["override"]
                override["."]["Cinema"]["foodDropAreas"] = [{"ref": f"Row{i}"} for i in range(3)]
                for i in (1, 2):
                    override[f"Row{i}"]["active"] = True
                children.append(hall)
        continue
    child = copy.deepcopy(child)
    if name in ("Floor", "Carpet"):
        child["position"][2] = center_z
        for c in child["components"]:
            if name == "Floor":
                c["size"][0] = 2 * half_width
            c["size"][2] = depth - (2.0 if name == "Carpet" else 0.0)
    elif name == "WallNorth":
        child["position"][2] = north
    elif name in ("WallWest", "WallEast"):
        child["position"][2] = center_z
        for c in child["components"]:
            c["size"][2] = depth
    bench_scene.widen(child, half_width)
    children.append(child)
level["name"] = "SixteenHalls"
level["children"] = children
bench_scene.write(level, "sixteen_halls")
