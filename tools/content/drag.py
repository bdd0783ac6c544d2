"""The clips the drag-and-drop pages place: pieces and targets (each drawn
around its origin, so a piece that follows the pointer by its origin stays
under it), the landing sounds and marks parked on frame 1, the wrong-drop,
closing and applause clips, and the prompt clips of the rounds page.

A page places a piece or a target for a word (a scene entry's "word"): the
generator writes the word's picture into the piece's own symbol, so that the
picture moves with the piece, and every piece of a page looks alike but for
its picture; its target shows the same picture faded, with the word, and
its landing sound (placed for the piece's word) says the word."""
import vocabulary
from figures import rect, text

STYLES = {
    "piece": {"fill": "#9dc3e6", "line": "#1f4e79", "lineWidth": 3, "color": "#1f4e79", "size": 14, "bold": True},
    "placed": {"fill": "#c5e0b4", "line": "#385723", "lineWidth": 3, "color": "#385723", "size": 14, "bold": True},
    "slot": {"fill": "#ffffff", "line": "#7f7f7f", "lineWidth": 3, "color": "#7f7f7f", "size": 12},
    "filled": {"fill": "#e2f0d9", "line": "#385723", "lineWidth": 3, "color": "#385723", "size": 12},
    "speaker": {"fill": "#fff2cc", "line": "#7f6000", "lineWidth": 2, "color": "#7f6000", "size": 11},
    "mark": {"fill": "#38a169", "line": "#1c5534", "color": "#ffffff", "size": 14, "bold": True},
    "wrong": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 16, "bold": True},
    "tick": {"fill": "none", "line": "#ffffff", "lineWidth": 4},
    # What shows of a target's picture through it: a shadow for the piece to fill.
    "veil": {"fill": "#ffffff", "alpha": 0.6},
    "slotWord": {"color": "#404040", "size": 13, "bold": True},
}

PIECE = 90   # a piece's side, centred on its origin
TARGET = 110


def piece_ops(style, word=None):
    h = PIECE // 2
    ops = [rect(-h, -h, PIECE, PIECE, style)]
    if word:
        ops.append({"picture": word, "box": [-h + 10, -h + 10, PIECE - 20, PIECE - 20]})
    return ops + [text("${name}", [-h, h - 16, PIECE, 14], style, debug=True)]


def target_ops(style, word=None):
    t = TARGET // 2
    ops = [rect(-t, -t, TARGET, TARGET, style)]
    if word:
        shown = vocabulary.words()[word]["en"].rstrip(".")
        ops += [{"picture": word, "box": [-32, -48, 64, 64]}, rect(-32, -48, 64, 64, "veil"),
                text(shown, [-t, 22, TARGET, 20], "slotWord")]
    return ops + [text("${name}", [-t, -t + 2, TARGET, 12], style, debug=True)]


# The shared pieces and targets a scene entry may place for a word, with the
# looks of their frames.
WORDED = {
    # Home look on 1, placed look on 2; the engine sends it to 2 on a landing.
    "drag_piece": (piece_ops, ["piece", "placed"]),
    # Empty on 1, filled on 2.
    "drag_target": (target_ops, ["slot", "filled"]),
    # A piece of a round and its target: one look (the engine never changes their frames).
    "round_piece": (piece_ops, ["piece"]),
    "round_target": (target_ops, ["slot"]),
}


def worded_symbol(symbol, word=None):
    draw, styles = WORDED[symbol]
    n = len(styles)
    return {"behaviour": "kit.rest", "params": {"frames": list(range(1, n + 1))}, "frames": n,
            "drawings": looks([(k, draw(style, word)) for k, style in enumerate(styles, 1)])}


def place_for_word(own, sounds, symbol, word):
    """The name of the page's own symbol that draws the shared piece or target
    with the word's picture, or plays the landing sound that says the word,
    made once per page (the sound into the page's sounds)."""
    name = "%s_%s" % (symbol, word)
    if name in own:
        return name
    if symbol in LANDING:
        sound = "dice_%s" % word
        sounds[sound] = {"ms": LANDING_MS, "says": vocabulary.words()[word]["en"]}
        own[name] = LANDING[symbol](sound)
    else:
        own[name] = worded_symbol(symbol, word)
    return name


def placed_for_word(symbol):
    return symbol in WORDED or symbol in LANDING


