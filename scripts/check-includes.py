#!/usr/bin/env python3
"""Fails when a project include runs against the module borders.

The layers are base <- engine <- gui <- game: a folder may include its own headers and
those of the layers below it, never one above. The renderer plug-in sees the base
library (which holds the plug-in border); the stand-in plug-ins see the plug-in border
only. Tests follow the rule of the folder they mirror and may use the test support; the
GUI's window tests also load the real renderer through the renderer tests' support.
Usage: check-includes.py [source root]
"""
import pathlib
import re
import sys

BORDER = "base/plugin_border/"

# Folder prefix -> include prefixes it may use. The longest matching folder wins.
ALLOWED = {
    "base/": ["base/"],
    "base/plugin_border/": [BORDER, "base/events/", "base/math/", "base/graphic/ImageData.h"],
    "engine/": ["base/", "engine/"],
    "gui/": ["base/", "engine/", "gui/"],
    "game/": ["base/", "engine/", "gui/", "game/"],
    "renderer_d3d9/": ["base/", "renderer_d3d9/", "engine/assets/KAsset.h", "engine/assets/KAssetLoader.h"],
    "plugins/": [BORDER, "plugins/"],
    "tests/base/": ["base/", "tests/base/", "tests/support/"],
    "tests/engine/": ["base/", "engine/", "tests/engine/", "tests/support/"],
    "tests/gui/": ["base/", "engine/", "gui/", "tests/gui/", "tests/support/", "tests/renderer_d3d9/support/"],
    "tests/game/": ["base/", "engine/", "gui/", "game/", "tests/game/", "tests/support/"],
    "tests/renderer_d3d9/": ["base/", "renderer_d3d9/", "engine/assets/KAsset.h", "engine/assets/KAssetLoader.h",
                             "tests/renderer_d3d9/", "tests/support/"],
    "tests/plugins/": [BORDER, "base/", "plugins/", "tests/support/"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def rule_for(path):
    matches = [folder for folder in ALLOWED if path.startswith(folder)]
    return ALLOWED[max(matches, key=len)] if matches else None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    wrong = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or "build" in file.relative_to(root).parts[:1]:
            continue
        path = file.relative_to(root).as_posix()
        allowed = rule_for(path)
        if allowed is None:
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = match.group(1)
            if not any(target.startswith(prefix) for prefix in allowed):
                wrong.append(f"{path}:{number}: includes {target}, against the module borders")
    for line in wrong:
        print(line)
    print(f"check-includes: {len(wrong)} include(s) against the module borders")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
