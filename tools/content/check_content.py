#!/usr/bin/env python3
"""Checks the content tables: assets/content/card_sounds.json, assets/content/learn/*.json and
the quiz tracks' word lists, assets/content/quiz/*.json.

Prints one line per problem, naming the file and the entry, and exits 1 if there is any.
Usage: check_content.py [content_dir]   (default: assets/content next to this repository's tools/)
"""

import json
import os
import re
import sys

# Category short name -> (close target, category target scale, groups with their screen counts).
CATEGORIES = {
    "three": ("learn", 1, [("three", 53)]),
    "four": ("learn", 1, [("four", 60)]),
    "five": ("learn", 1, [("five", 92)]),
    "six": ("learn", 0.8, [("six", 76)]),
    "animals": ("animals", 1, [("birds", 14), ("domestic", 16), ("farm", 9), ("insects", 12),
                               ("water", 10), ("wild", 23)]),
    "fruits": ("learn", 1, [("fruits", 22)]),
    "vegetables": ("learn", 1, [("vegetables", 30)]),
    "vehicles": ("learn", 1, [("vehicles", 33)]),
    "food": ("learn", 1, [("food", 26)]),
    "classroom": ("learn", 1, [("classroom", 18)]),
    "house": ("learn", 1, [("house", 34)]),
    "body": ("learn", 1, [("body", 27)]),
    "hospital": ("learn", 1, [("hospital", 11)]),
}

# Numbered runs: category -> (screen name prefix, letters per word).
NUMBERED = {
    "three": ("rmthreewords", 3),
    "four": ("rmfourwords", 4),
    "five": ("rmfivewords", 5),
    "six": ("rmsixwords", 6),
}

# First screen of each run or group, the one its menu entry opens.
ENTRY = {
    "three": "rmthreewords1", "four": "rmfourwords1", "five": "rmfivewords1", "six": "rmsixwords1",
    "birds": "rm_birds_toucan", "domestic": "rm_domestic_tortoise", "farm": "rm_farm_buffalo",
    "insects": "rm_insects_butterfly", "water": "rm_water_crab", "wild": "rm_wild_bison",
    "fruits": "rm_avocado", "vegetables": "rm_carrot", "vehicles": "rm_airplane",
    "food": "rm_biscuits", "classroom": "rm_bag", "house": "rm_bath_tub", "body": "rm_nose",
    "hospital": "rm_cotton",
}

# Screens that other parts of the app name, by their group.
FIXED = {
    "rm_garbage_truck": "vehicles", "rm_front_loader": "vehicles",
    "rm_bullock_cart": "vehicles", "rm_road_roller": "vehicles",
    "rm_first_aid_kit": "hospital", "rm_stethoscope": "hospital", "rm_thermometer": "hospital",
    "rm_dragon_fruit": "fruits", "rm_ladiesfinger": "vegetables",
    "rm_wild_hippopotamus": "wild", "rm_chair": "house", "rm_cls_chair": "classroom",
}

# Rows with their own target scale; no other row may carry one.
ROW_SCALE = {
    "rm_garbage_truck": 0.8,
    "rm_front_loader": 0.9, "rm_bullock_cart": 0.9, "rm_road_roller": 0.9,
    "rm_first_aid_kit": 0.9, "rm_stethoscope": 0.9, "rm_thermometer": 0.9,
    "rm_dragon_fruit": 0.9, "rm_ladiesfinger": 0.9, "rm_wild_hippopotamus": 0.9,
}

# Screen names that write their word differently: screen -> word.
SPECIAL_NAMES = {"rm_ladiesfinger": "ladies_finger"}

# Longest word (letters plus gaps) that fits one row of tiles at a target scale.
FIT = {1: 10, 0.9: 13, 0.8: 14}

TOTAL_SCREENS = 566
DISTINCT_WORDS = 405
SHARED_ANIMALS = 5  # animals standing in both the domestic and the farm group
SHARED_CLASSROOM_HOUSE = 2

# Words that must never appear in a lesson for small children.
UNSUITABLE = {
    "gun", "knife", "bomb", "skull", "devil", "beer", "wine", "cigarette", "sword", "dagger",
    "axe", "coffin", "ghost", "blood", "kill", "dead", "pistol", "rifle", "whisky", "drug",
}