def looks(frames_ops):
    return [{"from": f, "to": f, "ops": ops} for f, ops in frames_ops]


def sound_clip(caption, frames, labels=None, start=2, sound=None):
    """A sound clip parked on frame 1; started, it plays its span (saying its
    sound from its start) and parks again. The child hears it and sees nothing
    of it: a speaker drawn there would look like a button that does nothing."""
    d = {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": frames,
         "drawings": [{"from": 1, "to": 1, "ops": [text(caption, [0, 8, 44, 14], "speaker", debug=True)]},
                      {"from": start, "to": frames, "ops": [text(caption + " ${frame}", [-4, 8, 52, 14], "speaker", debug=True)]}]}
    if labels:
        d["labels"] = labels
    if sound:
        d["sounds"] = [{"frame": start, "id": sound}]
    return d


# What a landing sound says is the word of its piece: it lasts the clip's
# frames from its start.
LANDING_MS = 1200
LANDING = {"drag_sound": lambda sound: sound_clip("audio", 30, sound=sound),
           "drag_sound_5": lambda sound: sound_clip("audio", 33, labels={"5": 5}, start=5, sound=sound)}


# What the clips every drag page shares say (each within its clip's frames).
SOUNDS = {
    "otraVez": {"ms": 900, "says": "Try again!"},
    "final": {"ms": 1500, "says": "Well done!"},
    "aplausos": {"ms": 1800, "says": "Hooray! Well done!"},
    "S_174": {"ms": 1800, "says": "Drag the picture to its place."},
    "S_204": {"ms": 1600, "says": "Look and listen."},
}


def speaker_disc(grow):
    """A prompt clip: a speaker on a disc, a little larger while it speaks."""
    return [{"ellipse": [-grow, -grow, 60 + 2 * grow, 60 + 2 * grow], "style": "speaker"},
            {"picture": "speaker", "box": [12 - grow, 12 - grow, 36 + 2 * grow, 36 + 2 * grow]}]


def drag_clips():
    s = {name: worded_symbol(name) for name in WORDED}
    s.update({
        "drag_sound": LANDING["drag_sound"](None),
        # The sound that starts on its label "5", after a silent lead-in of three frames.
        "drag_sound_5": LANDING["drag_sound_5"](None),
        # A mark shows from "in" and stays shown on its last frame.
        "drag_mark": {"behaviour": "kit.rest", "params": {"frames": [1, 12]}, "frames": 12, "labels": {"in": 2},
                      "drawings": [{"from": 2, "to": 12, "ops": [{"ellipse": [0, 0, 28, 28], "style": "mark"},
                                                                 {"path": "M7 14 L12 20 L21 8", "style": "tick"}]}]},
        "drag_wrong": {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 24, "labels": {"in": 2},
                       "drawings": [{"from": 2, "to": 24, "ops": [rect(0, 0, 160, 50, "wrong"), text("Try again!", [0, 15, 160, 20], "wrong")]}],
                       "sounds": [{"frame": 2, "id": "otraVez"}]},
        "drag_final": sound_clip("final", 48, labels={"in": 2}, sound="final"),
        "drag_applause": sound_clip("aplausos", 48, sound="aplausos"),
    })
    for name, last in (("S_174", 47), ("S_204", 41)):
        s[name] = {"class": name, "behaviour": "kit.prompt", "params": {"last": last}, "frames": last,
                   "labels": {"in": 2, "normal": last}, "sounds": [{"frame": 2, "id": name}],
                   "drawings": [{"from": 1, "to": 1, "ops": speaker_disc(0)},
                                {"from": 2, "to": last - 1, "ops": speaker_disc(4) + [text("${frame}", [0, 44, 60, 14], "speaker", debug=True)]},
                                {"from": last, "to": last, "ops": speaker_disc(0)}]}
    return {
        "_note": "The clips of the drag-and-drop pages: pieces and targets drawn around their origins (home and placed, "
                 "empty and filled looks; a page draws its own for the word each shows), landing sounds (one starting on its label 5), marks, the wrong-drop, closing "
                 "and applause clips, and the rounds page's prompt clips S_174 and S_204.",
        "styles": STYLES,
        "sounds": SOUNDS,
        "symbols": s,
    }


# The kind's declaration (kinds.py).
KINDS = ("dragDrop",)
SHARED = {"content/shared/drag_clips.json": drag_clips}
