"""What the benchmark scene generators share: writing a level and a copy of the main scene that plays it."""
import json
import pathlib

here = pathlib.Path(__file__).resolve().parent
assets = here.parent.parent / "assets"


def write(level, stem):
    """Writes `level` as <stem>_level.json and the main scene, set to play only it, as <stem>.json."""
    (here / (stem + "_level.json")).write_text(json.dumps(level, indent=2) + "\n")
    scene = json.loads((assets / "scenes/main.json").read_text())
    for obj in scene["objects"]:
        for c in obj.get("components", []):
            if c["type"] == "LevelManager":
                # Template paths are read from the assets folder.
                c["levels"] = [{"template": "../bench/scenes/" + stem + "_level.json"}]
    (here / (stem + ".json")).write_text(json.dumps(scene, indent=2) + "\n")


def widen(child, half_width):
    """Widens a wall of the lobby, or moves the customers' way in and out, for a room `half_width` metres
    either side of the middle."""
    name = child.get("name")
    if name in ("WallNorth", "WallSouth"):
        for c in child["components"]:
            c["size"][0] = 2 * half_width + 0.6
    elif name in ("WallWest", "WallEast"):
        child["position"][0] = (-1 if name == "WallWest" else 1) * (half_width + 0.15)
    elif name == "Customers":
        for point in child["children"]:
            point["position"][0] = (-1 if point["name"] == "Spawn" else 1) * (half_width - 1)
