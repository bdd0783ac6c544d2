"""The one list of the generator's kind modules.

A kind module declares, at module level:

- `KINDS`: the activity names its pages give in "activity" (the names their
  `course_kind(ACTIVITY ...)` declare); empty for a module of clips that pages
  of no one kind share;
- `SHARED`: the shared files it writes, `{"content/shared/<name>.json": make}`;
- optionally `FIELD`, the descriptor field it reads, with either hook, each
  called only on a page whose descriptor has that field:
  `define(r, d, own)`, the page's own symbols, defined before the scene is laid;
  `expand(r, d, row, uses, own, sounds)`, after the scene, returning an
  `expansion.Expansion`;
- optionally `placed_for_word(symbol)`, true of the shared symbols a scene
  entry with a "word" places through `place_for_word(own, sounds, symbol, word)`
  (the name of the page's own symbol drawn for the word), and `SPEAKERS`, the
  shared speakers a placement may give its own "saysWord" or "asks"
  (`{symbol: make}`), and `CLIPS`, clips that pages of the kind define alike,
  which a page names in its "clips" (`{name: make}`), and `FORMS`, short forms
  of a page's own symbol (`{key: make}`): a symbol in "symbols" with that key
  is `make(r, field, symbol)`.

The pages' builder and make_content.py take every kind from here and name none.
"""
import importlib
import os
import re

from descriptor import DescriptorError

# The kind modules by name, in the order their hooks run on a page (that order
# keeps every package byte for byte): a new kind's module is one more name here.
NAMES = ("pick_one", "card_pairs", "pair_match", "runner", "drag", "star_rounds", "colouring", "click_continue",
         "click_count", "click_hunt", "mouse_chase", "page_clips", "click_all", "listen_repeat", "step_click", "dodge")
MODULES = [importlib.import_module(name) for name in NAMES]


def fields():
    return {m.FIELD for m in MODULES if hasattr(m, "FIELD")}


def with_hook(hook):
    """The kind modules that have the hook, each with its field, in list order."""
    return [(m.FIELD, getattr(m, hook)) for m in MODULES if hasattr(m, hook)]


def worded(symbol):
    """The kind module that places `symbol` for a word, or None."""
    return next((m for m in MODULES if hasattr(m, "placed_for_word") and m.placed_for_word(symbol)), None)


def speakers():
    out = {}
    for m in MODULES:
        out.update(getattr(m, "SPEAKERS", {}))
    return out


def _merged(declared, what):
    """Every kind module's `declared` table in one; a key two modules give
    would leave a page's choice to the list's order, so it stops the generator."""
    out = {}
    for m in MODULES:
        for key, make in getattr(m, declared, {}).items():
            if key in out:
                raise DescriptorError("tools/content/%s.py" % m.__name__, declared,
                                      "'%s' is a %s another kind module names too" % (key, what))
            out[key] = make
    return out


def clips():
    """Every kind module's named clips (a page's "clips")."""
    return _merged("CLIPS", "clip")


def forms():
    """Every kind module's short forms of a page's own symbol."""
    return _merged("FORMS", "form")


ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def course_kinds():
    """The activity names the kind folders declare with course_kind(ACTIVITY ...)."""
    names = set()
    for family in ("activities", "games"):
        base = os.path.join(ROOT, family)
        for folder in sorted(os.listdir(base)):
            lists = os.path.join(base, folder, "CMakeLists.txt")
            if os.path.isfile(lists):
                with open(lists, encoding="utf-8") as f:
                    names.update(re.findall(r"course_kind\(\s*ACTIVITY\s+(\w+)", f.read()))
    return names


def check():
    """Every kind module declares its kinds and shared files, and names only
    kinds a kind folder declares, so that a misspelt kind stops the generator."""
    declared = course_kinds()
    for m in MODULES:
        where = "tools/content/%s.py" % m.__name__
        for attr in ("KINDS", "SHARED"):
            if not hasattr(m, attr):
                raise DescriptorError(where, attr, "is missing (every kind module declares it; see kinds.py)")
        for name in m.KINDS:
            if name not in declared:
                raise DescriptorError(where, "KINDS", "'%s' is no kind a course_kind() declares" % name)
        if hasattr(m, "FIELD") != (hasattr(m, "define") or hasattr(m, "expand")):
            raise DescriptorError(where, "FIELD", "a kind that reads a field names it and defines or expands it")
