"""A lesson page's package from its descriptor (the format is in README.md)."""
import os
import re

import figures
import kinds
import narration
import questions
import vocabulary
from descriptor import at, join

FRAME_RATE = 24
NARRATION_START = 3
PAGE_USES = ["page_frame", "talkers"]
DESCRIPTOR_KEYS = {"note", "words", "page", "scene", "symbols", "cues", "cuePatterns", "cueForm", "uses", "narrationTo",
                   "activity", "activityTable", "tables", "says", "labels", "backdrop", "sounds",
                   "sameTimelineAs", "ask", "clips"} | kinds.fields()
FORMS = ("handOver", "closing", "resting")
ROW_KEYS = {
    "handOver": {"form", "report", "withoutScript", "extraSteps"},
    "closing": {"form", "report", "exit", "extraSteps"},
    "resting": {"form", "report", "rest", "extraSteps"},
}
ENGINE_TABLES = {"page", "cues", "cueForm", "activity", "activityTable"}


def page_row(r, tag, d):
    """The page row: the descriptor gives the form and its frames; the names and
    the frames the form implies follow from the tag and the report frame."""
    m = re.fullmatch(r"L(\d+)P(\d+)", tag)
    if not m:
        r.fail("", "a page descriptor is named L<lesson>P<page>, not '%s'" % tag)
    lesson, number = int(m.group(1)), int(m.group(2))
    row_in = r.obj(d, "page", "")
    form = r.str(row_in, "form", "page", choices=FORMS)
    r.keys(row_in, "page", ROW_KEYS[form])
    report = r.int(row_in, "report", "page", low=NARRATION_START + 1)
    row = {"LEX": "L%d" % lesson, "PACTUAL": "P%d" % number, "number": number, "report": report,
           "backLabel": "back%d" % number, "form": form}
    if form == "resting":
        rest = r.int(row_in, "rest", "page", low=report + 1)
        row.update({"PNEXT": "P1", "rest": rest, "exit": rest + 1})
    elif form == "closing":
        row["exit"] = r.int(row_in, "exit", "page", low=report + 1)
    else:
        g = r.int(row_in, "withoutScript", "page", low=0)
        row.update({"PNEXT": "P%d" % (number + 1), "withoutScript": g, "nextPage": report + g + 1,
                    "exit": report + g + 2})
    steps = r.list(row_in, "extraSteps", "page", required=False)
    if steps is not None:
        row["extraSteps"] = steps
    return row


def check_cues(r, cues, frames):
    for i, row in enumerate(cues):
        f = at("cues", i)
        if not isinstance(row, dict):
            r.fail(f, "must be an object with frame and cues")
        r.keys(row, f, {"frame", "cues"})
        r.int(row, "frame", f, low=1, high=frames)
        for j, cue in enumerate(r.list(row, "cues", f)):
            if not isinstance(cue, list) or not cue or not isinstance(cue[0], str):
                r.fail(at(join(f, "cues"), j), "must be a list naming the cue kind first")


def rows_of_patterns(r, patterns):
    """A sheet written as its patterns, each the cues of a row with the frames
    that run it, as the rows the player reads, in frame order."""
    by_frame = {}
    for i, p in enumerate(patterns):
        f = at("cuePatterns", i)
        if not isinstance(p, dict):
            r.fail(f, "must be an object with cues and frames")
        r.keys(p, f, {"cues", "frames"})
        cues = r.list(p, "cues", f)
        frames = r.list(p, "frames", f)
        if not cues or not frames:
            r.fail(f, "needs cues and the frames that run them")
        for j, frame in enumerate(frames):
            if not isinstance(frame, int) or isinstance(frame, bool):
                r.fail(at(join(f, "frames"), j), "must be a whole number")
            if frame in by_frame:
                r.fail(at(join(f, "frames"), j), "frame %d runs two patterns" % frame)
            by_frame[frame] = cues
    return [{"frame": frame, "cues": by_frame[frame]} for frame in sorted(by_frame)]


