"""The shared option and feedback definitions of the pick-one pages."""
import questions
import vocabulary
from descriptor import at, join
from figures import PAGE_STYLES, clear_option

FEED = [("audio_drag_nok_mc_75", 1), ("audio_drag_nok_mc2_88", 2), ("audio_drag_nok_mc3_99", 3), ("audio_drag_nok_mc4_108", 4),
        ("audio_drag_nok_mc5_117", 5), ("audio_drag_nok_mc6_126", 6), ("audio_drag_nok_mc7_135", 7),
        ("audio_drag_nok_mc8_138", 8), ("audio_drag_nok_mc9_141", 9), ("audio_drag_nok_mc10_144", 10)]
WRONG = ["seleccionMal_btn_84", "seleccionMal_btncopia_98", "seleccionMal_btncopia2_107", "seleccionMal_btncopia3_116",
         "seleccionMal_btncopia4_125", "seleccionMal_btncopia5_134", "seleccionMal_btncopia6_137",
         "seleccionMal_btncopia7_140", "seleccionMal_btncopia8_143", "seleccionMal_btncopia9_146"]
def feedback(caption, last, action, style):
    p = {"last": last}
    p.update(action)
    return {"behaviour": "kit.feedback", "params": p, "frames": last,
            "drawings": [{"from": 2, "to": last, "ops": [{"rect": [0, 0, 300, 120], "style": style},
                                                         {"text": {"good": "Very good!", "bad": "Try again!"}[style],
                                                          "box": [0, 40, 300, 40], "style": style},
                                                         {"text": caption + " ${frame}", "box": [0, 84, 300, 24],
                                                          "style": style, "debug": True}]}]}

def option(caption, params, style):
    """An option of the label-table pages: a clear face over the card its page
    places beneath it for each question (the style is the developer's caption's only)."""
    del style
    return {"behaviour": "kit.answer", "params": params, "draw": clear_option(caption, 200, 150)}


def label_table_clips():
    """L3P3's options and feedback clips, which L4P1 places too."""
    s = {"S_83": feedback("bien", 63, {"labelFrom": "nextLabel", "via": "goOn"}, "good")}
    for name, k in FEED:
        s[name] = feedback("mal · pregunta %d" % k, 134, {"label": "p%d" % k, "via": "askAgain"}, "bad")
    s["seleccionBien_btn_86"] = option("bien", {"start": "bien_mc"}, "optionRight")
    for k, name in enumerate(WRONG):
        s[name] = option("mal · pregunta %d" % (k + 1), {"start": "mal_mc" if k == 0 else "mal%d_mc" % (k + 1)}, "optionWrong")
    s["seleccionMal_btncopia_96"] = option("mal · pregunta 1 · otra vez", {"start": "mal_mc", "label": "p1"}, "optionWrong")
    return {"_note": "The options and feedback clips of the ten-question label-table pages (L3P3, L4P1): the right option of every question starts bien_mc, whose end goes on to the label in nextLabel; each question's wrong option starts its own wrong feedback, whose end asks the question again.",
           "styles": {**{k: PAGE_STYLES[k] for k in ("card", "optionCaption", "cross")},
                      "good": {"fill": "#c8f0c8", "line": "#2e7d32", "lineWidth": 3, "color": "#1b5e20", "size": 26, "bold": True},
                      "bad": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 24, "bold": True}},
           "symbols": s}


def own_feedback_wrong(caption, label, style="optionWrong"):
    """A wrong option that is its own feedback: rests on frame 1, a touch plays
    it from "in", and its frame 27 stops it and sends the page to the label."""
    del style
    face = clear_option(caption, 180, 180)
    return {"behaviour": "kit.answer", "params": {"stop": True, "playFrom": "in", "actAt": 27, "label": label},
            "frames": 27, "labels": {"in": 2},
            "drawings": [{"from": 1, "to": 1, "ops": face},
                         {"from": 2, "to": 27, "ops": face + [{"path": "M30 30 L150 150 M150 30 L30 150", "style": "cross"},
                                                              {"text": "${frame}", "box": [0, 4, 180, 20],
                                                               "style": "optionCaption", "debug": True}]}]}


def jump_option(caption, label, stop, style="optionRight"):
    """An option whose touch sends the page to the label at once."""
    del style
    return {"behaviour": "kit.answer", "params": {"label": label, "stop": stop}, "draw": clear_option(caption, 180, 180)}


# The six questions' right and wrong option classes of the own-feedback pages
# that share one timeline (L4P6, L8P5).
OWN_FEEDBACK = [("S_113", "S_109"), ("S_122", "S_123"), ("S_129", "S_130"), ("S_136", "S_137"), ("S_144", "S_143"),
                ("S_150", "S_151")]


