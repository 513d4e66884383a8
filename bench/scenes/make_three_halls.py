#!/usr/bin/env python3
"""Writes the three-hall render benchmark scene from the shipped first level and main scene:
three halls side by side in a room widened to hold them, everything else as in the first level.

    bench/scenes/make_three_halls.py      (rewrites three_halls_level.json and three_halls.json here)
    build/release/cinema --bench-render 300 --scene bench/scenes/three_halls.json
"""
import copy
import json

import bench_scene

level = json.loads((bench_scene.assets / "levels/level1.json").read_text())

half_width = 16.0
children = []
for child in level["children"]:
    name = child.get("name")
    if name == "Gates":
        continue  # they open the one hall's rows one by one; a benchmark hall has its rows set here
    if name == "Hall":
        for i, x in enumerate((-10.5, 0.0, 10.5)):
            hall = copy.deepcopy(child)
            hall["name"] = f"Hall{i}"
            hall["position"] = [x, hall["position"][1], hall["position"][2]]
            children.append(hall)
        continue
    child = copy.deepcopy(child)
    if name == "Floor":
        child["components"][0]["size"][0] = 2 * half_width
        child["components"][1]["size"][0] = 2 * half_width
    bench_scene.widen(child, half_width)
    children.append(child)
level["name"] = "ThreeHalls"
level["children"] = children
bench_scene.write(level, "three_halls")