# The quiz tracks: a child of three to six finishes a screen of either. Easy words show their
# letters' outlines and have no extra pieces; hard words have two or three extra look-alike
# pieces and no more than 8 letters (8 slots and 10 pieces at most).
QUIZ_SCREENS = 338
QUIZ_TRACKS = {
    "easy": {"max_letters": 8, "extra": (0, 0), "slot_outlines": True},
    "hard": {"max_letters": 8, "extra": (2, 3), "slot_outlines": False},
}

WORD_RE = re.compile(r"[a-z]+(_[a-z]+)*")
ROW_KEYS = {"screen", "word", "sound"}


class Report:
    def __init__(self):
        self.problems = []

    def add(self, where, entry, message):
        self.problems.append(f"{where}: {entry}: {message}" if entry else f"{where}: {message}")


def load(path, rel, report):
    def no_duplicate_keys(pairs):
        seen = {}
        for key, value in pairs:
            if key in seen:
                report.add(rel, key, "key appears twice")
            seen[key] = value
        return seen

    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=no_duplicate_keys)
    except FileNotFoundError:
        report.add(rel, None, "file is missing")
    except (json.JSONDecodeError, UnicodeDecodeError) as e:
        report.add(rel, None, f"not valid JSON: {e}")
    return None


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def check_row(rel, category, group, index, row, report):
    """Checks one row on its own; returns (screen, word, sound, scale) or None."""
    entry = f"{group} row {index + 1}"
    if not isinstance(row, dict):
        report.add(rel, entry, "row is not an object")
        return None
    screen, word, sound = row.get("screen"), row.get("word"), row.get("sound")
    if isinstance(screen, str):
        entry = screen
    extra = set(row) - ROW_KEYS - {"target_scale"}
    if extra:
        report.add(rel, entry, f"unknown keys {sorted(extra)}")
    for key, value in (("screen", screen), ("word", word), ("sound", sound)):
        if not isinstance(value, str) or not value:
            report.add(rel, entry, f'"{key}" must be a non-empty string')
            return None

    if not WORD_RE.fullmatch(word):
        report.add(rel, entry, f'word "{word}" must be lower-case a-z parts joined by "_"')
    if word in UNSUITABLE or any(part in UNSUITABLE for part in word.split("_")):
        report.add(rel, entry, f'word "{word}" is not suitable for small children')
    if sound != "snd_" + word:
        report.add(rel, entry, f'sound "{sound}" must be "snd_{word}"')

    scale = None
    if "target_scale" in row:
        scale = row["target_scale"]
        if screen not in ROW_SCALE:
            report.add(rel, entry, "only the long-word screens may carry their own target_scale")
        elif not is_number(scale) or scale != ROW_SCALE[screen]:
            report.add(rel, entry, f"target_scale must be {ROW_SCALE[screen]}, not {scale}")
    elif screen in ROW_SCALE:
        report.add(rel, entry, f"needs its own target_scale {ROW_SCALE[screen]}")

    if category in NUMBERED:
        prefix, letters = NUMBERED[category]
        if screen != f"{prefix}{index + 1}":
            report.add(rel, entry, f"screen {index + 1} of the run must be named {prefix}{index + 1}")
        if not re.fullmatch(r"[a-z]+", word) or len(word) != letters:
            report.add(rel, entry, f'word "{word}" must be one part of exactly {letters} letters')
    return screen, word, sound, scale


def expected_name(category, group, word, house_words):
    if category == "animals":
        return f"rm_{group}_{word}"
    if category == "classroom" and word in house_words:
        return f"rm_cls_{word}"
    return f"rm_{word}"