def scene(r, d, own_symbols, sounds):
    """The page's own objects in depth order of the descriptor: placements of
    shared or own symbols, and props (a caption on a disc) made here; the
    sounds its placements say go into `sounds`."""
    out = []
    for i, entry in enumerate(r.list(d, "scene", "", required=False) or []):
        f = at("scene", i)
        if not isinstance(entry, dict):
            r.fail(f, "must be an object")
        # Options and other clips no script names stand unnamed.
        r.str(entry, "name", f, required="prop" in entry)
        if "caption" in entry:
            # A question's caption, written from its word as its line is.
            text = questions.line(r, d, {"ask": r.str(entry, "caption", f)}, f)
            name = "caption_" + questions.word_of(r, d, entry["caption"], join(f, "caption"))
            own_symbols.setdefault(name, questions.caption(text))
            out.append(dict({"symbol": name}, **{k: v for k, v in entry.items() if k != "caption"}))
            continue
        if "prop" in entry:
            caption = r.str(entry, "prop", f)
            frames = r.int(entry, "frames", f, required=False, low=2, default=48)
            name = entry["name"]
            if name in own_symbols:
                r.fail(join(f, "name"), "a symbol '%s' is defined twice" % name)
            own_symbols[name] = figures.prop_symbol(caption, frames)
            placed = {k: v for k, v in entry.items() if k not in ("prop", "frames")}
            out.append(dict({"symbol": name}, **placed))
        else:
            r.str(entry, "symbol", f)
            spoken = [k for k in ("saysWord", "asks") if k in entry]
            if spoken:
                # A shared speaker saying the word, or asking the question, of
                # the frames it stands on.
                key = spoken[0]
                if len(spoken) > 1:
                    r.fail(join(f, "asks"), "a speaker says a word or asks a question, not both")
                if entry["symbol"] not in SPEAKERS:
                    r.fail(join(f, key), "'%s' is no speaker a page gives its own word" % entry["symbol"])
                word = word_of(r, d, r.str(entry, key, f), join(f, key))
                text = questions.line(r, d, {"ask": entry[key]}, f) if key == "asks" else None
                name = "%s_%s" % (entry["symbol"], word)
                if name not in own_symbols:
                    own_symbols[name] = saying(name, SPEAKERS[entry["symbol"]](), word, sounds, text)
                out.append(dict({k: v for k, v in entry.items() if k != key}, symbol=name))
                continue
            word = r.str(entry, "word", f, required=False)
            if word is None:
                out.append(entry)
                continue
            if word.startswith("="):
                # A word named by the descriptor's own table, so pages that play
                # one timeline can show their own words.
                words = r.obj(d, "words", "", required=False) or {}
                if word[1:] not in words:
                    r.fail(join(f, "word"), "names no entry of the descriptor's words")
                word = r.str(words, word[1:], "words")
            kind = kinds.worded(entry["symbol"])
            if kind:
                # A shared symbol its kind draws for the word in a symbol of the
                # page's own (a drag piece, so that the picture moves with it).
                if word not in vocabulary.words():
                    r.fail(join(f, "word"), "is no word of the vocabulary")
                placed = {k: v for k, v in entry.items() if k != "word"}
                placed["symbol"] = kind.place_for_word(own_symbols, sounds, entry["symbol"], word)
                out.append(placed)
                continue
            # An option that stands for a word: its clear face over the card of
            # the word's picture, so every option of a question looks alike but
            # for its picture.
            size = entry.get("card", [180, 180])
            if not (isinstance(size, list) and len(size) == 2 and all(isinstance(v, int) and v > 0 for v in size)):
                r.fail(join(f, "card"), "must be a width and a height")
            card = "card_%s_%dx%d" % (word, size[0], size[1])
            if card not in own_symbols:
                own_symbols[card] = figures.word_card(word, size[0], size[1])
            beneath = {k: entry[k] for k in ("x", "y", "from", "to", "keys", "scale", "scaleX", "scaleY") if k in entry}
            beneath.update({"symbol": card, "depth": r.int(entry, "depth", f, required=False, default=i + 1) - 100000})
            out.append(beneath)
            out.append({k: v for k, v in entry.items() if k not in ("word", "card")})
    return out


# Shared clips a page may place saying a word, or asking a question, of its
# own: the page gets a copy of the class that says it.
SPEAKERS = kinds.speakers()


word_of = questions.word_of