def own_feedback_clips():
    s = {}
    for k, (right, wrong) in enumerate(OWN_FEEDBACK, 1):
        # A right option stays on its frame 1 while the page moves on.
        s[right] = jump_option("bien · pregunta %d" % k, "bien%d" % k, True)
        s[wrong] = own_feedback_wrong("mal · pregunta %d" % k, "p%d" % k)
    return {"_note": "The options of the six-question own-feedback pages: question K's right option sends the page to bienK at once and rests on its frame 1; its wrong option plays its own feedback from \"in\" and at its frame 27 sends the page back to pK.",
            "styles": {k: PAGE_STYLES[k] for k in ("card", "optionCaption", "cross")},
            "symbols": s}


OPTION_STYLES = {"right": "optionRight", "wrong": "optionWrong", "still": "prop"}


def options(r, d, own):
    """A page's own options, written as a list of {class, kind, frames, params,
    word}: each becomes a kit.answer symbol (or, of kind "still", a picture that
    takes no touch) drawn as a card showing its word's picture, its class and
    kind, and on an animation's frames the frame; an animation runs from "in"
    (frame 2) to its last frame."""
    for i, entry in enumerate(r.list(d, "options", "", required=False) or []):
        f = at("options", i)
        if not isinstance(entry, dict):
            r.fail(f, "must be an object")
        r.keys(entry, f, {"class", "kind", "frames", "params", "word"})
        name = r.str(entry, "class", f)
        kind = r.str(entry, "kind", f, choices=tuple(OPTION_STYLES))
        frames = r.int(entry, "frames", f, required=False, low=1, default=1)
        word = r.str(entry, "word", f, required=False)
        if word is not None:
            # "=key": the descriptor's words, the table its questions are asked from.
            word = questions.word_of(r, d, word, join(f, "word"))
        if name in own:
            r.fail(join(f, "class"), "a symbol '%s' is defined twice" % name)
        # Right and wrong alike but for the word's picture; the class and kind
        # are the developer's caption.
        caption = "%s · %s" % (name, {"right": "bien", "wrong": "mal", "still": "-"}[kind])
        card = [{"rect": [0, 0, 180, 180], "style": "card"}]
        if word:
            card.append({"picture": word, "box": [30, 20, 120, 120]})
        else:
            # A class that stands for a different word on each question: a clear
            # face over the card its scene entry lays beneath it.
            card = clear_option(caption, 180, 180)[:1]

        def shown(with_frame):
            ops = card + [{"text": caption, "box": [0, 150, 180, 20], "style": "optionCaption", "debug": True}]
            if with_frame:
                ops.append({"text": "${frame}", "box": [0, 4, 180, 20], "style": "optionCaption", "debug": True})
            return ops
        sym = {"frames": frames}
        if frames > 1:
            sym["labels"] = {"in": 2}
            sym["drawings"] = [{"from": 1, "to": 1, "ops": shown(False)}, {"from": 2, "to": frames, "ops": shown(True)}]
        else:
            sym["draw"] = shown(False)
        if kind == "still":
            if "params" in entry:
                r.fail(join(f, "params"), "a still picture takes no touch")
        else:
            sym["behaviour"] = "kit.answer"
            params = r.obj(entry, "params", f)
            if frames > 1 and "playFrom" not in params:
                # An animation that says nothing of how it plays plays from "in"
                # and acts on its last frame.
                params = {"stop": True, "playFrom": "in", "actAt": frames, **params}
            sym["params"] = params
        own[name] = sym


# Clips that pick-one pages define alike; a page names those it places in
# "clips" instead of writing them.
def shine():
    """A glint resting on frames 1 and 24 that plays its frames between."""
    return {"behaviour": "kit.rest", "params": {"frames": [1, 24]}, "frames": 24,
            "drawings": [{"from": 2, "to": 24, "ops": [{"ellipse": [0, 0, 40, 40], "style": "prop"},
                                                       {"text": "brillo ${frame}", "box": [-20, 42, 80, 16],
                                                        "style": "prop"}]}]}


def wrong_sound():
    """The "no" a wrong answer starts from "in": it sounds once and rests on frame 1 again."""
    return {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 24, "labels": {"in": 2},
            "drawings": [{"from": 2, "to": 24,
                          "ops": [{"rect": [0, 0, 120, 40], "style": "optionWrong"},
                                  {"path": "M48 8 L72 32 M72 8 L48 32", "style": "cross"},
                                  {"text": "no", "box": [4, 2, 112, 18], "style": "optionWrong", "debug": True},
                                  {"text": "audio_nok_mc ${frame}", "box": [4, 22, 112, 18],
                                   "style": "optionWrong", "debug": True}]}],
            "sounds": [{"frame": 2, "id": "nok"}]}


