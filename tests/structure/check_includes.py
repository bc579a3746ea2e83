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

GAME = ["app", "play", "screens", "platform", "store", "rules", "engine"]

# Folder -> the folders its includes may name. A folder not listed here is
# not checked; the longest matching folder applies.
ALLOWED = {
    "src/engine": ["engine"],
    "src/rules": ["rules", "engine"],
    "src/store": ["store", "rules", "engine"],
    "src/platform": ["platform", "engine"],
    # The application object, the machine screen and the menu screens are one
    # library: they refer to each other by design.
    "src/app": GAME,
    "src/play": GAME,
    "src/screens": GAME,
    # The desktop's presenter, script harness and host know only the engine
    # (and the design size); the game comes in through desktop/game alone.
    # What the renderers share, and the phone's GLES renderer: the engine only.
    "render": ["render", "engine"],
    "desktop/presenter": ["desktop/presenter", "desktop/script", "desktop/host", "render", "engine"],
    "desktop/script": ["desktop/script", "desktop/host", "engine"],
    "desktop/host": ["desktop/host", "desktop/presenter", "desktop/script", "engine", "rules/DesignSize.h"],
    "desktop/platform": ["desktop/platform", "platform", "engine"],
    "desktop/game": ["desktop", "render"] + GAME,
    "desktop": ["desktop", "engine"],
    # The phone library hosts the game, as desktop/game does on the desktop.
    "jni": ["render"] + GAME,
    # The browser host hosts the game the same way; its engine-side file (the
    # HTTP client over the browser's fetch) knows only the engine.
    "web": ["render"] + GAME,
    "web/engine": ["engine"],
    "tools/baker": ["rules", "engine"],
    "tools/machinemath": ["rules", "engine"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".cpp", ".h", ".hpp", ".cc")


def rule_for(rel_dir):
    best = None
    for folder in ALLOWED:
        if rel_dir == folder or rel_dir.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def allowed(include, prefixes):
    return any(include == p or include.startswith(p + "/") for p in prefixes)


def check(root):
    problems = []
    for top in ("src", "render", "desktop", "jni", "tools"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
            folder = rule_for(rel_dir)
            if folder is None:
                continue
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = rel_dir + "/" + name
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
