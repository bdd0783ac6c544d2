"""The click-count games' shared clips: the roll-over options (L3P8's, also
placed by the click hunt) and the classes of L1P10, which L7P8 runs too."""
import questions
from descriptor import at, join
from figures import rect, text
from star_rounds import STYLES as STAR_STYLES, star_meter

OPTION = {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 18, "bold": True}
OPTION_OVER = dict(OPTION, fill="#ffe9a8", lineWidth=5)

# The roll-over options: class, the label a click sends the question clip to,
# the frame that ends the roll-over (back to frame 1), and the word it shows.
ROLL_OVER_OPTIONS = [
    ("p1_opcion1_mccopia2_95", "bien", 39, "pencil"),
    ("p1_opcion2_mccopia4_99", "mal", 37, "book"),
    ("p1_opcion2_mccopia5_121", "bien", 37, "schoolbag"),
    ("p2_opcion1_mccopia2_108", "mal", 50, "chair"),
    ("p2_opcion2_mccopia2_104", "bien", 51, "ruler"),
    ("p3_opcion1_mccopia2_110", "bien", 63, "eraser"),
    ("p4_opcion2_mccopia2_123", "bien", 50, "desk"),
]
OPTION_SIZE = 150


def classed(cls, symbol):
    """The symbol carries its class name, by which the course's scripts and its tests know it."""
    return dict({"class": cls}, **symbol)


def option_card(word, style, grow=0):
    s = OPTION_SIZE
    return [rect(-grow, -grow, s + 2 * grow, s + 2 * grow, style),
            {"picture": word, "box": [15, 15, s - 30, s - 30]}]


def roll_over_option(label, end, word):
    """Rests on its card; the roll-over grows it from "over" (frame 2) to its end."""
    return {"behaviour": "kit.questionOption", "params": {"label": label, "rollOverEnd": end}, "frames": end,
            "labels": {"over": 2},
            "drawings": [
                {"from": 1, "to": 1, "ops": option_card(word, "option") +
                 [text(label + " · " + word, [0, OPTION_SIZE + 4, OPTION_SIZE, 18], "option", debug=True)]},
                {"from": 2, "to": end, "ops": option_card(word, "optionOver", 6) +
                 [text("over ${frame}", [0, OPTION_SIZE + 4, OPTION_SIZE, 18], "option", debug=True)]},
            ]}


def rollover_options():
    return {"_note": "The roll-over options of L3P8, placed by the click hunt too: each rests on frame 1, plays "
                     "from over when the pointer comes onto it and rests again at its end frame; a click sends "
                     "its question clip to bien or mal.",
            "styles": {"option": OPTION, "optionOver": OPTION_OVER},
            "symbols": {cls: classed(cls, roll_over_option(label, end, word)) for cls, label, end, word in ROLL_OVER_OPTIONS}}


PANEL = {"fill": "#eef6ff", "line": "#3f6fb5", "lineWidth": 3, "color": "#1a3d73", "size": 20, "bold": True}
FIGURE = {"fill": "#c68642", "line": "#6b3e1c", "lineWidth": 3, "color": "#3b1f0a", "size": 16, "bold": True}
FIRE = {"fill": "#ff8c1a", "line": "#c43c00", "lineWidth": 2}
METER = STAR_STYLES["meter"]
METER_ON = {"fill": "#f4a300", "line": "#b8860b", "lineWidth": 2}
PROMPT = {"fill": "#e8eefc", "line": "#3f51b5", "lineWidth": 2, "color": "#1a237e", "size": 14}
CLICK_STYLES = {"option": OPTION, "optionOver": OPTION_OVER, "panel": PANEL, "figure": FIGURE, "fire": FIRE,
                "meter": METER, "meterOn": METER_ON, "prompt": PROMPT}

# The questions of L1P10 (and L7P8): class, stop, end of the wrong run, end of
# the right run, the spoken question's class and the frame it ends on, the
# right word (which the question asks for) and the wrong one.
L1P10_QUESTIONS = [
    ("pregunta1_mccopia2_88", 15, 51, 75, "p1_mccopia_91", 49, "hello", "goodbye"),
    ("pregunta2_mc_102", 15, 50, 77, "p2_mc_105", 34, "good_morning", "good_night"),
    ("pregunta3_mc_110", 15, 48, 75, "p3_mc_113", 40, "thank_you", "please"),
    ("pregunta4_mc_117", 15, 49, 76, "p4_mc_120", 38, "bye", "how_are_you"),
    ("pregunta5_mccopia_123", 19, 54, 81, "p5_mc_126", 44, "nice_to_meet_you", "good_afternoon"),
]
RIGHT_OPTION, WRONG_OPTION = "p1_opcion1_mc_97", "p1_opcion1_mccopia_128"
PANEL_W, PANEL_H = 640, 360
CARD_X, CARD_Y = (110, 380), 130