def saying(name, symbol, word, sounds, text=None):
    """The symbol with its word (or the question `text`) said from its "in" (or
    frame 2) to its last frame."""
    first = symbol.get("labels", {}).get("in", 2)
    params = symbol.get("params", {})
    last = params.get("last") or params.get("end") or symbol.get("frames", first)
    sound = "voz_" + name
    sounds[sound] = vocabulary.word_sound(word, first, last) if text is None else questions.sound(text, first, last)
    return dict(symbol, sounds=[{"frame": first, "id": sound, "stream": True, "to": last}])


def spoken_symbols(r, d, own, sounds):
    """The page's own symbols that say a word ("saysWord") or ask a question
    ("asks": a question clip, which asks it again when touched): each speaks from its start."""
    for name, symbol in list(own.items()):
        if isinstance(symbol, dict) and "asks" in symbol:
            f = join("symbols", name)
            if "sounds" in symbol or "saysWord" in symbol:
                r.fail(join(f, "asks"), "a clip that asks a question has no other sound")
            text = questions.line(r, d, {"ask": r.str(symbol, "asks", f)}, f)
            own[name] = saying(name, {k: v for k, v in symbol.items() if k != "asks"}, None, sounds, text)
            continue
        if isinstance(symbol, dict) and "saysWord" in symbol:
            f = join(join("symbols", name), "saysWord")
            word = word_of(r, d, r.str(symbol, "saysWord", join("symbols", name)), f)
            if "sounds" in symbol:
                r.fail(f, "a symbol that says a word has no other sound")
            own[name] = saying(name, {k: v for k, v in symbol.items() if k != "saysWord"}, word, sounds)


def merge_cues(rows, more):
    """The page's own cue rows with those its kind adds, one row a frame, in frame order."""
    by_frame = {}
    for row in list(rows or []) + more:
        by_frame.setdefault(row["frame"], []).extend(row["cues"])
    return [{"frame": k, "cues": by_frame[k]} for k in sorted(by_frame)]


def main_labels(r, d, row, frames):
    """The back label on the exit frame and the page's own labels (an activity's
    questions and feedbacks), each on a frame of the timeline."""
    labels = {row["backLabel"]: frames}
    own = r.obj(d, "labels", "", required=False) or {}
    for name in own:
        if name in labels:
            r.fail(join("labels", name), "is the page frame's own label")
        labels[name] = r.int(own, name, "labels", low=NARRATION_START, high=frames)
    return labels


CLIPS = kinds.clips()
SYMBOL_FORMS = kinds.forms()


def named_clip(r, field, name):
    """The clip a kind module names, made afresh for the page."""
    if name not in CLIPS:
        r.fail(field, "'%s' is no clip a kind module names (%s)" % (name, ", ".join(sorted(CLIPS))))
    return CLIPS[name]()


def named_clips(r, d):
    """The shared clips the page names in "clips", made afresh for it, first
    among its own symbols in the order named."""
    own = {}
    for i, name in enumerate(r.texts(d, "clips", "", required=False)):
        clip = named_clip(r, at("clips", i), name)
        if name in own:
            r.fail(at("clips", i), "'%s' is named twice" % name)
        own[name] = clip
    return own


def on_timeline_of(r, d, movie, reader_for):
    """A page that plays another page's timeline: every field of that page's
    descriptor but its note, under this descriptor's own fields; the page row
    is that page's with this one's keys over it (its own report frame)."""
    other = r.str(d, "sameTimelineAs", "")
    if reader_for is None:
        r.fail("sameTimelineAs", "no other descriptor can be read here")
    base_reader, base = reader_for(os.path.join(os.path.dirname(movie), other + ".json"))
    if "sameTimelineAs" in base:
        r.fail("sameTimelineAs", "%s plays another page's timeline itself" % other)
    out = {k: v for k, v in base.items() if k not in ("note", "page")}
    out.update({k: v for k, v in d.items() if k not in ("sameTimelineAs", "page")})
    out["page"] = dict(base_reader.obj(base, "page", "", required=False) or {},
                       **(r.obj(d, "page", "", required=False) or {}))
    return out


