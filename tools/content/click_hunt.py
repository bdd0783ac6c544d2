"""The click hunt's clips (L7P10): the ten characters, the pencil case, the
four-star meter and the styles of the page's own question clips, which the
page writes short ("huntQuestion"), since they hold the click-count page's
roll-over options from a shared file of their own."""
from click_count import ROLL_OVER, roll_over_pair
from descriptor import join
from figures import PAGE_STYLES, rect, text
from star_rounds import question, star_meter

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


# Every question clip of the hunt stops on frame 15 for the click; a wrong
# click runs from 16 ("mal") to 38, back to the stop; a right one from 39.
HUNT_STOP, HUNT_BACK = 15, 38


def hunt_question(r, f, symbol):
    """{"huntQuestion": {"question", "end", "options"}}: question K's panel,
    saying its sound "preguntaK" from frame 1, over two roll-over options; it
    asks for the right option's word."""
    r.keys(symbol, f, {"huntQuestion"})
    g = join(f, "huntQuestion")
    spec = r.obj(symbol, "huntQuestion", f)
    r.keys(spec, g, {"question", "end", "options"})
    k = r.int(spec, "question", g, low=1)
    end = r.int(spec, "end", g, low=HUNT_BACK + 2)
    options = roll_over_pair(r, spec, g)
    asked = next(ROLL_OVER[c][1] for c in options if ROLL_OVER[c][0] == "bien")
    return {"class": f.rsplit(".", 1)[-1], "behaviour": "clickHunt.question",
            "params": {"question": k, "stop": HUNT_STOP, "back": HUNT_BACK, "end": end}, "frames": end,
            "labels": {"mal": HUNT_STOP + 1, "bien": HUNT_BACK + 1}, "sounds": [{"frame": 1, "id": "pregunta%d" % k}],
            "drawings": [{"from": 1, "to": HUNT_BACK, "ops": [
                             rect(0, 0, 660, 300, "question"), text(question(asked), [0, 16, 660, 30], "question"),
                             text("${frame}", [600, 270, 50, 20], "question", debug=True)]},
                         {"from": HUNT_BACK + 1, "to": end, "ops": [
                             rect(0, 0, 660, 300, "good"), text("Very good!", [0, 130, 660, 36], "good")]}],
            "placements": [{"symbol": options[0], "depth": 10, "x": 110, "y": 70, "to": HUNT_BACK},
                           {"symbol": options[1], "depth": 11, "x": 400, "y": 70, "to": HUNT_BACK},
                           {"symbol": "otra_vez", "depth": 20, "x": 230, "y": 236, "from": HUNT_STOP + 1,
                            "to": HUNT_BACK}]}


# The kind's declaration (kinds.py).
KINDS = ("clickHunt",)
SHARED = {"content/shared/click_hunt_clips.json": click_hunt_clips}
FORMS = {"huntQuestion": hunt_question}
