#!/usr/bin/env python3
"""Refuses an include of a header that belongs to a layer above the including file's own.

The layers, lowest first: runtime; content (reading and checking data); kinds (the components
of each subsystem); front ends (platform/*); programs (src/app, tools, bench, fuzz, tests).
Usage: layer_check.py SOURCE_DIR  (exit 1 and one line per upward include when any is found)
"""
import pathlib
import re
import sys

# Folder prefix (relative to the source root) -> layer. The longest matching prefix counts.
LAYERS = {
    "src/runtime/": 0,
    "src/content/": 1,
    "src/screens/": 2,
    "src/widgets/": 2,
    "src/learn/": 2,
    "src/quiz/": 2,
    "src/ads/": 2,
    "src/platform/": 3,
    "src/platform/web/": 3,  # the browser's front end, beside sdl, headless and standin
    "src/app/": 4,
    "tools/": 4,
    "bench/": 4,
    "fuzz/": 4,
    "tests/": 4,
}
NAMES = ["runtime", "content", "kinds", "front ends", "programs"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    best = None
    for prefix, layer in LAYERS.items():
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, layer)
    return None if best is None else best[1]


def main(argv):
    if len(argv) != 2:
        print("usage: layer_check.py SOURCE_DIR", file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    faults = []
    checked = 0
    tops = sorted({prefix.split("/")[0] for prefix in LAYERS})
    for file in sorted(f for top in tops for f in (root / top).glob("**/*")):
        if file.suffix not in (".cpp", ".hpp", ".h", ".cc") or not file.is_file():
            continue
        rel = file.relative_to(root).as_posix()
        own = layer_of(rel)
        if own is None:
            continue
        checked += 1
        for number, text in enumerate(file.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(text)
            if not m:
                continue
            # Project headers are included relative to src/; others (a file's neighbours in
            # tools/ or tests/) stay in their own layer.
            target = layer_of("src/" + m.group(1))
            if target is not None and target > own:
                faults.append(f"{rel}:{number}: includes {m.group(1)} ({NAMES[target]}) "
                              f"from {NAMES[own]}")
    for f in faults:
        print(f)
    if checked == 0:
        print(f"layer_check: no source files under {root}", file=sys.stderr)
        return 2
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
