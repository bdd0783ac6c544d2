"""The step-click pages' clips written short: the companion the child drives a
step a click, Randy's lines, the number cards with their done star, and the
strip that shows and says the numbers."""
from descriptor import at, join

# Randy talks from frame 2; his beak stops at frame 24.
TALK_MOUTH, TALK_HALT = "randy.pico", 24
# A number card plays to frame 37 and ends its animation on 38, its tick showing to 40.
CARD_END, CARD_FRAMES = 38, 40
# The number strip shows each number for 18 frames, from frame 2.
STRIP_STEP = 18


def spec_of(r, f, symbol, key, allowed):
    r.keys(symbol, f, {key})
    spec = r.obj(symbol, key, f)
    r.keys(spec, join(f, key), allowed)
    return spec, join(f, key)


def own_name(field):
    """The page's own symbol a form is written in ("symbols.<name>")."""
    return field.split(".", 1)[1]


def companion(r, f, symbol):
    """{"companion": {"picture", "holds", "end"}}: the figure the clicks drive,
    resting on each hold frame and stepping aside between them to the next;
    its caption (the developer's) is the picture's name, capitalised."""
    spec, f = spec_of(r, f, symbol, "companion", {"picture", "holds", "end"})
    picture = r.str(spec, "picture", f)
    holds = r.wholes(spec, "holds", f, low=1)
    end = r.int(spec, "end", f, low=2)
    if not holds or holds[0] != 1:
        r.fail(join(f, "holds"), "the first hold is frame 1")
    name, steps = picture.capitalize(), len(holds)

    def look(dx, caption):
        return [{"ellipse": [dx, 0, 140, 180], "style": "body"}, {"picture": picture, "box": [20 + dx, 20, 100, 100]},
                {"text": caption, "box": [dx, 140, 140, 20], "style": "body", "debug": True}]
    drawings = []
    for k, hold in enumerate(holds):
        to = holds[k + 1] - 1 if k + 1 < steps else end
        if to <= hold:
            r.fail(at(join(f, "holds"), k), "must come before the next hold and the end")
        drawings.append({"from": hold, "to": hold, "ops": look(0, "%s %d/%d" % (name, k, steps))})
        drawings.append({"from": hold + 1, "to": to, "ops": look(10, "%s → %d ${frame}" % (name, k + 1))})
    return {"behaviour": "stepClick.companion", "params": {"holds": holds, "end": end}, "frames": end,
            "drawings": drawings}


def talk(r, f, symbol):
    """{"talk": {"stop", "sound"}}: a line of Randy's, heard from frame 2, his
    beak talking to frame 24; the clip stops on its last frame, stop."""
    spec, f = spec_of(r, f, symbol, "talk", {"stop", "sound"})
    stop = r.int(spec, "stop", f, low=TALK_HALT)
    return {"behaviour": "stepClick.talk", "params": {"mouth": TALK_MOUTH, "halt": TALK_HALT, "stop": stop},
            "frames": stop, "sounds": [{"frame": 2, "id": r.str(spec, "sound", f)}]}


def number_card(r, f, symbol):
    """{"numberCard": {"word", "words", "label"} or {"word", "sound"}}: a
    number's card; a click plays it, and at its end it either sends the clip
    "words" to "label" or has said its own sound, and shows the done star."""
    caption = own_name(f)
    spec, f = spec_of(r, f, symbol, "numberCard", {"word", "words", "label", "sound"})
    word = r.str(spec, "word", f)
    params = {"end": CARD_END}
    if "sound" in spec:
        for k in ("words", "label"):
            if k in spec:
                r.fail(join(f, k), "a card that says its own sound sends no other clip on")
    else:
        params.update(words=r.str(spec, "words", f), label=r.str(spec, "label", f))
    number = [{"picture": word, "box": [12, 6, 60, 60]},
              {"text": word, "box": [0, 62, 84, 22], "style": "optionWrong"}]

    def named(frame):
        return {"text": caption + (" ${frame}" if frame else ""), "box": [0, -16, 84, 14], "style": "optionCaption",
                "debug": True}
    out = {"behaviour": "stepClick.number", "params": params, "frames": CARD_FRAMES,
           "drawings": [
               {"from": 1, "to": 1, "ops": [{"rect": [0, 0, 84, 84], "style": "card"}] + number + [named(False)]},
               {"from": 2, "to": CARD_END - 1,
                "ops": [{"ellipse": [0, 0, 84, 84], "style": "optionRight"}] + number + [named(True)]},
               {"from": CARD_END, "to": CARD_FRAMES,
                "ops": [{"rect": [0, 0, 84, 84], "style": "card"},
                        {"rect": [-3, -3, 90, 90], "style": "optionRight", "fill": "none"}] + number +
                       [{"path": "M60 70 L66 78 L80 60", "style": "optionRight", "fill": "none", "lineWidth": 4},
                        named(True)]}],
           "placements": [{"symbol": "bien_star", "name": "bien_mc", "x": 60, "y": 0}]}
    if "sound" in spec:
        out["sounds"] = [{"frame": 2, "id": r.str(spec, "sound", f)}]
    return out


def number_strip(r, f, symbol):
    """{"numberStrip": [[word, label], ...]}: each number shown and said in
    turn for 18 frames from its label, the strip resting between."""
    r.keys(symbol, f, {"numberStrip"})
    rows = r.items(symbol, "numberStrip", f)
    shown = []
    for g, row in rows:
        if not (isinstance(row, list) and len(row) == 2):
            r.fail(g, "must be [word, label]")
        shown.append((r.text(row[0], at(g, 0)), r.text(row[1], at(g, 1))))
    if not shown:
        r.fail(join(f, "numberStrip"), "shows no number")
    starts = [2 + STRIP_STEP * k for k in range(len(shown))]
    last = starts[-1] + STRIP_STEP - 1
    return {"behaviour": "kit.rest", "params": {"frames": [1] + [s + STRIP_STEP - 1 for s in starts]},
            "frames": last, "labels": {label: s for (_, label), s in zip(shown, starts)},
            "drawings": [{"from": s, "to": s + STRIP_STEP - 1,
                          "ops": [{"rect": [0, 0, 160, 40], "style": "phone"}, {"picture": word, "box": [4, 4, 32, 32]},
                                  {"text": word, "box": [40, 10, 116, 20], "style": "phone"}]}
                         for (word, _), s in zip(shown, starts)],
            "sounds": [{"frame": s, "id": "numero_" + label} for (_, label), s in zip(shown, starts)]}


def done_star():
    """The star a number card shows when done (its bien_mc)."""
    return {"draw": [{"path": "M15 2 L18 11 L27 11 L20 17 L23 26 L15 20 L7 26 L10 17 L3 11 L12 11 Z", "style": "prop"}]}


# The kind's declaration (kinds.py).
KINDS = ("stepClick",)
SHARED = {}
CLIPS = {"bien_star": done_star}
FORMS = {"companion": companion, "talk": talk, "numberCard": number_card, "numberStrip": number_strip}
