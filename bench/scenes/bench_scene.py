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
