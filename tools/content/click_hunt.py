"""The click hunt's clips (L7P10): the ten characters, the pencil case, the
four-star meter and the styles of the page's own question clips (which the
page's descriptor defines, since they hold the click-count page's roll-over
options from a shared file of their own)."""
from figures import PAGE_STYLES, rect, text
from star_rounds import star_meter

# Class, its params (a reaction from "in" to "end"; a loop back from
# "loopEnd", or a rest on frame 1), the "in" frame, and what it shows.
CHARACTERS = [
    ("c1a_mc_149", {"end": 110}, 82, "bird"),
    ("c2a_mc_145", {"loopEnd": 82, "end": 111}, 83, "dog"),
    ("c3a_mc_144", {"loopEnd": 83, "end": 112}, 84, "cat"),
    ("c6a_mc_152", {"loopEnd": 133, "end": 162}, 134, "boy"),
    ("c8a_mc_160", {"loopEnd": 87, "end": 116}, 88, "girl"),
    ("c9a_mc_161", {"loopEnd": 121, "end": 150}, 122, "bird"),
    ("c10a_mc_150", {"loopEnd": 125, "end": 154}, 126, "teacher"),
    ("Animar127_62", {"end": 64, "endStops": True}, 2, "friend"),
    ("S_68", {"end": 64, "endStops": True}, 2, "mother"),
    ("S_74", {"end": 64, "endStops": True}, 2, "father"),
]
SIZE = 150

STYLES = {
    "prop": PAGE_STYLES["prop"],
    "character": {"fill": "#e2efda", "line": "#375623", "lineWidth": 3, "color": "#375623", "size": 14, "bold": True},
    "reacting": {"fill": "#c6e0b4", "line": "#375623", "lineWidth": 6, "color": "#375623", "size": 14, "bold": True},
    "question": {"fill": "#ffffff", "line": "#1f3d7a", "lineWidth": 3, "color": "#1f3d7a", "size": 22, "bold": True},
    "good": {"fill": "#fff3c4", "line": "#b8860b", "lineWidth": 3, "color": "#8b6508", "size": 26, "bold": True},
    "bad": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 24, "bold": True},
    "meter": {"fill": "#fff3c4", "line": "#b8860b", "lineWidth": 3, "color": "#8b6508", "size": 22, "bold": True},
}


def character(cls, params, start, word):
    end = params["end"]
    look = lambda style, grow: [rect(-grow, -grow, SIZE + 2 * grow, SIZE + 2 * grow, style),
                                {"picture": word, "box": [20, 20, SIZE - 40, SIZE - 40]}]
    drawings = []
    if start > 1:
        drawings.append({"from": 1, "to": start - 1, "ops": look("character", 0) +
                         [text("${frame}", [0, SIZE + 2, SIZE, 14], "character", debug=True)]})
    else:
        drawings.append({"from": 1, "to": 1, "ops": look("character", 0)})
    drawings.append({"from": start if start > 1 else 2, "to": end, "ops": look("reacting", 6) +
                     [text("in ${frame}", [0, SIZE + 2, SIZE, 14], "character", debug=True)]})
    return {"class": cls, "behaviour": "clickHunt.character", "params": params, "frames": end,
            "labels": {"in": start}, "drawings": drawings}


def click_hunt_clips():
    s = {cls: character(cls, p, start, word) for cls, p, start, word in CHARACTERS}
    s["otra_vez"] = {"frames": 1, "draw": [rect(0, 0, 200, 44, "bad"), text("Try again!", [0, 10, 200, 24], "bad")]}
    s["estuche_mc"] = {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 48,
                       "drawings": [{"from": 1, "to": 1, "ops": [{"picture": "pencil_case", "box": [0, 0, 90, 90]}]},
                                    {"from": 2, "to": 48, "ops": [{"ellipse": [-6, -6, 102, 102], "style": "prop"},
                                                                  {"picture": "pencil_case", "box": [0, 0, 90, 90]}]}]}
    s["star_meter_4"] = star_meter(4)
    return {"_note": "The click hunt's clips (L7P10): ten characters that count a click at their \"in\" frame, rest "
                     "or loop, the wrong run's caption of the page's question clips, the pencil case and the four-star meter.",
            "styles": STYLES, "symbols": s}


# The kind's declaration (kinds.py).
KINDS = ("clickHunt",)
SHARED = {"content/shared/click_hunt_clips.json": click_hunt_clips}
