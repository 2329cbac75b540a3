#!/usr/bin/env python3
"""Scores clips with pocketsphinx: is each word clip heard as its own word, each
letter clip as its own letter name?

Word clips are decoded against a grammar of every word of the list, letter clips
against a grammar of the 26 letter names and two decoys (a bare schwa, a bare "ch")
that catch a letter said too weakly. Each clip is padded with 0.3 s of silence at
both ends and mixed with a very low noise floor: pocketsphinx's cepstral mean
normalisation needs some signal in the pauses, and digital silence derails it.

Usage: asr_check.py --list SOUNDS.TSV --clips DIR [--all-conditions] [--jobs N]
SOUNDS.TSV is the output of sound_list.py.
"""

import argparse
import concurrent.futures
import itertools
import os
import pathlib
import subprocess
import sys
import tempfile

import cmu_phones

HMM = "/usr/share/pocketsphinx/model/en-us/en-us"
PAD = 0.3

DECOYS = {"decoy_schwa": ["AH"], "decoy_ch": ["CH"]}

# (name, noise colour, signal-to-noise ratio in dB against the clip's RMS).
CONDITIONS = [("brown40", "brownnoise", 40), ("brown30", "brownnoise", 30),
              ("white33", "whitenoise", 33)]


def sox_rms(path):
    err = subprocess.run(["sox", str(path), "-n", "stats"], capture_output=True, text=True,
                         check=True).stderr
    for line in err.splitlines():
        if line.startswith("RMS lev dB"):
            return float(line.split()[-1])
    raise RuntimeError(f"{path}: no RMS in sox stats")


def prepare(clip, out, colour, snr):
    """Pads clip and mixes in noise snr dB below its RMS; writes 16 kHz 16-bit WAV."""
    padded = out.with_suffix(".pad.wav")
    noise = out.with_suffix(".noise.wav")
    subprocess.run(["sox", "-R", str(clip), "-r", "16000", "-c", "1", "-b", "16", str(padded),
                    "pad", str(PAD), str(PAD)], check=True)
    length = subprocess.run(["soxi", "-s", str(padded)], capture_output=True, text=True,
                            check=True).stdout.strip()
    subprocess.run(["sox", "-R", "-n", "-r", "16000", "-c", "1", "-b", "16", str(noise),
                    "synth", f"{length}s", colour, "gain", "-n", "-20"], check=True)
    gain = sox_rms(clip) - snr - sox_rms(noise)
    subprocess.run(["sox", "-R", "-m", "-v", "1", str(padded), "-v", str(10 ** (gain / 20)),
                    str(noise), str(out)], check=True)
    padded.unlink()
    noise.unlink()


def write_grammar(path, items):
    alternatives = " |\n  ".join(items)
    path.write_text(f"#JSGF V1.0;\ngrammar clips;\npublic <item> =\n  {alternatives};\n")


