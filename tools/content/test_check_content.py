#!/usr/bin/env python3
"""Tests for check_content.py: the real tables pass, and each kind of fault is reported."""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_content  # noqa: E402

CONTENT = os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "content"))


def rows_of(data, group=0):
    return data["groups"][group]["screens"]


def find(rows, screen):
    return next(r for r in rows if r["screen"] == screen)


def swap_first_two(d):
    rows = rows_of(d)
    rows[0], rows[1] = rows[1], rows[0]


# (file, change to its data, text expected in one of the problems)
FAULTS = [
    ("learn/vehicles.json", swap_first_two, "first screen of vehicles must be rm_airplane"),
    ("learn/vehicles.json", lambda d: find(rows_of(d), "rm_garbage_truck").pop("target_scale"),
     "rm_garbage_truck: needs its own target_scale 0.8"),
    ("learn/vehicles.json", lambda d: find(rows_of(d), "rm_bus").update(target_scale=0.9),
     "only the long-word screens may carry their own target_scale"),
    ("learn/vehicles.json", lambda d: find(rows_of(d), "rm_road_roller").update(target_scale=1),
     "target_scale must be 0.9"),
    ("learn/vehicles.json", lambda d: find(rows_of(d), "rm_bus").update(sound="snd_Bus"),
     'sound "snd_Bus" must be "snd_bus"'),
    ("learn/vehicles.json", lambda d: rows_of(d).append(
        {"screen": "rm_auto_rickshaw", "word": "auto_rickshaw", "sound": "snd_auto_rickshaw"}),
     "more than the 10 that fit at target scale 1"),
    ("learn/vehicles.json", lambda d: rows_of(d).pop(), "has 32 screens, must have 33"),
    ("learn/three.json", lambda d: rows_of(d)[0].update(word="axe", sound="snd_axe"),
     "not suitable for small children"),
    ("learn/three.json", lambda d: rows_of(d)[0].update(word="ants", sound="snd_ants"),
     "must be one part of exactly 3 letters"),
    ("learn/three.json", lambda d: rows_of(d)[1].update(screen="rmthreewords02"),
     "screen 2 of the run must be named rmthreewords2"),
    ("learn/four.json", lambda d: rows_of(d)[0].update(word="Ball", sound="snd_Ball"),
     "must be lower-case a-z"),
    ("learn/six.json", lambda d: d.update(target_scale=1), "target_scale: must be 0.8"),
    ("learn/animals.json", lambda d: d.update(close="learn"), 'close: must be "animals"'),
    ("learn/animals.json", lambda d: d["groups"].reverse(), "groups: must be ['birds'"),
    ("learn/animals.json", lambda d: find(rows_of(d, 1), "rm_domestic_cat").update(
        screen="rm_cat"), "must be named rm_domestic_cat"),
    ("learn/classroom.json", lambda d: find(rows_of(d), "rm_cls_chair").update(screen="rm_chair"),
     "must be named rm_cls_chair"),
    ("learn/vegetables.json", lambda d: find(rows_of(d), "rm_ladiesfinger").update(
        word="okra", sound="snd_okra"), 'must hold the word "ladies_finger"'),
    ("learn/hospital.json", lambda d: rows_of(d).remove(find(rows_of(d), "rm_thermometer")),
     "rm_thermometer: required screen is missing"),
    ("learn/fruits.json", lambda d: rows_of(d).append(dict(rows_of(d)[1])),
     "stands twice in group fruits"),
    ("card_sounds.json", lambda d: d.pop("zebra"), "zebra: word of a learn screen has no card"),
    ("card_sounds.json", lambda d: d.update(unicorn="snd_unicorn"), "no learn screen shows"),
    ("card_sounds.json", lambda d: d.update(zebra="snd_apple"), "also belongs to apple"),
    ("quiz/hard.json", lambda d: d["screens"][0].update(word="hippopotamus"),
     '"hippopotamus" has 12 letters, more than the 8 of the hard track'),
    ("quiz/hard.json", lambda d: d["screens"][0].pop("extra"), "needs 2 to 3 extra pieces"),
    ("quiz/hard.json", lambda d: d["screens"][1].update(word="unicorn"),
     "screen 2 (rmquizhard2): \"unicorn\" is not a one-part word of a learn screen"),
    ("quiz/hard.json", lambda d: d["screens"][1].update(word="fire_truck"),
     "not a one-part word of a learn screen"),
    ("quiz/easy.json", lambda d: d["screens"][0].update(extra="ab"), "needs 0 to 0 extra"),
    ("quiz/easy.json", lambda d: d.update(slot_outlines=False), "slot_outlines: must be true"),
    ("quiz/easy.json", lambda d: d["screens"].pop(), "337 screens, must be 338"),
]


class CheckContentTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.content = os.path.join(self.dir, "content")
        shutil.copytree(CONTENT, self.content)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def edit(self, rel, change):
        path = os.path.join(self.content, rel)
        with open(path) as f:
            data = json.load(f)
        change(data)
        with open(path, "w") as f:
            json.dump(data, f)

    def test_committed_tables_pass(self):
        self.assertEqual(check_content.check_all(CONTENT), [])

    def test_each_fault_is_reported_with_its_file(self):
        for rel, change, expected in FAULTS:
            with self.subTest(rel=rel, expected=expected):
                self.tearDown()
                self.setUp()
                self.edit(rel, change)
                problems = check_content.check_all(self.content)
                self.assertTrue(any(expected in p for p in problems), problems)
                self.assertTrue(any(p.startswith(rel) for p in problems), problems)

    def test_unsorted_card_sounds(self):
        path = os.path.join(self.content, "card_sounds.json")
        with open(path) as f:
            data = json.load(f)
        with open(path, "w") as f:
            json.dump(dict(reversed(list(data.items()))), f)
        self.assertIn("card_sounds.json: entries must be sorted by word",
                      check_content.check_all(self.content))

    def test_broken_and_missing_files(self):
        with open(os.path.join(self.content, "learn", "body.json"), "w") as f:
            f.write("{ not json")
        os.remove(os.path.join(self.content, "learn", "food.json"))
        problems = check_content.check_all(self.content)
        self.assertTrue(any(p.startswith("learn/body.json: not valid JSON") for p in problems))
        self.assertIn("learn/food.json: file is missing", problems)

    def test_repeated_key_is_reported(self):
        path = os.path.join(self.content, "card_sounds.json")
        with open(path) as f:
            text = f.read()
        with open(path, "w") as f:
            f.write(text.replace('"zebra": "snd_zebra"', '"zebra": "snd_zebra",\n  "zebra": "snd_zebra"'))
        self.assertIn("card_sounds.json: zebra: key appears twice",
                      check_content.check_all(self.content))


if __name__ == "__main__":
    unittest.main()
