#!/usr/bin/env python3
"""Writes the content packages from their descriptors, and the shared
definitions they name. Run from anywhere:

    python3 tools/content/make_content.py             rewrite every package in place
    python3 tools/content/make_content.py --out DIR   write them under DIR instead
    python3 tools/content/make_content.py --out DIR --page FILE
    python3 tools/content/make_content.py --out DIR --quiz FILE
                                                      build one descriptor only

A fault in a descriptor stops the run with "file: field: reason" and exit code 1.
The descriptor format is in README.md beside this file.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import card_pairs  # noqa: E402
import click_continue  # noqa: E402
import click_hunt  # noqa: E402
import clickcount  # noqa: E402
import colouring  # noqa: E402
import drag  # noqa: E402
import figures  # noqa: E402
import mouse_chase  # noqa: E402
import pages  # noqa: E402
import pair_match  # noqa: E402
import pick_one  # noqa: E402
import quizzes  # noqa: E402
import runner  # noqa: E402
import star_rounds  # noqa: E402
from descriptor import DescriptorError, Reader  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Descriptor folders, the folder their packages go to, and what builds them.
SOURCES = [
    ("tools/content/pages", "content", pages.build),
    ("tools/content/quizzes", "content", quizzes.build_any),
    ("tests/player/descriptors", "tests/player/packages", pages.build),
]


def tabled_packages():
    return {
        "content/shared/page_frame.json": figures.page_frame(),
        "content/shared/talkers.json": figures.talkers(),
        "content/shared/quiz_popup.json": quizzes.popup_file(),
        "content/shared/label_table_clips.json": pick_one.label_table_clips(),
        "content/shared/continue_clip.json": click_continue.continue_clip(),
        "content/shared/own_feedback_clips.json": pick_one.own_feedback_clips(),
        **{"content/shared/%s.json" % name: make() for name, make in pair_match.SHARED.items()},
        "content/shared/drag_clips.json": drag.drag_clips(),
        "content/shared/card_pairs_clips.json": card_pairs.card_pairs_clips(),
        "content/shared/star_quiz_clips.json": star_rounds.star_quiz_clips(),
        "content/shared/colouring_clips.json": colouring.colouring_clips(),
        "content/shared/star_round_clips.json": star_rounds.star_round_clips(),
        "content/shared/card_pick_clips.json": star_rounds.card_pick_clips(),
        "content/shared/runner_clips.json": runner.runner_clips(),
        "content/shared/mouse_chase_clips.json": mouse_chase.mouse_chase_clips(),
        "content/shared/rollover_options.json": clickcount.rollover_options(),
        "content/shared/clickcount_clips.json": clickcount.clickcount_clips(),
        "content/shared/click_hunt_clips.json": click_hunt.click_hunt_clips(),
    }


def developer_captions(node):
    """A text that counts frames is the developer's, never the child's: it shows
    only with the course's debug drawing."""
    if isinstance(node, dict):
        if isinstance(node.get("text"), str) and "${frame}" in node["text"] and "debug" not in node:
            node["debug"] = True
        for v in node.values():
            developer_captions(v)
    elif isinstance(node, list):
        for v in node:
            developer_captions(v)
    return node


def render(doc):
    return json.dumps(developer_captions(doc), indent=1, ensure_ascii=False) + "\n"


def descriptors(folder):
    base = os.path.join(ROOT, folder)
    for dirpath, _, files in sorted(os.walk(base)):
        for name in sorted(files):
            if name.endswith(".json"):
                full = os.path.join(dirpath, name)
                yield os.path.relpath(full, ROOT), os.path.relpath(full, base)


def read(rel):
    r = Reader(rel)
    return r, r.load(os.path.join(ROOT, rel))


def build_one(folder, rel, movie, build):
    r, doc = read(rel)
    return build(r, movie, doc, lambda other: read(os.path.join(folder, other)))


def everything():
    out = tabled_packages()
    for folder, target, build in SOURCES:
        for rel, movie in descriptors(folder):
            path = os.path.join(target, movie)
            if path in out:
                raise DescriptorError(rel, "", "a second descriptor for %s" % path)
            out[path] = build_one(folder, rel, movie, build)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=ROOT, help="folder the repository's layout is written under")
    ap.add_argument("--page", help="build this page descriptor only (its folder names the movie folder)")
    ap.add_argument("--quiz", help="build this quiz descriptor only, beside the quizzes' shared picture files")
    args = ap.parse_args()
    try:
        if args.page or args.quiz:
            rel = os.path.relpath(os.path.abspath(args.page or args.quiz), ROOT)
            movie = os.path.join(os.path.basename(os.path.dirname(rel)), os.path.basename(rel))
            folder, _, build = SOURCES[0] if args.page else SOURCES[1]
            docs = {os.path.join("content", movie): build_one(folder, rel, movie, build)}
        else:
            docs = everything()
    except DescriptorError as e:
        print(e, file=sys.stderr)
        return 1
    for path, doc in sorted(docs.items()):
        full = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(render(doc))
    return 0


if __name__ == "__main__":
    sys.exit(main())
