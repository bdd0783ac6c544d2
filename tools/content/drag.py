"""The clips the drag-and-drop pages place: pieces and targets (each drawn
around its origin, so a piece that follows the pointer by its origin stays
under it), the landing sounds and marks parked on frame 1, the wrong-drop,
closing and applause clips, and the prompt clips of the rounds page."""
from figures import rect, text

STYLES = {
    "piece": {"fill": "#9dc3e6", "line": "#1f4e79", "lineWidth": 3, "color": "#1f4e79", "size": 14, "bold": True},
    "placed": {"fill": "#c5e0b4", "line": "#385723", "lineWidth": 3, "color": "#385723", "size": 14, "bold": True},
    "slot": {"fill": "#ffffff", "line": "#7f7f7f", "lineWidth": 3, "color": "#7f7f7f", "size": 12},
    "filled": {"fill": "#e2f0d9", "line": "#385723", "lineWidth": 3, "color": "#385723", "size": 12},
    "speaker": {"fill": "#fff2cc", "line": "#7f6000", "lineWidth": 2, "color": "#7f6000", "size": 11},
    "mark": {"fill": "#38a169", "line": "#1c5534", "color": "#ffffff", "size": 14, "bold": True},
    "wrong": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 16, "bold": True},
}

PIECE = 90   # a piece's side, centred on its origin
TARGET = 110


def looks(frames_ops):
    return [{"from": f, "to": f, "ops": ops} for f, ops in frames_ops]


def sound_clip(caption, frames, labels=None, start=2):
    """A sound clip parked on frame 1; started, it plays its span and parks again."""
    d = {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": frames,
         "drawings": [{"from": 1, "to": 1, "ops": [rect(0, 0, 44, 30, "speaker"), {"picture": "speaker", "box": [10, 3, 24, 24]},
                                                   text(caption, [0, 8, 44, 14], "speaker", debug=True)]},
                      {"from": start, "to": frames, "ops": [rect(-4, -4, 52, 38, "speaker"),
                                                            {"picture": "speaker", "box": [8, 1, 28, 28]},
                                                            text(caption + " ${frame}", [-4, 8, 52, 14], "speaker", debug=True)]}]}
    if labels:
        d["labels"] = labels
    return d


def drag_clips():
    h, t = PIECE // 2, TARGET // 2
    s = {
        # Home look on 1, placed look on 2; the engine sends it to 2 on a landing.
        "drag_piece": {"behaviour": "kit.rest", "params": {"frames": [1, 2]}, "frames": 2,
                       "drawings": looks([(1, [rect(-h, -h, PIECE, PIECE, "piece"), text("${name}", [-h, -8, PIECE, 16], "piece", debug=True)]),
                                          (2, [rect(-h, -h, PIECE, PIECE, "placed"), text("${name}", [-h, -8, PIECE, 16], "placed", debug=True)])])},
        # Empty on 1, filled on 2.
        "drag_target": {"behaviour": "kit.rest", "params": {"frames": [1, 2]}, "frames": 2,
                        "drawings": looks([(1, [rect(-t, -t, TARGET, TARGET, "slot"), text("${name}", [-t, t - 20, TARGET, 14], "slot", debug=True)]),
                                           (2, [rect(-t, -t, TARGET, TARGET, "filled"), text("${name}", [-t, t - 20, TARGET, 14], "filled", debug=True)])])},
        # A piece of a round: one look (the engine never changes its frame).
        "round_piece": {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 1,
                        "draw": [rect(-h, -h, PIECE, PIECE, "piece"), text("${name}", [-h, -8, PIECE, 16], "piece", debug=True)]},
        "round_target": {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 1,
                         "draw": [rect(-t, -t, TARGET, TARGET, "slot"), text("${name}", [-t, t - 20, TARGET, 14], "slot", debug=True)]},
        "drag_sound": sound_clip("audio", 30),
        # The sound that starts on its label "5", after a silent lead-in of three frames.
        "drag_sound_5": sound_clip("audio", 33, labels={"5": 5}, start=5),
        # A mark shows from "in" and stays shown on its last frame.
        "drag_mark": {"behaviour": "kit.rest", "params": {"frames": [1, 12]}, "frames": 12, "labels": {"in": 2},
                      "drawings": [{"from": 2, "to": 12, "ops": [{"ellipse": [0, 0, 28, 28], "style": "mark"},
                                                                 text("ok", [0, 7, 28, 14], "mark")]}]},
        "drag_wrong": {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 24, "labels": {"in": 2},
                       "drawings": [{"from": 2, "to": 24, "ops": [rect(0, 0, 160, 50, "wrong"), text("¡otra vez!", [0, 15, 160, 20], "wrong")]}]},
        "drag_final": sound_clip("final", 48, labels={"in": 2}),
        "drag_applause": sound_clip("aplausos", 48),
    }
    for name, last in (("S_174", 47), ("S_204", 41)):
        s[name] = {"class": name, "behaviour": "kit.prompt", "params": {"last": last}, "frames": last,
                   "labels": {"in": 2, "normal": last},
                   "drawings": [{"from": 1, "to": 1, "ops": [{"ellipse": [0, 0, 60, 60], "style": "speaker"}, text("?", [0, 22, 60, 16], "speaker")]},
                                {"from": 2, "to": last - 1, "ops": [{"ellipse": [-4, -4, 68, 68], "style": "speaker"},
                                                                    text("${frame}", [0, 22, 60, 16], "speaker", debug=True)]},
                                {"from": last, "to": last, "ops": [{"ellipse": [0, 0, 60, 60], "style": "speaker"}, text("?", [0, 22, 60, 16], "speaker")]}]}
    return {
        "_note": "The clips of the drag-and-drop pages: pieces and targets drawn around their origins (home and placed, "
                 "empty and filled looks), landing sounds (one starting on its label 5), marks, the wrong-drop, closing "
                 "and applause clips, and the rounds page's prompt clips S_174 and S_204.",
        "styles": STYLES,
        "symbols": s,
    }
