#!/usr/bin/env python3
"""Writes content/scenes/catalogue.json: every scene's name and file, in build order (see
scenelib.scene_order), and the scene a plain `emberstone` opens first: the splash.

The scenes themselves come from their own generators (tools/make_*.py).
Usage: tools/make_catalogue.py
"""
import os

import scenelib as lib

START = "Splash"  # what a plain start opens


def main():
    cat = {"start": START,
           "scenes": [{"name": n, "file": lib.scene_file(n)} for n in lib.scene_order()]}
    lib.write_json(os.path.join(lib.SCENES, "catalogue.json"), cat, 2)


if __name__ == "__main__":
    main()
