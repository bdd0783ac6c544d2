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

import figures  # noqa: E402
import kinds  # noqa: E402
import pages  # noqa: E402
import quizzes  # noqa: E402
from descriptor import DescriptorError, Reader  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Descriptor folders, the folder their packages go to, and what builds them.
SOURCES = [
    ("tools/content/pages", "content", pages.build),
    ("tools/content/quizzes", "content", quizzes.build_any),
    ("tests/player/descriptors", "tests/player/packages", pages.build),
]


def tabled_packages():
    """The shared files the generator writes from its modules: the page frame's,
    the quizzes' and every kind's."""
    out = {}
    for module in [figures, quizzes] + kinds.MODULES:
        for path, make in module.SHARED.items():
            if path in out:
                raise DescriptorError(module.__name__ + ".py", "SHARED", "a second maker of %s" % path)
            out[path] = make()
    return out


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
        kinds.check()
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
