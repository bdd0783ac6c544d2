"""The click-count games' shared clips: the roll-over options (L3P8's, also
placed by the click hunt) and the classes of L1P10, which L7P8 runs too."""
from figures import rect, text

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
            "symbols": {cls: roll_over_option(label, end, word) for cls, label, end, word in ROLL_OVER_OPTIONS}}