def clear_answer(r, f, symbol):
    """An option written as {"clearOption": {caption, size, captionAt: [y, h],
    frames, frameAt, cross}, "params"}: a clear face over the card its scene
    lays beneath it, its caption the developer's. Without frames it only acts
    on a touch; with them a touch plays it from "in" (frame 2), its caption
    moved up to y 40 with the frame beneath at frameAt and, where cross, a
    cross over it, and its last frame stops it and acts."""
    r.keys(symbol, f, {"clearOption", "params"})
    face = join(f, "clearOption")
    spec = r.obj(symbol, "clearOption", f)
    r.keys(spec, face, {"caption", "right", "wrong", "size", "captionAt", "frames", "frameAt", "cross"})
    kinds = [k for k in ("caption", "right", "wrong") if k in spec]
    if len(kinds) != 1:
        r.fail(face, "gives its caption, or its question as right or wrong (one of them)")
    if kinds[0] == "caption":
        caption = r.str(spec, "caption", face)
    else:
        # Question K's option is captioned by its kind and K; a wrong one that
        # plays its frames shows a cross over them.
        caption = "%s · pregunta %d" % ({"right": "bien", "wrong": "mal"}[kinds[0]], r.int(spec, kinds[0], face, low=1))
    size = r.int(spec, "size", face, low=1)
    at_caption = r.wholes(spec, "captionAt", face)
    if len(at_caption) != 2:
        r.fail(join(face, "captionAt"), "must be [y, height]")
    y, h = at_caption
    params = r.obj(symbol, "params", f)

    def ops(at_y, *more):
        return [{"rect": [0, 0, size, size], "style": "card", "alpha": 0, "lineAlpha": 0},
                {"text": caption, "box": [0, at_y, size, h], "style": "optionCaption", "debug": True}] + list(more)
    frames = r.int(spec, "frames", face, required=False, low=2)
    if frames is None:
        return {"behaviour": "kit.answer", "params": params, "draw": ops(y)}
    playing = ops(40, {"text": "${frame}", "box": [0, r.int(spec, "frameAt", face), size, 30],
                       "style": "optionCaption", "debug": True})
    if spec.get("cross", "wrong" in spec):
        a, b = size // 5, size - size // 5
        playing.append({"path": "M%d %d L%d %d M%d %d L%d %d" % (a, a, b, b, b, a, a, b), "style": "cross"})
    return {"behaviour": "kit.answer", "params": {"stop": True, "playFrom": "in", "actAt": frames, **params},
            "frames": frames, "labels": {"in": 2},
            "drawings": [{"from": 1, "to": 1, "ops": ops(y)}, {"from": 2, "to": frames, "ops": playing}]}


def vocabulary_word(r, f, v):
    word = r.text(v, f)
    if word not in vocabulary.words():
        r.fail(f, "is no word of the vocabulary")
    return word


def picture_card(r, f, symbol):
    """{"pictureCard": word}: the card a pick-one page lays beneath a clear option, its
    word's picture on a plain ground."""
    r.keys(symbol, f, {"pictureCard"})
    word = vocabulary_word(r, join(f, "pictureCard"), symbol["pictureCard"])
    return {"draw": [{"rect": [0, 0, 160, 160], "style": "prop"}, {"picture": word, "box": [20, 14, 120, 120]}]}