def plain_option(label):
    """A plain option is the touchable face of its card: the question clip draws the picture under it."""
    return {"behaviour": "kit.questionOption", "params": {"label": label}, "frames": 1,
            "draw": [rect(0, 0, OPTION_SIZE, OPTION_SIZE, "option", alpha=0),
                     text(label, [0, OPTION_SIZE + 4, OPTION_SIZE, 18], "option", debug=True)]}


def prompt(last, says_id):
    """The spoken question: rests, speaks from in (frame 2) to its last frame, then back to normal."""
    return {"behaviour": "kit.prompt", "params": {"last": last}, "frames": last, "labels": {"in": 2, "normal": 1},
            "sounds": [{"frame": 2, "id": says_id, "stream": True, "to": last}],
            "drawings": [{"from": 1, "to": 1, "ops": [rect(0, 0, 110, 40, "prompt"), {"picture": "speaker", "box": [39, 4, 32, 32]}]},
                         {"from": 2, "to": last, "ops": [rect(0, 0, 110, 40, "prompt", fill="#c5d2f7"),
                                                         {"picture": "speaker", "box": [39, 4, 32, 32]},
                                                         text("${frame}", [74, 12, 36, 16], "prompt", debug=True)]}]}


def question_clip(number, stop, wrong_end, right_end, words, options, prompt_child=None):
    """A question panel that comes in, waits at its stop, and shows a run for
    each answer; it draws each option's card (the picture of its word) under
    the option that answers for it."""
    def panel(caption, y_off=0, told=None):
        """The panel with the cards; what it tells the child, if anything, and the
        developer's caption."""
        said = [text(told, [0, y_off + 20, PANEL_W, 30], "panel")] if told else []
        return [rect(0, y_off, PANEL_W, PANEL_H, "panel")] + said + [
                text(caption, [0, y_off + 4, PANEL_W, 16], "panel", debug=True)] + [
            op for x, word in zip(CARD_X, words) for op in (
                rect(x, y_off + CARD_Y, OPTION_SIZE, OPTION_SIZE, "option"),
                {"picture": word, "box": [x + 15, y_off + CARD_Y + 15, OPTION_SIZE - 30, OPTION_SIZE - 30]})]
    params = {"stop": stop, "wrongEnd": wrong_end, "rightEnd": right_end}
    placements = [{"symbol": cls, "x": x, "y": CARD_Y} for x, cls in zip(CARD_X, options)]
    if prompt_child:
        params["prompt"] = prompt_child[0]
        placements.append({"symbol": prompt_child[1], "name": prompt_child[0], "x": 265, "y": 300})
    return {"behaviour": "clickCount.question", "params": params, "frames": right_end,
            "labels": {"mal": stop + 1, "bien": wrong_end + 1},
            "drawings": [
                {"from": 1, "to": stop - 1, "ops": panel("pregunta %d" % number, -40)},
                {"from": stop, "to": stop, "ops": panel("pregunta %d" % number)},
                {"from": stop + 1, "to": wrong_end, "ops": panel("mal ${frame}", told="Try again!")},
                {"from": wrong_end + 1, "to": right_end, "ops": panel("bien ${frame}", told="Very good!")}],
            "placements": placements}


def figure(count):
    """The figure: resting on frame 1, its click animation a hop from in (frame 2) to 43."""
    def body(dy):
        return [{"ellipse": [0, dy, 160, 170], "style": "figure"}, {"picture": "monkey", "box": [25, dy + 30, 110, 110]},
                text("mono", [0, dy + 140, 160, 24], "figure", debug=True),
                text("${frame}", [0, dy + 176, 160, 18], "figure", debug=True)]
    return {"behaviour": "clickCount.figure", "params": {"count": count, "back": 44}, "frames": 44,
            "labels": {"in": 2},
            "drawings": [{"from": 1, "to": 1, "ops": body(0)}, {"from": 2, "to": 22, "ops": body(-30)},
                         {"from": 23, "to": 44, "ops": body(-12)}],
            "placements": [{"symbol": "fuego_mc", "name": "fuego", "x": 60, "y": -40}]}


