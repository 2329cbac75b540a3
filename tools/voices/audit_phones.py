#!/usr/bin/env python3
"""Compares the phones flite speaks for every clip with the CMU pronouncing dictionary.

For each word it runs `flite -ps` on the text the clip speaks (respelling and addenda
applied) and looks the word up in the dictionary that pocketsphinx-en-us ships. A
word passes when flite's phones equal one of the dictionary's readings (stress and
the schwa/AH distinction aside). Every other word must be listed in
phones_accepted.tsv with the exact phones flite gives and the reason they are
right; the audit fails on any difference not listed there, and warns about listed
entries that no longer apply.

Usage: audit_phones.py --list SOUNDS.TSV [--accepted FILE] [--voice slt]
SOUNDS.TSV is the output of sound_list.py.
"""

import argparse
import concurrent.futures
import os
import pathlib
import sys
import tempfile

import cmu_phones

HERE = pathlib.Path(__file__).resolve().parent


def load_accepted(path):
    """Reads "word <TAB> flite phones <TAB> reason" lines: {word: (phones, reason)}."""
    accepted = {}
    if not path.is_file():
        return accepted
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        parts = line.split("\t")
        if len(parts) != 3 or not parts[2].strip():
            raise ValueError(f"{path}: line {n}: expected word, phones, reason (tab-separated)")
        accepted[parts[0].strip()] = (tuple(parts[1].split()), parts[2].strip())
    return accepted


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--list", type=pathlib.Path, required=True)
    ap.add_argument("--accepted", type=pathlib.Path, default=HERE / "phones_accepted.tsv")
    ap.add_argument("--lexicon", type=pathlib.Path, default=HERE / "lexicon.txt")
    ap.add_argument("--voice", default="rms")
    args = ap.parse_args()

    try:
        accepted = load_accepted(args.accepted)
        cmu_phones.load_lexicon(args.lexicon)  # validates the addenda
    except ValueError as e:
        print(f"audit_phones: {e}", file=sys.stderr)
        return 1
    cmudict = cmu_phones.load_cmudict()

    items = []  # (name, kind, spoken text, word)
    for line in args.list.read_text().splitlines():
        name, kind, text, _stretch, word = line.split("\t")
        if kind in ("word", "letter"):
            items.append((name, kind, text, word))

    with tempfile.TemporaryDirectory() as tmp:
        lex = pathlib.Path(tmp) / "lexicon.txt"
        lex.write_text("".join(l for l in args.lexicon.read_text().splitlines(True)
                               if l.strip() and not l.lstrip().startswith("#")))
        try:
            with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
                spoken = list(pool.map(
                    lambda it: cmu_phones.flite_phones(it[2], args.voice, lex), items))
        except ValueError as e:
            print(f"audit_phones: {e}", file=sys.stderr)
            return 1

    lexicon = cmu_phones.load_lexicon(args.lexicon)
    matched, listed, unlisted, several = 0, [], [], []
    by_addenda = []
    used = set()
    for (name, kind, text, word), phones in zip(items, spoken):
        if kind == "letter":
            readings = {tuple(p.split()) for p in cmu_phones.LETTER_NAMES[word]}
        else:
            readings = cmu_phones.dictionary_readings(word, cmudict)
        # The dictionary writes every schwa as AH, as flite's ax maps to.
        key = word.replace(" ", "_")
        shown = " ".join(phones)
        if readings is None and kind == "word":
            # Not in the dictionary: the addenda entry, reviewed by hand, is the reference.
            own = cmu_phones.dictionary_readings(word, cmudict, lexicon)
            if own is not None and phones in own:
                by_addenda.append(f"{word.replace(' ', '_')}: {' '.join(phones)}")
                continue
        if readings is not None and phones in readings:
            matched += 1
            if len(readings) > 1 and kind == "word":
                several.append(f"{key}: {shown}  (of {len(readings)} readings)")
            continue
        reference = ("not in the dictionary" if readings is None else
                     "dictionary: " + " | ".join(" ".join(r) for r in sorted(readings)))
        spoken_as = f" (spoken as {text!r})" if text != word else ""
        if key in accepted and accepted[key][0] == phones:
            used.add(key)
            listed.append(f"{key}: flite {shown}{spoken_as}; {reference}; {accepted[key][1]}")
        else:
            unlisted.append(f"{key}: flite {shown}{spoken_as}; {reference}")

    print(f"{matched} of {len(items)} clips match the CMU dictionary; "
          f"{len(by_addenda)} not in it match the addenda; "
          f"{len(listed)} differ as accepted; {len(unlisted)} differ unreviewed")
    for line in by_addenda:
        print(f"  addenda     {line}")
    for line in listed:
        print(f"  accepted    {line}")
    for line in unlisted:
        print(f"  UNREVIEWED  {line}")
    for key in sorted(set(accepted) - used):
        print(f"  warning: {args.accepted.name}: {key} no longer differs or is not spoken "
              f"with the listed phones")
    if several:
        print("words the dictionary reads in more than one way (check flite chose the "
              "meant one):")
        for line in several:
            print(f"  {line}")
    return 1 if unlisted else 0


if __name__ == "__main__":
    sys.exit(main())