def tap_option(r, f, symbol):
    """{"tapOption": {right | wrong, tag, frames}, "params"}: a clear option over
    the card beneath it, its class (and tag) the developer's caption. Question
    K's right option ("right": K) sends the page to bienK and stops; its wrong
    option ("wrong": K) with frames plays its own "no" from "in" and at its last
    frame sends the page back to pK; params written are added to those."""
    r.keys(symbol, f, {"tapOption", "params"})
    face = join(f, "tapOption")
    spec = r.obj(symbol, "tapOption", f)
    r.keys(spec, face, {"right", "wrong", "tag", "frames"})
    if "right" in spec and "wrong" in spec:
        r.fail(join(face, "wrong"), "an option is right or wrong, not both")
    written = r.obj(symbol, "params", f, required=False) or {}
    frames = r.int(spec, "frames", face, required=False, low=2)
    params = {}
    tag = r.str(spec, "tag", face, required=False)
    if "right" in spec:
        if frames is not None:
            r.fail(join(face, "frames"), "a right option acts on the touch itself")
        tag = "bien%d" % r.int(spec, "right", face, low=1)
        params = {"label": tag, "stop": True}
    elif "wrong" in spec:
        if frames is None:
            r.fail(join(face, "frames"), "is missing (a wrong option that asks again plays its frames first)")
        tag = "p%d" % r.int(spec, "wrong", face, low=1)
        params = {"stop": True, "playFrom": "in", "actAt": frames, "label": tag}
    elif frames is not None:
        r.fail(join(face, "frames"), "only a wrong option that asks again plays frames")
    for k in written:
        if k in params:
            r.fail(join(join(f, "params"), k), "follows from the option's question")
    params.update(written)
    caption = "%s · %s" % (f.rsplit(".", 1)[-1], tag) if tag else f.rsplit(".", 1)[-1]
    clear = {"rect": [0, 0, 160, 160], "style": "prop", "alpha": 0}
    resting = [clear, {"text": caption + " ${frame}", "box": [0, 136, 160, 20], "style": "prop", "debug": True}]
    if frames is None:
        return {"behaviour": "kit.answer", "params": params, "draw": resting}
    return {"frames": frames, "labels": {"in": 2},
            "drawings": [{"from": 1, "to": 1, "ops": resting},
                         {"from": 2, "to": frames, "ops": [
                             {"rect": [0, 0, 160, 160], "style": "optionWrong", "alpha": 0.6},
                             {"text": "${frame}", "box": [0, 60, 160, 40], "style": "optionWrong", "debug": True},
                             {"text": caption, "box": [0, 136, 160, 20], "style": "optionWrong", "debug": True}]}],
            "behaviour": "kit.answer", "params": params}


def question_clip(r, f, symbol):
    """{"questionClip": {"asks", "park", "last"}}: a clip that asks its question
    from "in" (frame 2) to its last frame and parks the page at its label, and
    rests on the frame after ("normal")."""
    r.keys(symbol, f, {"questionClip"})
    g = join(f, "questionClip")
    spec = r.obj(symbol, "questionClip", f)
    r.keys(spec, g, {"asks", "park", "last"})
    asks = r.str(spec, "asks", g)
    park = r.str(spec, "park", g)
    last = r.int(spec, "last", g, low=2)
    name = f.rsplit(".", 1)[-1]

    def ops(style, caption, debug=True):
        shown = {"text": caption, "box": [0, 14, 200, 24], "style": style}
        if debug:
            shown["debug"] = True
        return [{"rect": [0, 0, 200, 50], "style": style}, {"picture": "speaker", "box": [84, 9, 32, 32]}, shown]
    return {"asks": asks, "behaviour": "kit.prompt", "params": {"last": last, "park": park}, "frames": last + 1,
            "labels": {"in": 2, "normal": last + 1},
            "drawings": [{"from": 1, "to": 1, "ops": ops("prop", "?") + [
                             {"text": name, "box": [0, 36, 200, 14], "style": "prop", "debug": True}]},
                         {"from": 2, "to": last, "ops": ops("teacher", "in ${frame}", False)},
                         {"from": last + 1, "to": last + 1, "ops": ops("prop", "normal")}]}


def counter(r, f, symbol):
    """{"counter": {"word", "label"}}: a counter resting dark on frame 1 that,
    started from its label (frame 2), lights with its word's picture and rests
    lit on its frame 30."""
    r.keys(symbol, f, {"counter"})
    g = join(f, "counter")
    spec = r.obj(symbol, "counter", f)
    r.keys(spec, g, {"word", "label"})
    word = vocabulary_word(r, join(g, "word"), spec.get("word"))
    label = r.str(spec, "label", g)
    return {"behaviour": "kit.rest", "params": {"frames": [1, 30]}, "frames": 30, "labels": {label: 2},
            "drawings": [{"from": 1, "to": 1, "ops": [
                             {"ellipse": [0, 0, 70, 70], "style": "bg"},
                             {"text": label, "box": [0, 72, 70, 16], "style": "bg", "debug": True}]},
                         {"from": 2, "to": 30, "ops": [
                             {"ellipse": [0, 0, 70, 70], "style": "prop"},
                             {"picture": word, "box": [12, 12, 46, 46]},
                             {"text": label + " ${frame}", "box": [0, 72, 70, 16], "style": "bg", "debug": True}]}]}


# The kind's declaration (kinds.py).
KINDS = ("pickOne",)
FORMS = {"clearOption": clear_answer, "pictureCard": picture_card, "tapOption": tap_option,
         "questionClip": question_clip, "counter": counter}
CLIPS = {"brillo": shine, "audio_nok": wrong_sound}
SHARED = {"content/shared/label_table_clips.json": label_table_clips,
          "content/shared/own_feedback_clips.json": own_feedback_clips}
FIELD = "options"
define = options