def build(r, movie, d, reader_for=None):
    tag = os.path.splitext(os.path.basename(movie))[0]
    r.keys(d, "", DESCRIPTOR_KEYS)
    if "sameTimelineAs" in d:
        d = on_timeline_of(r, d, movie, reader_for)
    row = page_row(r, tag, d)
    frames = row["exit"]
    own = named_clips(r, d)
    for name, symbol in (r.obj(d, "symbols", "", required=False) or {}).items():
        if name in own:
            r.fail(join("symbols", name), "is a clip the page names in clips; define it once")
        if isinstance(symbol, str):
            # A named clip made in its place among the page's own symbols, so
            # that the package keeps the order the page gives.
            if symbol != "clip":
                r.fail(join("symbols", name), "a symbol written as a text is the clip of its name: \"clip\"")
            own[name] = named_clip(r, join("symbols", name), name)
            continue
        form = next((k for k in SYMBOL_FORMS if isinstance(symbol, dict) and k in symbol), None)
        own[name] = SYMBOL_FORMS[form](r, join("symbols", name), symbol) if form else symbol
    for field, define in kinds.with_hook("define"):
        if field in d:
            define(r, d, own)
    scene_sounds = {}
    spoken_symbols(r, d, own, scene_sounds)
    placements = scene(r, d, own, scene_sounds)
    uses = PAGE_USES + [u for u in r.texts(d, "uses", "", required=False) if u not in PAGE_USES]
    # A kind's field made into the page's clips and placements, and where the
    # kind says so its activity table, demo cues and sounds.
    expansions = [expand(r, d, row, uses, own, scene_sounds)
                  for field, expand in kinds.with_hook("expand") if field in d]
    made = [e.activity for e in expansions if e.activity]
    for e in expansions:
        placements = placements + e.scene
    if "main" in own:
        r.fail("symbols.main", "the page's main timeline is made by the generator")
    backdrop = r.str(d, "backdrop", "", required=False, default="classroom", choices=figures.BACKDROP_NAMES)
    narration_to = r.int(d, "narrationTo", "", required=False, low=NARRATION_START, high=frames,
                         default=row["report"] - 1)
    tables = {"page": row}
    extra = r.obj(d, "tables", "", required=False) or {}
    for k in extra:
        if k in ENGINE_TABLES:
            r.fail(join("tables", k), "is a descriptor field of its own")
    tables.update(extra)
    # The activity the page hosts, by kind, with that kind's own table; its
    # engine reads the table, so it passes through as written.
    if made:
        tables["activity"], tables["activityTable"] = made[0]
    elif "activity" in d:
        tables["activity"] = r.str(d, "activity", "")
        tables["activityTable"] = r.obj(d, "activityTable", "", required=False) or {}
    elif "activityTable" in d:
        r.fail("activityTable", "a table for no activity (name its kind in \"activity\")")
    cues = r.list(d, "cues", "", required=False)
    patterns = r.list(d, "cuePatterns", "", required=False)
    if patterns is not None:
        if cues is not None:
            r.fail("cuePatterns", "a sheet is given either as its rows (cues) or as its patterns, not both")
        cues = rows_of_patterns(r, patterns)
    if cues is not None:
        check_cues(r, cues, frames)
    more = [row for e in expansions for row in e.cues]
    if more:
        cues = merge_cues(cues, more)
    if cues is not None:
        tables["cues"] = cues
        form = r.obj(d, "cueForm", "", required=False)
        if form is not None:
            tables["cueForm"] = form
    elif "cueForm" in d:
        r.fail("cueForm", "states the form of a cue sheet the page does not have")
    narration_sounds, narration_placed = narration.sounds(r, d, cues, NARRATION_START, narration_to)
    own["main"] = {
        "frames": frames,
        "labels": main_labels(r, d, row, frames),
        "draw": figures.BACKDROPS[backdrop] +
                [{"text": tag + "  ${frame}", "box": [860, 60, 150, 20], "style": "bg", "debug": True}],
        "placements": placements + figures.frame_placements(),
    }
    if narration_placed:
        own["main"]["sounds"] = narration_placed
    doc = {}
    if "note" in d:
        doc["_note"] = r.str(d, "note", "")
    doc.update({
        "kind": "page",
        "uses": uses,
        "sounds": narration_sounds,
        "tables": tables,
        "symbols": own,
    })
    for e in expansions:
        doc["sounds"].update(e.sounds)
    doc["sounds"].update(scene_sounds)
    # The page's own sounds beside the narration, as a package writes them.
    for k, v in questions.sounds(r, d, r.obj(d, "sounds", "", required=False) or {}, "sounds").items():
        if k in doc["sounds"]:
            r.fail(join("sounds", k), "is a sound the generator makes")
        doc["sounds"][k] = v
    return doc
