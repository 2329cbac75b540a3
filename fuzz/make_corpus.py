#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora from the project's real files: a few screens cut out of
assets/screens.json (with the pictures and kinds they need), assets/settings.json, the script
lines of tests/scenarios/, and advert notification maps. Run from anywhere; it rewrites its own
files in fuzz/corpus/ and leaves the others (inputs kept from findings) alone."""
import json
import pathlib
import shutil

root = pathlib.Path(__file__).resolve().parent.parent
corpus = root / "fuzz" / "corpus"

# Screens to cut out, by file: the intro, menus, learn screens at the three target scales, an
# animal screen, both quiz tracks.
CUTS = {
    "intro_and_main_menu": ["rm_intro", "rm_main_menu"],
    "learn_menu": ["rm_learn_menu"],
    "animals": ["rm_animals_menu", "rm_wild_bison"],
    "three_letters": ["rmthreewords1"],
    "six_letters": ["rmsixwords12"],
    "garbage_truck": ["rm_garbage_truck", "rm_dragon_fruit"],
    "quiz_easy": ["rmquizeasy7"],
    "quiz_hard": ["rm_quiz_menu", "rmquizhard338"],
}

NOTIFICATIONS = [
    {"type": t}
    for t in ["initialised", "banner_loaded", "banner_load_failed", "interstitial_loaded",
              "interstitial_load_failed", "interstitial_shown", "interstitial_show_failed",
              "interstitial_dismissed", "Initialised", "reward_earned", ""]
] + [
    {}, {"code": 3, "message": "no fill"}, {"type": 7}, {"type": None}, {"type": ["initialised"]},
    {"type": "interstitial_dismissed", "reason": "closed", "extra": {"n": [1, 2.5]}},
    {"type": "banner_load_failed", "reason": "test mode: banners are set to fail"},
    [], "initialised", None,
]


def cut(data, names):
    screens = [s for s in data["screens"] if s["name"] in names]
    kinds = {}
    for s in screens:
        for c in s["components"]:
            kinds[c[0]] = data["kinds"][c[0]]
            parts = c[0].split(":")
            if parts[0] == "quiz_slot":  # made at run time: filled letters and the advance
                for extra in ("filled_letter:" + parts[2], "quiz_advance:" + parts[1]):
                    kinds[extra] = data["kinds"][extra]
    pictures = {p: data["pictures"][p] for p in sorted(set(kinds.values()) - {None})}
    return {"design": data["design"], "pictures": pictures, "kinds": kinds, "screens": screens}


def script_lines(path):
    # The scenario files put expected trace lines ("> ...", "!> ...") beside the script.
    lines = [l for l in path.read_text().splitlines() if not l.lstrip().startswith((">", "!>"))]
    return "\n".join(lines) + "\n"


def main():
    for d in ("screen_data", "settings", "script", "notification"):
        (corpus / d).mkdir(parents=True, exist_ok=True)

    data = json.loads((root / "assets" / "screens.json").read_text())
    for name, screens in CUTS.items():
        text = json.dumps(cut(data, screens), indent=1, sort_keys=True)
        (corpus / "screen_data" / (name + ".json")).write_text(text + "\n")

    shutil.copy(root / "assets" / "settings.json", corpus / "settings" / "settings.json")

    for path in sorted((root / "tests" / "scenarios").glob("*.txt")):
        (corpus / "script" / path.name).write_text(script_lines(path))

    for i, m in enumerate(NOTIFICATIONS):
        (corpus / "notification" / ("map%02d.json" % i)).write_text(json.dumps(m) + "\n")


if __name__ == "__main__":
    main()
