#!/usr/bin/env python3
"""Checks that a program that plays a scenario script refuses one it cannot read.

Usage: script_refusal_check.py NAME PROGRAM ASSETS [EXTRA_ARGUMENTS...]
Each script in CASES below: exit 2, nothing on standard output, and on standard error one line
"NAME: " with the words wanted (the system's reason), before any frame is run. Exit 1 with one
line per fault when any is found.
"""
import subprocess
import sys

# The script given, and the words its refusal must hold.
CASES = [
    ("/", "cannot read script '/': Is a directory"),
    ("/nonexistent/script.txt", "cannot read script '/nonexistent/script.txt': No such file"),
    ("/dev/zero", "the script holds more than 16 MiB"),
]


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    name, program, assets, extra = argv[1], argv[2], argv[3], argv[4:]
    faults = []
    for script, words in CASES:
        r = subprocess.run([program, "--data", assets, "--frames", "1", *extra, script],
                           capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL)
        lines = r.stderr.splitlines()
        if (r.returncode != 2 or r.stdout or len(lines) != 1
                or not lines[0].startswith(f"{name}: ") or words not in lines[0]):
            faults.append(f"{script}: exit {r.returncode}, standard output {r.stdout[:80]!r}, "
                          f"standard error {r.stderr[:200]!r}; wanted exit 2 and '{words}'")
    for f in faults:
        print(f"{name} {f}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