def check_category(content_dir, category, report, house_words):
    """Checks one category file; returns its rows as (file, group, screen, word, sound)."""
    rel = os.path.join("learn", category + ".json")
    data = load(os.path.join(content_dir, rel), rel, report)
    if data is None:
        return []
    if not isinstance(data, dict):
        report.add(rel, None, "top level must be an object")
        return []
    close, scale, groups = CATEGORIES[category]
    extra = set(data) - {"category", "close", "target_scale", "groups"}
    if extra:
        report.add(rel, None, f"unknown keys {sorted(extra)}")
    if data.get("category") != category:
        report.add(rel, "category", f'must be "{category}", not {data.get("category")!r}')
    if data.get("close") != close:
        report.add(rel, "close", f'must be "{close}", not {data.get("close")!r}')
    cat_scale = data.get("target_scale")
    if not is_number(cat_scale) or cat_scale != scale:
        report.add(rel, "target_scale", f"must be {scale}, not {cat_scale!r}")
        cat_scale = scale

    found = data.get("groups")
    if not isinstance(found, list):
        report.add(rel, "groups", "must be a list")
        return []
    names = [g.get("group") if isinstance(g, dict) else None for g in found]
    if names != [g for g, _ in groups]:
        report.add(rel, "groups", f"must be {[g for g, _ in groups]} in this order, not {names}")

    rows = []
    count_by_group = dict(groups)
    for g in found:
        if not isinstance(g, dict) or not isinstance(g.get("screens"), list):
            report.add(rel, "groups", 'each group must be an object with a "screens" list')
            continue
        group = g.get("group")
        if set(g) - {"group", "screens"}:
            report.add(rel, group, f"unknown keys {sorted(set(g) - {'group', 'screens'})}")
        screens = g["screens"]
        if group in count_by_group and len(screens) != count_by_group[group]:
            report.add(rel, group, f"has {len(screens)} screens, must have {count_by_group[group]}")
        words_seen = set()
        for i, raw in enumerate(screens):
            checked = check_row(rel, category, group, i, raw, report)
            if checked is None:
                continue
            screen, word, sound, row_scale = checked
            if word in words_seen:
                report.add(rel, screen, f'word "{word}" stands twice in group {group}')
            words_seen.add(word)
            if category not in NUMBERED:
                want = expected_name(category, group, word, house_words)
                special = SPECIAL_NAMES.get(screen)
                if special is not None:
                    if word != special:
                        report.add(rel, screen, f'must hold the word "{special}", not "{word}"')
                elif screen != want:
                    report.add(rel, screen, f'screen for "{word}" must be named {want}')
            limit_scale = row_scale if row_scale is not None else cat_scale
            limit = FIT.get(limit_scale)
            if limit is not None and len(word) > limit:
                report.add(rel, screen, f'word "{word}" has {len(word)} letters and gaps, '
                           f"more than the {limit} that fit at target scale {limit_scale}")
            if i == 0 and group in ENTRY and screen != ENTRY[group]:
                report.add(rel, screen, f"first screen of {group} must be {ENTRY[group]}")
            rows.append((rel, group, screen, word, sound))
        if group in ENTRY and not screens:
            report.add(rel, group, f"first screen must be {ENTRY[group]}")
    return rows


def house_words_of(content_dir):
    """Words of the house category, read leniently: used only to name classroom screens."""
    try:
        with open(os.path.join(content_dir, "learn", "house.json"), encoding="utf-8") as f:
            data = json.load(f)
        return {r["word"] for g in data["groups"] for r in g["screens"]}
    except (OSError, ValueError, KeyError, TypeError):
        return set()


def check_all(content_dir):
    report = Report()
    house_words = house_words_of(content_dir)
    rows = []
    for category in CATEGORIES:
        rows += check_category(content_dir, category, report, house_words)
    known = set(CATEGORIES)
    learn_dir = os.path.join(content_dir, "learn")
    if os.path.isdir(learn_dir):
        for name in sorted(os.listdir(learn_dir)):
            if name.endswith(".json") and name[:-5] not in known:
                report.add(os.path.join("learn", name), None, "not a learn category")

    # Over all tables.
    if len(rows) != TOTAL_SCREENS:
        report.add("learn", None, f"{len(rows)} screens in all, must be {TOTAL_SCREENS}")
    by_screen = {}
    for rel, group, screen, word, sound in rows:
        if screen in by_screen:
            report.add(rel, screen, f"screen also stands in {by_screen[screen][0]}")
        else:
            by_screen[screen] = (rel, group)
    for screen, group in FIXED.items():
        if screen not in by_screen:
            report.add("learn", screen, f"required screen is missing (group {group})")
        elif by_screen[screen][1] != group:
            report.add(by_screen[screen][0], screen, f"must stand in group {group}")

    group_words = {}
    for _, group, _, word, _ in rows:
        group_words.setdefault(group, set()).add(word)
    shared = group_words.get("domestic", set()) & group_words.get("farm", set())
    if len(shared) != SHARED_ANIMALS:
        report.add("learn/animals.json", None, f"{len(shared)} animals stand in both domestic "
                   f"and farm ({sorted(shared)}), must be {SHARED_ANIMALS}")
    shared = group_words.get("classroom", set()) & group_words.get("house", set())
    if len(shared) != SHARED_CLASSROOM_HOUSE:
        report.add("learn/classroom.json", None, f"{len(shared)} words stand in both classroom "
                   f"and house ({sorted(shared)}), must be {SHARED_CLASSROOM_HOUSE}")

    words = {word for _, _, _, word, _ in rows}
    if len(words) != DISTINCT_WORDS:
        report.add("learn", None, f"{len(words)} distinct words, must be {DISTINCT_WORDS}")

    check_card_sounds(content_dir, rows, words, report)
    for track in QUIZ_TRACKS:
        check_quiz_track(content_dir, track, words, report)
    return report.problems


