#!/usr/bin/env python3
"""Stamps a built page folder (tools/web.sh) with its build: the version (a hash of every file
the page loads) and the files with their sizes, written where page.js and sw.js say
`/*@BUILD@*/null`. The page's loading bar counts against the sizes; the service worker caches
the files under a name made of the version, so a new build is a new cache."""
import hashlib
import json
import os
import sys

# What the page loads, in the order the worker caches it; the worker's own script is not cached.
FILES = ["index.html", "page.js", "sound.js", "emberstone.js", "emberstone.wasm",
         "emberstone.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
MARK = "/*@BUILD@*/null"


def main():
    out = sys.argv[1]
    digest = hashlib.sha256()
    sizes = {}
    for name in FILES:
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + data)
        sizes[name] = len(data)
    build = {"version": digest.hexdigest()[:16], "files": sizes}
    for name in ("page.js", "sw.js"):
        path = os.path.join(out, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if MARK not in text:
            sys.exit("stamp.py: %s has no %s to fill in" % (name, MARK))
        if name == "page.js":
            # The page's own size is the stamped one: the number's width is part of it.
            stamped = text
            for _ in range(3):
                build["files"]["page.js"] = len(stamped.encode("utf-8"))
                stamped = text.replace(MARK, json.dumps(build, sort_keys=True))
            text = stamped
        else:
            text = text.replace(MARK, json.dumps(build, sort_keys=True))
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("web.sh: build %s" % build["version"])


if __name__ == "__main__":
    main()