def decode(work, tag, names, grammar, dictionary, jobs, warp):
    """Runs pocketsphinx_batch over the prepared WAVs of names, in jobs chunks."""
    chunks = [names[i::jobs] for i in range(jobs) if names[i::jobs]]

    def run(i, chunk):
        ctl = work / f"{tag}.{i}.ctl"
        hyp = work / f"{tag}.{i}.hyp"
        ctl.write_text("".join(n + "\n" for n in chunk))
        with open(work / f"{tag}.{i}.log", "w") as log:
            subprocess.run(["pocketsphinx_batch", "-hmm", HMM, "-jsgf", str(grammar),
                            "-dict", str(dictionary), "-adcin", "yes", "-adchdr", "44",
                            "-cepdir", str(work), "-cepext", ".wav", "-ctl", str(ctl),
                            "-hyp", str(hyp), "-remove_noise", "no", "-remove_silence", "no",
                            *(["-warp_type", "inverse_linear", "-warp_params", str(warp)]
                              if warp != 1 else [])],
                           stdout=log, stderr=log, check=True)
        heard = {}
        for line in hyp.read_text().splitlines():
            text, _, rest = line.rpartition(" (")
            heard[rest.split()[0]] = text.strip()
        return heard

    heard = {}
    with concurrent.futures.ThreadPoolExecutor(len(chunks)) as pool:
        for part in pool.map(lambda a: run(*a), enumerate(chunks)):
            heard.update(part)
    return heard


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--list", type=pathlib.Path, required=True)
    ap.add_argument("--clips", type=pathlib.Path, required=True)
    ap.add_argument("--lexicon", type=pathlib.Path,
                    default=pathlib.Path(__file__).resolve().parent / "lexicon.txt")
    ap.add_argument("--voice", default="rms")
    ap.add_argument("--all-conditions", action="store_true",
                    help="also score at 30 dB brown and 33 dB white noise, not only 40 dB brown")
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--warp", type=float, default=1.0,
                    help="pocketsphinx frequency warp for speaker normalisation (1: none)")
    args = ap.parse_args()

    words, letters = {}, {}
    for line in args.list.read_text().splitlines():
        name, kind, _text, _stretch, word = line.split("\t")
        if kind == "word":
            words[name] = word.lower()
        elif kind == "letter":
            letters[name] = word
    missing = [n for n in [*words, *letters] if not (args.clips / f"{n}.ogg").is_file()]
    if missing:
        print(f"asr_check: no clip for {', '.join(missing[:10])}"
              f"{' ...' if len(missing) > 10 else ''}", file=sys.stderr)
        return 1

    cmudict = cmu_phones.load_cmudict()
    lexicon = cmu_phones.load_lexicon(args.lexicon)
    conditions = CONDITIONS if args.all_conditions else CONDITIONS[:1]

    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        # Dictionary: every part of every word, from the addenda, else the CMU
        # dictionary, else flite's own reading (then only flite's phones are tested).
        entries = {}
        from_flite = []
        lex_file = work / "lexicon.txt"
        lex_file.write_text("".join(l for l in args.lexicon.read_text().splitlines(True)
                                    if l.strip() and not l.lstrip().startswith("#")))
        for word in sorted({p for w in words.values() for p in w.split()}):
            if word in lexicon:
                entries[word] = [" ".join(lexicon[word])]
            elif word in cmudict:
                entries[word] = [" ".join(p) for p in cmudict[word]]
            else:
                entries[word] = [" ".join(cmu_phones.flite_phones(word, args.voice, lex_file))]
                from_flite.append(word)
        for letter in letters.values():
            entries[f"letter_{letter}"] = cmu_phones.LETTER_NAMES[letter]
        entries.update(DECOYS)
        dictionary = work / "clips.dict"
        with open(dictionary, "w") as f:
            for token, prons in sorted(entries.items()):
                for i, pron in enumerate(prons):
                    f.write(f"{token}{'' if i == 0 else f'({i + 1})'} {pron}\n")
        word_grammar = work / "words.gram"
        write_grammar(word_grammar, sorted(set(words.values())))
        letter_grammar = work / "letters.gram"
        write_grammar(letter_grammar, [f"letter_{l}" for l in sorted(letters.values())]
                      + sorted(DECOYS))

        def reading(text):
            """Every phone sequence the dictionary allows for text."""
            parts = text.split()
            if not all(p in entries for p in parts):
                return set()
            return {tuple(" ".join(c).split())
                    for c in itertools.product(*(entries[p] for p in parts))}

        totals = []
        for cond, colour, snr in conditions:
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                list(pool.map(lambda n: prepare(args.clips / f"{n}.ogg", work / f"{n}.wav",
                                                colour, snr), [*words, *letters]))
            heard_words = decode(work, f"{cond}-w", sorted(words), word_grammar, dictionary,
                                 args.jobs, args.warp)
            heard_letters = decode(work, f"{cond}-l", sorted(letters), letter_grammar,
                                   dictionary, args.jobs, args.warp)
            failures, homophones = [], []
            for name, word in sorted(words.items()):
                got = heard_words.get(name, "")
                if got == word:
                    continue
                if reading(word) & reading(got):
                    homophones.append(f"{name} ({word}) heard as {got}")
                else:
                    failures.append(f"{name}: {word!r} heard as {got or 'nothing'!r}")
            word_ok = len(words) - len(failures)
            letter_fail = [f"{name}: heard as {heard_letters.get(name) or 'nothing'}"
                           for name, letter in sorted(letters.items())
                           if heard_letters.get(name) != f"letter_{letter}"]
            letter_ok = len(letters) - len(letter_fail)
            totals.append((word_ok / len(words), letter_ok / len(letters)))
            print(f"== {cond}: {colour} {snr} dB below each clip's RMS, {PAD} s padding")
            print(f"words:   {word_ok}/{len(words)} = {100 * word_ok / len(words):.1f} %"
                  f" recognised as their own"
                  f"{f' ({len(homophones)} as a homophone)' if homophones else ''}")
            print(f"letters: {letter_ok}/{len(letters)} = {100 * letter_ok / len(letters):.1f} %"
                  f" recognised as their own")
            for line in failures:
                print(f"  word failure   {line}")
            for line in letter_fail:
                print(f"  letter failure {line}")
            for line in homophones:
                print(f"  homophone      {line}")
        if len(totals) > 1:
            w = sum(t[0] for t in totals) / len(totals)
            l = sum(t[1] for t in totals) / len(totals)
            print(f"== mean over {len(totals)} conditions: words {100 * w:.1f} %, "
                  f"letters {100 * l:.1f} %")
        if from_flite:
            print(f"not in the CMU dictionary nor the addenda (flite's reading used): "
                  f"{' '.join(from_flite)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
