"""Phones shared by the voice tools: the CMU pronouncing dictionary that
pocketsphinx-en-us ships, flite's phones in its notation, and the addenda lexicon."""

import itertools
import pathlib
import re
import subprocess

CMUDICT = pathlib.Path("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict")

# The name of each letter, in CMU phones; z also as "zed" and w without its schwa.
LETTER_NAMES = {
    "a": ["EY"], "b": ["B IY"], "c": ["S IY"], "d": ["D IY"], "e": ["IY"],
    "f": ["EH F"], "g": ["JH IY"], "h": ["EY CH"], "i": ["AY"], "j": ["JH EY"],
    "k": ["K EY"], "l": ["EH L"], "m": ["EH M"], "n": ["EH N"], "o": ["OW"],
    "p": ["P IY"], "q": ["K Y UW"], "r": ["AA R"], "s": ["EH S"], "t": ["T IY"],
    "u": ["Y UW"], "v": ["V IY"], "w": ["D AH B AH L Y UW", "D AH B AH Y UW"],
    "x": ["EH K S"], "y": ["W AY"], "z": ["Z IY", "Z EH D"],
}
# flite writes the CMU phone set in lower case, with two extra reduced vowels.
FLITE_TO_CMU = {"ax": "AH", "axr": "ER"}


def load_cmudict(path=CMUDICT):
    """Returns {word: [pronunciation, ...]}, each a tuple of phones without stress."""
    words = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            word = re.sub(r"\(\d+\)$", "", parts[0])
            words.setdefault(word, []).append(tuple(parts[1:]))
    return words


# flite's phones: the CMU set in lower case, its two reduced vowels, and the pause.
FLITE_PHONES = set("""aa ae ah ao aw ax axr ay b ch d dh eh er ey f g hh ih iy jh k l m n ng
    ow oy p pau r s sh t th uh uw v w y z zh""".split())


def flite_to_cmu(phones):
    return tuple(FLITE_TO_CMU.get(p, p.upper()) for p in phones if p != "pau")


def lexicon_phones(text):
    """Phones of one addenda entry ("t uw1 k ax0 n") in CMU notation without stress.
    flite's lexicon knows stress 0 and 1 on vowels only."""
    phones = text.split()
    for p in phones:
        base, stress = re.fullmatch(r"([a-z]+)(\d?)", p).groups() if re.fullmatch(
            r"[a-z]+\d?", p) else (p, "")
        if base not in FLITE_PHONES or base == "pau" or stress not in ("", "0", "1"):
            raise ValueError(f"phone {p!r} is not a flite phone with stress 0 or 1")
    return flite_to_cmu(re.sub(r"\d", "", p) for p in phones)


def load_lexicon(path):
    """Reads the flite addenda: {word: phones in CMU notation}."""
    entries = {}
    if not path.is_file():
        return entries
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        word, sep, phones = line.partition(":")
        if not sep or not word.strip() or not phones.split():
            raise ValueError(f"{path}: line {n}: expected 'word : phones'")
        try:
            entries[word.strip().lower()] = lexicon_phones(phones)
        except ValueError as e:
            raise ValueError(f"{path}: line {n}: {e}") from e
    return entries


def flite_phones(text, voice, lexicon_file, options=()):
    """The phones flite speaks for text, in CMU notation."""
    out = subprocess.run(["flite", "-voice", voice, "-add_lex", str(lexicon_file), *options,
                          "-ps", "-t", text, "-o", "none"],
                         capture_output=True, text=True, check=True).stdout
    unknown = [p for p in out.split() if p not in FLITE_PHONES]
    if unknown:
        raise ValueError(f"flite said more than phones for {text!r}: {out.strip()}")
    return flite_to_cmu(out.split())


def dictionary_readings(text, cmudict, lexicon=None):
    """Every reading of text (words separated by spaces) that the dictionary allows,
    the addenda taking precedence; None when a word is in neither."""
    lexicon = lexicon or {}
    choices = []
    for word in text.lower().split():
        if word in lexicon:
            choices.append([lexicon[word]])
        elif word in cmudict:
            choices.append(cmudict[word])
        else:
            return None
    return {tuple(itertools.chain.from_iterable(c)) for c in itertools.product(*choices)}