def shared_pieces():
    """The meters, the flames and the figure's fire, which every click-count page shows."""
    return {
        "fuego_mc": {"frames": 8, "drawings": [{"from": 1, "to": 4, "ops": [{"ellipse": [0, 0, 40, 40], "style": "fire"}]},
                                               {"from": 5, "to": 8, "ops": [{"ellipse": [4, 4, 32, 32], "style": "fire"}]}]},
        "click_meter_6": {"behaviour": "kit.rest", "frames": 6, "drawings": [
            {"from": k, "to": k, "ops": [rect(0, 0, 60, 200, "meter")] +
             [rect(8, 200 - 32 * i, 44, 26, "meterOn") for i in range(1, k + 1)] +
             [text("%d" % k, [0, 204, 60, 20], "meter", debug=True)]} for k in range(1, 7)]},
        "star_meter_5": star_meter(5),
        "llama_mc": {"behaviour": "kit.rest", "frames": 2, "drawings": [
            {"from": 1, "to": 1, "ops": [rect(16, 30, 18, 50, "meter")]},
            {"from": 2, "to": 2, "ops": [rect(16, 30, 18, 50, "meter"), {"ellipse": [10, 0, 30, 34], "style": "fire"}]}]},
    }


def click_count_clips():
    s = shared_pieces()
    s["mono2copia3_78"] = classed("mono2copia3_78", figure("cuentaClicP10"))
    s[RIGHT_OPTION] = classed(RIGHT_OPTION, plain_option("bien"))
    s[WRONG_OPTION] = classed(WRONG_OPTION, plain_option("mal"))
    sounds = {}
    for k, (cls, stop, wrong_end, right_end, p_cls, last, right, wrong) in enumerate(L1P10_QUESTIONS, start=1):
        says_id = "pregunta%d" % k
        sounds[says_id] = {"ms": round((last - 1) * 1000 / 24), "says": questions.said(right, "Where is {}?")}
        s[p_cls] = classed(p_cls, prompt(last, says_id))
        # The right card stands left on odd questions, right on even ones.
        words, options = [right, wrong], [RIGHT_OPTION, WRONG_OPTION]
        if k % 2 == 0:
            words, options = words[::-1], options[::-1]
        s[cls] = classed(cls, question_clip(k, stop, wrong_end, right_end, words, options, ("p%d" % k, p_cls)))
    return {"_note": "The click-count classes of L1P10, which L7P8 runs too: the figure mono2copia3_78 that "
                     "counts its clicks through cuentaClicP10, the five question clips with their spoken "
                     "questions p1 to p5 and their right and wrong options, the click meter of six looks, the "
                     "star meter, the flames llama1 to llama6 and the figure's fire.",
            "styles": CLICK_STYLES, "sounds": sounds, "symbols": s}


ROLL_OVER = {cls: (label, word) for cls, label, _, word in ROLL_OVER_OPTIONS}


def roll_over_pair(r, spec, field):
    """A question's two roll-over options, by class, one of them the right one."""
    options = r.texts(spec, "options", field)
    for i, cls in enumerate(options):
        if cls not in ROLL_OVER:
            r.fail(at(join(field, "options"), i), "'%s' is no roll-over option (rollover_options)" % cls)
    if len(options) != 2 or sorted(ROLL_OVER[c][0] for c in options) != ["bien", "mal"]:
        r.fail(join(field, "options"), "must be a right and a wrong roll-over option")
    return options


def count_question(r, f, symbol):
    """{"countQuestion": {"question", "stop", "wrongEnd", "rightEnd", "options",
    "says"}}: a page's own question panel over two roll-over options (their own
    cards), which says its question (the sound "says") from frame 2."""
    r.keys(symbol, f, {"countQuestion"})
    g = join(f, "countQuestion")
    spec = r.obj(symbol, "countQuestion", f)
    r.keys(spec, g, {"question", "stop", "wrongEnd", "rightEnd", "options", "says"})
    stop = r.int(spec, "stop", g, low=2)
    wrong_end = r.int(spec, "wrongEnd", g, low=stop + 1)
    clip = question_clip(r.int(spec, "question", g, low=1), stop, wrong_end,
                         r.int(spec, "rightEnd", g, low=wrong_end + 1), [], roll_over_pair(r, spec, g))
    clip["sounds"] = [{"frame": 2, "id": r.str(spec, "says", g)}]
    return classed(f.rsplit(".", 1)[-1], clip)


def own_figure(r, f, symbol):
    """{"countFigure": count}: the click-count figure, counting its clicks through `count`."""
    r.keys(symbol, f, {"countFigure"})
    return classed(f.rsplit(".", 1)[-1], figure(r.str(symbol, "countFigure", f)))


# The kind's declaration (kinds.py).
KINDS = ("clickCount",)
SHARED = {"content/shared/rollover_options.json": rollover_options,
          "content/shared/click_count_clips.json": click_count_clips}
FORMS = {"countQuestion": count_question, "countFigure": own_figure}
