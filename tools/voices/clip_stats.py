#!/usr/bin/env python3
"""Measures clips: duration, RMS and peak (from sox stats), and the near-silence at
each end; flags clips outside the loudness window or with too much silence.

Usage: clip_stats.py [options] CLIP...
Prints one line per clip, then totals. Exits 1 when any clip is flagged.
"""

import argparse
import array
import concurrent.futures
import math
import os
import pathlib
import subprocess
import sys

RATE = 16000
FRAME = 80  # 5 ms at 16 kHz


def sox_stats(path):
    err = subprocess.run(["sox", str(path), "-n", "stats"], capture_output=True,
                         text=True, check=True).stderr
    stats = {}
    for line in err.splitlines():
        key, _, value = line.rpartition(" ")
        stats[key.strip()] = value
    return {
        "duration": float(stats["Length s"]),
        "rms": float(stats["RMS lev dB"]),
        "peak": float(stats["Pk lev dB"]),
    }


def frame_levels(path):
    """Returns the RMS level in dBFS of each 5 ms frame of the decoded clip."""
    raw = subprocess.run(["sox", str(path), "-t", "raw", "-e", "signed", "-b", "16", "-c", "1",
                          "-r", str(RATE), "-"], capture_output=True, check=True).stdout
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    levels = []
    for i in range(0, len(samples), FRAME):
        frame = samples[i : i + FRAME]
        power = sum(x * x for x in frame) / len(frame)
        levels.append(10 * math.log10(power / 32768**2) if power > 0 else -120.0)
    return levels


def edge_silence(levels, threshold):
    """Seconds of frames below threshold at the start and at the end."""
    lead = next((i for i, v in enumerate(levels) if v >= threshold), len(levels))
    trail = next((i for i, v in enumerate(reversed(levels)) if v >= threshold), len(levels))
    return lead * FRAME / RATE, trail * FRAME / RATE


def measure(path, threshold):
    result = sox_stats(path)
    result["lead"], result["trail"] = edge_silence(frame_levels(path), threshold)
    result["size"] = path.stat().st_size
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("clips", nargs="+", type=pathlib.Path)
    ap.add_argument("--rms-min", type=float, default=-20.0, help="dBFS (default -20)")
    ap.add_argument("--rms-max", type=float, default=-16.0, help="dBFS (default -16)")
    ap.add_argument("--peak-max", type=float, default=-3.0, help="dBFS (default -3)")
    ap.add_argument("--silence", type=float, default=-55.0,
                    help="a 5 ms frame below this many dBFS is near-silence (default -55)")
    ap.add_argument("--max-edge", type=float, default=0.050,
                    help="most near-silence allowed at either end, s (default 0.050)")
    ap.add_argument("--quiet", action="store_true", help="print only flagged clips and totals")
    args = ap.parse_args()

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(lambda p: measure(p, args.silence), args.clips))

    flagged = 0
    groups = {}
    print(f"{'clip':32} {'dur s':>6} {'RMS dB':>7} {'peak dB':>7} {'lead ms':>7} "
          f"{'trail ms':>8} {'bytes':>6}  flags")
    for path, r in zip(args.clips, results):
        name = path.stem
        # The click is not speech: only its peak is held to the window.
        is_click = name == "snd_button"
        flags = []
        if not is_click and not args.rms_min <= r["rms"] <= args.rms_max:
            flags.append("loudness")
        if r["peak"] >= args.peak_max:
            flags.append("peak")
        if not is_click and r["lead"] > args.max_edge:
            flags.append("lead")
        if not is_click and r["trail"] > args.max_edge:
            flags.append("trail")
        flagged += bool(flags)
        if flags or not args.quiet:
            print(f"{name:32} {r['duration']:6.3f} {r['rms']:7.1f} {r['peak']:7.1f} "
                  f"{r['lead'] * 1000:7.0f} {r['trail'] * 1000:8.0f} {r['size']:6d}  "
                  f"{' '.join(flags)}")
        group = ("click" if is_click else
                 "letters" if name.startswith("snd_alphabet_") else "words")
        groups.setdefault(group, []).append(r)

    print()
    print(f"{'group':8} {'count':>5} {'bytes':>9} {'mean B':>7} {'mean s':>6} "
          f"{'RMS min..max':>13} {'peak max':>8} {'lead max':>8} {'trail max':>9}")
    for group in ("letters", "words", "click"):
        rs = groups.get(group)
        if not rs:
            continue
        size = sum(r["size"] for r in rs)
        print(f"{group:8} {len(rs):5d} {size:9d} {size / len(rs):7.0f} "
              f"{sum(r['duration'] for r in rs) / len(rs):6.3f} "
              f"{min(r['rms'] for r in rs):6.1f}..{max(r['rms'] for r in rs):5.1f} "
              f"{max(r['peak'] for r in rs):8.1f} {max(r['lead'] for r in rs) * 1000:8.0f} "
              f"{max(r['trail'] for r in rs) * 1000:9.0f}")
    total = sum(r["size"] for r in results)
    print(f"total: {len(results)} clips, {total} bytes ({total / 1024:.0f} KiB); "
          f"{flagged} flagged (loudness window {args.rms_min:g}..{args.rms_max:g} dBFS RMS, "
          f"peak < {args.peak_max:g} dBFS, edges <= {args.max_edge * 1000:.0f} ms below "
          f"{args.silence:g} dBFS)")
    return 1 if flagged else 0


if __name__ == "__main__":
    sys.exit(main())
