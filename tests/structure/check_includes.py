#!/usr/bin/env python3
"""Checks that every folder includes only the folders it may depend on.

Each source folder's quoted includes ("engine/Node.h") are compared with the
table below; an include outside its folder's row fails the check, naming the
file, the line and the include. Includes without a folder ("MachineMath.h")
are the folder's own; includes that climb out with ".." always fail.

Usage: check_includes.py ROOT   (the repository, or a tree shaped like it)
"""
import os
import re
import sys

LOWER = ["platform", "store", "rules", "engine"]

# Folder (or one file) -> the folders or files its includes may name. A folder
# not listed here is not checked; the longest matching entry applies. Every
# row names only folders below its own, so the graph points one way:
#   app/TVRStartUp.cpp -> screens/ -> play/TVRPlayLayer.h
#                      -> play/ -> screens/dialogs/ -> app/ -> platform/, store/, rules/, engine/
ALLOWED = {
    "src/engine": ["engine"],
    "src/rules": ["rules", "engine"],
    # The store reads the build's application id (the archive's password) and
    # version from the one file that holds the build settings.
    "src/store": ["store", "rules", "engine", "platform/TVRBuildSettings.h"],
    "src/platform": ["platform", "engine"],
    # The application object, the shared screen kit, the cues and the scene
    # table: no screen, so every screen may build on them.
    "src/app": ["app"] + LOWER,
    # The start-up hook names every screen once, filling the scene table.
    "src/app/TVRStartUp.cpp": ["app", "play", "screens"] + LOWER,
    # The dialogs report to listeners; they know no screen.
    "src/screens/dialogs": ["screens/dialogs", "app"] + LOWER,
    # The machine screen opens the out-of-coins, congratulation and settings
    # dialogs; it reaches the selection screen through the scene table.
    "src/play": ["play", "screens/dialogs", "app"] + LOWER,
    # The menu screens: the home screen's reels are the machine screen's reel.
    "src/screens": ["screens", "play/TVRPlayLayer.h", "app"] + LOWER,
    # What the renderers share, and the phone's GLES renderer: the engine only.
    "render": ["render", "engine"],
    # The desktop: the presenter (SDL) and the script harness know the engine;
    # the host drives them; the game comes in through desktop/game alone.
    "desktop/presenter": ["desktop/presenter", "render", "engine"],
    "desktop/script": ["desktop/script", "engine"],
    "desktop/host": ["desktop/host", "desktop/presenter", "desktop/script", "engine", "rules/DesignSize.h"],
    "desktop/platform": ["desktop/platform", "platform", "engine"],
    "desktop/game": ["desktop/game", "desktop/host", "desktop/platform", "desktop/script", "render", "app", "play",
                     "screens"] + LOWER,
    "desktop": ["desktop", "engine"],
    # The phone library hosts the game, as desktop/game does on the desktop.
    "jni": ["render", "app", "play", "screens"] + LOWER,
    # The browser host hosts the game the same way; its engine-side file (the
    # HTTP client over the browser's fetch) knows only the engine.
    "web": ["render", "app", "play", "screens"] + LOWER,
    "web/engine": ["engine"],
    "tools/baker": ["rules", "engine"],
    "tools/machinemath": ["rules", "engine"],
    # The simulator plays the rules alone, never a screen.
    "tools/sim": ["rules", "engine"],
    # Benchmarks and fuzz targets sit on top: they may reach anything they
    # measure, but nothing includes them.
    "bench": ["bench", "desktop", "render", "egl", "app", "play", "screens"] + LOWER,
    "fuzz": ["fuzz", "desktop/script", "desktop/platform", "app", "play", "store", "platform", "rules", "engine"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".cpp", ".h", ".hpp", ".cc")


def rule_for(rel_path):
    best = None
    for entry in ALLOWED:
        if rel_path == entry or rel_path.startswith(entry + "/"):
            if best is None or len(entry) > len(best):
                best = entry
    return best


def allowed(include, prefixes):
    return any(include == p or include.startswith(p + "/") for p in prefixes)


def check(root):
    problems = []
    for top in ("src", "render", "desktop", "jni", "tools", "bench", "fuzz"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = rel_dir + "/" + name
                folder = rule_for(rel)
                if folder is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        inc = m.group(1)
                        if ".." in inc.split("/"):
                            problems.append('%s:%d: includes "%s": climbs out of its folder' % (rel, number, inc))
                        elif "/" in inc and not allowed(inc, ALLOWED[folder]):
                            problems.append('%s:%d: includes "%s": %s/ may include only %s' %
                                            (rel, number, inc, folder, ", ".join(ALLOWED[folder])))
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    if problems:
        print("include check: %d include(s) against the allowed directions" % len(problems))
        return 1
    print("include check: every include goes an allowed way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
