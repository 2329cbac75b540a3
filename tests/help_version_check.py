#!/usr/bin/env python3
"""Checks a program's --help, -h and --version, and that a bad option is still refused.

Usage: help_version_check.py VERSION NAME PROGRAM
--help and -h: exit 0, a usage text on standard output naming every option of NAME in OPTIONS
below, nothing on standard error. --version: exit 0, "NAME VERSION" alone on standard output.
An unknown option: exit 2, nothing on standard output, "NAME: " and the usage line on standard
error. Exit 1 with one line per fault when any is found.
"""
import re
import subprocess
import sys

# What each program's usage text must list.
OPTIONS = {
    "wordgarden-sim": ["SCRIPT", "--data", "--start", "--seed", "--frames", "--android",
                       "--help", "--version"],
    "wordgarden-shot": ["SCRIPT", "--data", "--start", "--seed", "--frames", "--android",
                        "--out", "--width", "--height", "--help", "--version"],
    "wordgarden-screengen": ["--assets", "--out", "--allow-missing-pictures", "--help",
                             "--version"],
    "wordgarden-datapack": ["--assets", "--out", "--help", "--version"],
    "wordgarden-pack": ["ASSETS", "OUT", "--help", "--version"],
    "wordgarden-monkey": ["--seed", "--frames", "--data", "--trace", "--help", "--version"],
}


def run(program, *args):
    return subprocess.run([program, *args], capture_output=True, text=True, timeout=120,
                          stdin=subprocess.DEVNULL)


def faults_of(version, name, program):
    faults = []
    for flag in ("--help", "-h"):
        r = run(program, flag)
        if r.returncode != 0 or r.stderr:
            faults.append(f"{flag}: exit {r.returncode}, standard error {r.stderr!r}")
        if not r.stdout.startswith(f"usage: {name} "):
            faults.append(f"{flag}: standard output does not begin 'usage: {name} ': "
                          f"{r.stdout[:80]!r}")
        listed = r.stdout.split("\n", 1)[-1]  # below the usage line
        for option in OPTIONS[name]:
            if not re.search(r"(^|[\s,])" + re.escape(option) + r"(\s|$)", listed, re.M):
                faults.append(f"{flag}: the option list lacks {option}")
    r = run(program, "--version")
    if r.returncode != 0 or r.stderr or r.stdout != f"{name} {version}\n":
        faults.append(f"--version: exit {r.returncode}, standard output {r.stdout!r}, "
                      f"standard error {r.stderr!r}; wanted '{name} {version}'")
    r = run(program, "--no-such-option")
    if (r.returncode != 2 or r.stdout or not r.stderr.startswith(f"{name}: ")
            or f"usage: {name} " not in r.stderr):
        faults.append(f"--no-such-option: exit {r.returncode}, standard output {r.stdout!r}, "
                      f"standard error {r.stderr!r}")
    return faults


def main(argv):
    if len(argv) != 4 or argv[2] not in OPTIONS:
        print("usage: help_version_check.py VERSION NAME PROGRAM  (NAME: "
              + ", ".join(OPTIONS) + ")", file=sys.stderr)
        return 2
    faults = faults_of(*argv[1:])
    for f in faults:
        print(f"{argv[2]} {f}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
