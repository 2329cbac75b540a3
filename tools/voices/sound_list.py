#!/usr/bin/env python3
"""Lists every clip Word Garden needs, with the text flite should speak for it.

Reads the content tables (card_sounds.json and the learn screen tables) and the
respellings, validates them, and prints one tab-separated line per clip:

    <sound name> <TAB> <kind> <TAB> <text> <TAB> <stretch> <TAB> <word>

kind is "letter", "word" or "click"; stretch is flite's duration_stretch for this clip,
or "-" for the voice's default; word is the word itself (parts separated by spaces),
the letter, or "-" for the click. Letters come first, then the click, then the
word sounds sorted by name, so the output is stable from run to run.

Usage: sound_list.py [--content DIR] [--respell FILE] [--words FILE]
  --words FILE  take the words from FILE (one word per line, "_" between the parts
                of a compound) instead of the content tables; used for trials.
"""

import argparse
import json
import pathlib
import re
import string
import sys

SOUND_NAME = re.compile(r"^snd_[A-Za-z0-9_]+$")
WORD = re.compile(r"^[A-Za-z]+(_[A-Za-z]+)*$")
LETTER_PREFIX = "snd_alphabet_"
CLICK = "snd_button"


class ContentError(Exception):
    pass


def fail(path, entry, message):
    raise ContentError(f"{path}: {entry}: {message}")


def spoken(word):
    return word.replace("_", " ")


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except json.JSONDecodeError as e:
        raise ContentError(f"{path}: not valid JSON: {e}") from e


def check_sound(path, entry, sound):
    if not isinstance(sound, str) or not SOUND_NAME.match(sound):
        fail(path, entry, f"sound name {sound!r} is not snd_ followed by letters, digits or _")
    if sound == CLICK or sound.startswith(LETTER_PREFIX):
        fail(path, entry, f"sound name {sound!r} is reserved for the click or a letter")


def learn_rows(path, data):
    """Yields (entry label, row) for the screen rows of one learn table (docs/content.md):
    {"groups": [{"group": ..., "screens": [{"screen", "word", "sound"}, ...]}, ...]}."""
    if not isinstance(data, dict) or not isinstance(data.get("groups"), list):
        fail(path, "top level", 'expected an object with a list "groups"')
    for g, group in enumerate(data["groups"]):
        if not isinstance(group, dict) or not isinstance(group.get("screens"), list):
            fail(path, f"group {g}", 'expected an object with a list "screens"')
        for i, row in enumerate(group["screens"]):
            if not isinstance(row, dict):
                fail(path, f"group {g} row {i}", "expected an object")
            yield f"screen {row.get('screen', f'{i} of group {g}')!r}", row


def content_words(content_dir):
    """Returns {sound name: word} from the content tables."""
    words = {}
    cards = content_dir / "card_sounds.json"
    if not cards.is_file():
        raise ContentError(f"{cards}: missing")
    data = load_json(cards)
    if not isinstance(data, dict):
        fail(cards, "top level", "expected an object word -> sound name")
    for word, sound in data.items():
        entry = f"word {word!r}"
        if not WORD.match(word):
            fail(cards, entry, "a word is letters with _ between the parts of a compound")
        check_sound(cards, entry, sound)
        if sound in words:
            fail(cards, entry, f"sound {sound} already belongs to word {words[sound]!r}")
        words[sound] = word

    learn_dir = content_dir / "learn"
    tables = sorted(learn_dir.glob("*.json"))
    if not tables:
        raise ContentError(f"{learn_dir}: no learn tables (*.json)")
    for path in tables:
        for entry, row in learn_rows(path, load_json(path)):
            if "sound" not in row:
                fail(path, entry, 'no "sound"')
            sound = row["sound"]
            check_sound(path, entry, sound)
            if sound in words:
                continue
            word = row.get("word")
            if not isinstance(word, str) or not WORD.match(word):
                word = sound[len("snd_"):]
            words[sound] = word
    return words


def trial_words(path):
    words = {}
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        word = line.split("#", 1)[0].strip()
        if not word:
            continue
        if not WORD.match(word):
            fail(path, f"line {n}", f"{word!r} is not letters with _ between parts")
        words["snd_" + word] = word
    return words


def respellings(path, words):
    """Reads "sound name <TAB> text [<TAB> stretch]" lines, text "-" keeping the word;
    returns {sound name: (text or None, stretch or "-")}."""
    result = {}
    if not path.is_file():
        return result
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        parts = [p.strip() for p in line.split("\t")]
        if len(parts) not in (2, 3) or not parts[1]:
            fail(path, f"line {n}", "expected: sound name, text (or -), and optionally a "
                 "duration stretch, separated by tabs")
        sound, text = parts[0], parts[1]
        stretch = parts[2] if len(parts) == 3 else "-"
        if not SOUND_NAME.match(sound):
            fail(path, f"line {n}", f"{sound!r} is not a sound name")
        if text != "-" and not re.fullmatch(r"[A-Za-z' .,-]+", text):
            fail(path, f"line {n}", f"text {text!r} may hold only letters, spaces and ' . , -")
        if stretch != "-" and not (re.fullmatch(r"\d+(\.\d+)?", stretch)
                                   and 0.5 <= float(stretch) <= 2):
            fail(path, f"line {n}", f"stretch {stretch!r} is not a number from 0.5 to 2")
        if text == "-" and stretch == "-":
            fail(path, f"line {n}", "changes neither the text nor the stretch")
        if sound in result:
            fail(path, f"line {n}", f"{sound} is respelled twice")
        if sound not in words and not sound.startswith(LETTER_PREFIX):
            print(f"{path}: line {n}: warning: {sound} is not a sound of the content",
                  file=sys.stderr)
        result[sound] = (None if text == "-" else text, stretch)
    return result


def main():
    here = pathlib.Path(__file__).resolve().parent
    root = here.parent.parent
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", type=pathlib.Path, default=root / "assets" / "content")
    ap.add_argument("--respell", type=pathlib.Path, default=here / "respell.tsv")
    ap.add_argument("--words", type=pathlib.Path)
    args = ap.parse_args()

    try:
        words = trial_words(args.words) if args.words else content_words(args.content)
        respelled = respellings(args.respell, words)
    except (ContentError, OSError) as e:
        print(f"sound_list: {e}", file=sys.stderr)
        return 1

    def line(name, kind, text, word):
        own_text, stretch = respelled.get(name, (None, "-"))
        sys.stdout.write(f"{name}\t{kind}\t{own_text or text}\t{stretch}\t{word}\n")

    for letter in string.ascii_lowercase:
        # flite reads a bare lower-case letter by its name: "b" -> "bee".
        line(LETTER_PREFIX + letter, "letter", letter, letter)
    line(CLICK, "click", "-", "-")
    for sound in sorted(words):
        line(sound, "word", spoken(words[sound]), spoken(words[sound]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
