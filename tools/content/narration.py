"""A page's narration: every line its own sound, started by the page's main
timeline on the frame where the line belongs.

A line of `says` given as a text speaks in the next talking span of the cue
sheet (a mouth talks from a MouthOpen to its next open or close); a line given
as {"frame": F, "line": "..."} speaks from frame F, for a page or a stretch
without mouth cues (a question's line on its question's frame, a closing line
on the closing frame). A line may ask a question instead of giving its text,
{"ask": "=q1"} in a talking span or {"frame": F, "ask": "=q1"} on a frame:
its words are written from the question's word (questions.py). Each line's sound is a stream from its frame to the
frame before the next line begins (or its span closes), so a line begun when
the page stops to wait plays to its end, the lines after it wait for their
frames, and a page that jumps back to ask again says the line again.
"""
import json
import os

import questions
from descriptor import at

FRAME_RATE = 24
SOUND_PREFIX = "narracion_"
VOICES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "voices", "voices.json")


def voices():
    with open(VOICES_FILE, encoding="utf-8") as f:
        return json.load(f)


def talking_spans(cues, first, last):
    """The cue sheet's talking spans inside frames first..last, in order: a
    mouth talks from a MouthOpen to its next MouthOpen or MouthClose; a mouth
    whose first cue closes it talked as placed until then, unless another
    talker's span falls in that time (one voice speaks at a time; the mouths
    that talk as placed then move without words); the last span lasts to the
    narration's end. Each span is (open frame, close frame, talker), the close
    frame the first one after the span."""
    talking = {}  # mouth -> frame it opened on
    seen = set()
    spans = []
    placed = set()  # spans a mouth talked as placed, not opened by a cue
    for entry in sorted(cues, key=lambda e: e["frame"]):
        frame = entry["frame"]
        for cue in entry["cues"]:
            # A Wait names no clip; only mouth cues make talking spans.
            if cue[0] not in ("MouthOpen", "MouthClose"):
                continue
            kind, target = cue[0], cue[1]
            if target not in seen:
                seen.add(target)
                if kind == "MouthClose":
                    talking[target] = first
            if target in talking and talking[target] < frame:
                span = (talking[target], frame, target.split(".")[0])
                spans.append(span)
                if kind == "MouthClose" and talking[target] == first and not any(
                        c[0] == "MouthOpen" and c[1] == target
                        for e in cues if e["frame"] < frame for c in e["cues"]):
                    placed.add(span)
            talking.pop(target, None)
            if kind == "MouthOpen":
                talking[target] = frame
    for target, opened in talking.items():
        if target in seen:
            spans.append((opened, last + 1, target.split(".")[0]))

    def overlaps(s, o):
        return s is not o and s[0] < o[1] and o[0] < s[1]
    spans = [s for s in spans if s not in placed or not any(overlaps(s, o) for o in spans)]
    spans = [(max(a, first), min(b, last + 1), t) for a, b, t in spans if a <= last and b > first]
    return sorted(spans)


def in_span(e):
    """A line that speaks in the next talking span: a text, or a question with no frame."""
    return isinstance(e, str) or (isinstance(e, dict) and "ask" in e and "frame" not in e)


def lines(r, says, cues, first, last, d=None):
    """The spoken lines of `says`, each (index in says, first frame, close
    frame, text, voice), in frame order; an empty text leaves its span to the
    mouth alone and makes no line. `d` is the descriptor whose words the
    questions name."""
    spoken = voices()
    spans = talking_spans(cues or [], first, last)

    def text_of(i, e):
        if isinstance(e, str):
            return e
        if "line" in e and "ask" in e:
            r.fail(at("says", i), "gives its words either as a line or as the question it asks, not both")
        if "ask" in e:
            return questions.line(r, d or {}, e, at("says", i))
        return r.str(e, "line", at("says", i))
    texts = [(i, e) for i, e in enumerate(says) if in_span(e)]
    if texts and not spans:
        r.fail(at("says", texts[0][0]), "needs its frame: the page has no talking span for it "
               "({\"frame\": F, \"line\": \"...\"})")
    if texts and len(texts) != len(spans):
        r.fail("says", "has %d lines for the %d talking spans of the cue sheet (a line outside them names "
               "its frame: {\"frame\": F, \"line\": \"...\"})" % (len(texts), len(spans)))
    out = []
    for (i, e), (a, b, talker) in zip(texts, spans):
        if not isinstance(e, str):
            r.keys(e, at("says", i), {"ask", "as", "voice"})
        text = text_of(i, e)
        if text.strip():
            voice = spoken["talkers"].get(talker, spoken["default"])
            if not isinstance(e, str):
                voice = r.str(e, "voice", at("says", i), required=False, default=voice, choices=sorted(spoken["voices"]))
            out.append([i, a, b, text, voice])
    for i, e in enumerate(says):
        if in_span(e):
            continue
        f = at("says", i)
        if not isinstance(e, dict):
            r.fail(f, "must be a line of English, or {\"frame\": F, \"line\": \"...\"}")
        r.keys(e, f, {"frame", "line", "voice", "ask", "as"})
        frame = r.int(e, "frame", f, low=first, high=last)
        text = text_of(i, e)
        voice = r.str(e, "voice", f, required=False, default=spoken["default"], choices=sorted(spoken["voices"]))
        out.append([i, frame, None, text, voice])
    out.sort(key=lambda l: l[1])
    for n, l in enumerate(out):
        if n and out[n - 1][1] == l[1]:
            r.fail(at("says", l[0]), "starts on frame %d as line %d does" % (l[1], out[n - 1][0] + 1))
        # A line placed by frame has the room up to the next line; one in a
        # talking span ends where its span closes or the next line begins.
        following = out[n + 1][1] if n + 1 < len(out) else last + 1
        l[2] = following if l[2] is None else min(l[2], following)
    if not out:
        r.fail("says", "must hold a line that is spoken")
    return [tuple(l) for l in out]


def sounds(r, d, cues, first, last):
    """The narration's sounds and their placements on the main timeline."""
    says = r.list(d, "says", "", required=False)
    if says is None:
        return {}, []
    library, placed = {}, []
    for i, a, b, text, voice in lines(r, says, cues, first, last, d):
        sid = "%s%d" % (SOUND_PREFIX, i + 1)
        library[sid] = {"ms": round((b - a) * 1000 / FRAME_RATE), "says": text, "voice": voice}
        placed.append({"frame": a, "id": sid, "stream": True, "to": b - 1})
    return library, placed