def check_card_sounds(content_dir, rows, words, report):
    rel = "card_sounds.json"
    cards = load(os.path.join(content_dir, rel), rel, report)
    if cards is None:
        return
    if not isinstance(cards, dict):
        report.add(rel, None, "top level must be an object of word -> sound")
        return
    if list(cards) != sorted(cards):
        report.add(rel, None, "entries must be sorted by word")
    if len(cards) != DISTINCT_WORDS:
        report.add(rel, None, f"{len(cards)} entries, must be {DISTINCT_WORDS}")
    seen_sounds = {}
    for word, sound in cards.items():
        if not WORD_RE.fullmatch(word):
            report.add(rel, word, 'word must be lower-case a-z parts joined by "_"')
        if sound != "snd_" + word:
            report.add(rel, word, f'sound {sound!r} must be "snd_{word}"')
        if sound in seen_sounds:
            report.add(rel, word, f"sound {sound!r} also belongs to {seen_sounds[sound]}")
        seen_sounds[sound] = word
        if word not in words:
            report.add(rel, word, "no learn screen shows this word")
    for word in sorted(words - set(cards)):
        report.add(rel, word, "word of a learn screen has no card sound")
    for rel_row, _, screen, word, sound in rows:
        if word in cards and cards[word] != sound:
            report.add(rel_row, screen, f"speaker sound {sound!r} differs from the card sound "
                       f"{cards[word]!r} of its word")


def check_quiz_track(content_dir, track, learn_words, report):
    """The track rules of QUIZ_TRACKS; the app's loader checks the letters and slot copies."""
    rel = os.path.join("quiz", track + ".json")
    data = load(os.path.join(content_dir, rel), rel, report)
    if data is None:
        return
    rules = QUIZ_TRACKS[track]
    if not isinstance(data, dict) or not isinstance(data.get("screens"), list):
        report.add(rel, None, 'top level must be an object with a "screens" list')
        return
    if data.get("slot_outlines") is not rules["slot_outlines"]:
        report.add(rel, "slot_outlines", f"must be {str(rules['slot_outlines']).lower()}")
    screens = data["screens"]
    if len(screens) != QUIZ_SCREENS:
        report.add(rel, None, f"{len(screens)} screens, must be {QUIZ_SCREENS}")
    low, high = rules["extra"]
    for i, entry in enumerate(screens):
        where = f"screen {i + 1} (rmquiz{track}{i + 1})"
        if not isinstance(entry, dict) or not isinstance(entry.get("word"), str):
            report.add(rel, where, 'must be an object with a "word"')
            continue
        word, extra = entry["word"], entry.get("extra", "")
        if word not in learn_words or "_" in word:
            report.add(rel, where, f'"{word}" is not a one-part word of a learn screen')
        if len(word) > rules["max_letters"]:
            report.add(rel, where, f'"{word}" has {len(word)} letters, more than the '
                       f"{rules['max_letters']} of the {track} track")
        if not isinstance(extra, str) or not low <= len(extra) <= high:
            report.add(rel, where, f'"{word}" needs {low} to {high} extra pieces, not {extra!r}')


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "assets", "content")
    content_dir = argv[1] if len(argv) > 1 else default
    problems = check_all(os.path.normpath(content_dir))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) in {os.path.normpath(content_dir)}")
        return 1
    print("content ok: 13 categories, 566 screens, 405 words, 2 quiz tracks of 338 screens")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
