#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora from the project's real files: a few screens cut out of
assets/screens.json (with the pictures and kinds they need) and the same at and beyond the
start-up bounds, assets/settings.json, the script lines of tests/scenarios/, advert
notification maps, and picture and clip files with the variants start-up must read alike. Run from anywhere; it rewrites its own
files in fuzz/corpus/ and leaves the others (inputs kept from findings) alone."""
import json
import pathlib
import shutil
import struct
import zlib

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


# Store addresses the settings refuse: characters that are no printable ASCII, credentials, a
# length beyond the bound.
STORE_ADDRESSES = {
    "next_line": "https://example.org/\u0085app",
    "right_to_left": "https://example.org/\u202eppa",
    "no_break_space": "https://example.org/\u00a0app",
    "credentials": "https://user:pw@example.org/app",
    "long": "https://example.org/" + "a" * 3000,
}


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


def png(width, height):
    """A real PNG of one grey pixel row per line, `width` x `height`."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\0" + b"\x80" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def bounded_cuts(data):
    """The main menu at the start-up bounds (accepted) and just beyond them (refused)."""
    base = cut(data, ["rm_intro", "rm_main_menu"])
    out = {}
    edge = json.loads(json.dumps(base))
    menu = edge["screens"][1]["components"]
    menu[1] = ["quit_button", 6400, -4000, 16, -16, 1000000]
    menu[3] = ["menu_button:rm_learn_menu", 530, 500, 7.6]
    out["at_the_bounds"] = edge
    beyond = json.loads(json.dumps(base))
    beyond["screens"][1]["components"][3] = ["menu_button:rm_learn_menu", 530, 500, 100]
    out["scale_100"] = beyond
    crowded = json.loads(json.dumps(base))
    crowded["screens"][1]["components"] += [["quit_button", 95, 95]] * 100
    out["too_many_components"] = crowded
    # A layer of a size that is no int when drawn (the painter once converted it).
    vast = json.loads(json.dumps(base))
    image = next(l for p in vast["pictures"].values() for l in p["layers"] if l["type"] == "image")
    image["w"] = 1e308
    out["layer_1e308"] = vast
    return out


def png_header(width, height):
    """A PNG's signature, IHDR and IEND with an empty IDAT: what the start-up check reads."""
    whole = png(1, 1)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    body = b"IHDR" + ihdr
    return (whole[:8] + struct.pack(">I", len(ihdr)) + body + struct.pack(">I", zlib.crc32(body))
            + whole[8 + 25:])


def ogg_crc(page):
    crc = 0
    for byte in page:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def clip_lasting(clip, seconds):
    """The clip with its last page's granule position moved to `seconds` at its rate."""
    rate = struct.unpack_from("<I", clip, clip.index(b"\x01vorbis") + 12)[0]
    last = clip.rindex(b"OggS")
    page = bytearray(clip[last:])
    struct.pack_into("<Q", page, 6, int(rate * seconds))
    struct.pack_into("<I", page, 22, 0)
    struct.pack_into("<I", page, 22, ogg_crc(page))
    return clip[:last] + bytes(page)


def script_lines(path):
    # The scenario files put expected trace lines ("> ...", "!> ...") beside the script.
    lines = [l for l in path.read_text().splitlines() if not l.lstrip().startswith((">", "!>"))]
    return "\n".join(lines) + "\n"


def main():
    for d in ("screen_data", "settings", "script", "notification", "media_header"):
        (corpus / d).mkdir(parents=True, exist_ok=True)

    data = json.loads((root / "assets" / "screens.json").read_text())
    for name, screens in CUTS.items():
        text = json.dumps(cut(data, screens), indent=1, sort_keys=True)
        (corpus / "screen_data" / (name + ".json")).write_text(text + "\n")

    for name, cut_data in bounded_cuts(data).items():
        text = json.dumps(cut_data, indent=1, sort_keys=True)
        (corpus / "screen_data" / (name + ".json")).write_text(text + "\n")
    main_menu = json.dumps(cut(data, ["rm_main_menu"]), indent=1, sort_keys=True)
    (corpus / "screen_data" / "bom.json").write_bytes(b"\xef\xbb\xbf" + main_menu.encode())

    shutil.copy(root / "assets" / "settings.json", corpus / "settings" / "settings.json")
    (corpus / "settings" / "bom.json").write_bytes(
        b"\xef\xbb\xbf" + (root / "assets" / "settings.json").read_bytes())
    settings = json.loads((root / "assets" / "settings.json").read_text())
    for name, url in STORE_ADDRESSES.items():
        (corpus / "settings" / ("store_" + name + ".json")).write_text(
            json.dumps(dict(settings, store_url=url), ensure_ascii=False) + "\n")

    media = corpus / "media_header"
    svg = (root / "assets" / "pictures" / "ui" / "quit.svg").read_bytes()
    (media / "quit.svg").write_bytes(svg)
    (media / "licence_first.svg").write_bytes(
        b'<?xml version="1.0" encoding="UTF-8"?>\n<!-- ' + b"licence " * 100 + b"-->\n"
        b'<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "svg11.dtd" [ <!ENTITY a "<svg>"> ]>\n'
        + svg)
    (media / "bom.svg").write_bytes(b"\xef\xbb\xbf" + svg)
    (media / "grey_16x8.png").write_bytes(png(16, 8))
    (media / "wide_2049x1.png").write_bytes(png(2049, 1))
    (media / "header_20000x20000.png").write_bytes(png_header(20000, 20000))
    for sound in ("snd_button", "snd_race_car", "snd_alphabet_a"):
        shutil.copy(root / "assets" / "sounds" / (sound + ".ogg"), media / (sound + ".ogg"))
    (media / "one_hour.ogg").write_bytes(
        clip_lasting((root / "assets" / "sounds" / "snd_button.ogg").read_bytes(), 3600))

    for path in sorted((root / "tests" / "scenarios").glob("*.txt")):
        (corpus / "script" / path.name).write_text(script_lines(path))

    for i, m in enumerate(NOTIFICATIONS):
        (corpus / "notification" / ("map%02d.json" % i)).write_text(json.dumps(m) + "\n")


if __name__ == "__main__":
    main()
