"""The listen-and-repeat pages' clips: the glint, the two answer faces, and the
ten word clips written short, each saying its word through the head's mouth."""
from descriptor import join

MOUTH = "cabeza.boca"


def glint():
    """A star resting on frames 1 and 30 that plays its frames between (bien_mc and brillo)."""
    return {"behaviour": "kit.rest", "params": {"frames": [1, 30]}, "frames": 30,
            "drawings": [{"from": 2, "to": 30, "ops": [{"ellipse": [0, 0, 60, 60], "style": "prop"},
                                                       {"text": "★ ${frame}", "box": [0, 22, 60, 16], "style": "prop"}]}]}


def answer(caption, params):
    """A clear face over the card of the word its scene entry shows."""
    return {"behaviour": "kit.answer", "params": params,
            "draw": [{"rect": [0, 0, 160, 120], "style": "card", "alpha": 0, "lineAlpha": 0},
                     {"text": caption, "box": [0, 90, 160, 24], "style": "optionCaption", "debug": True}]}


def right_answer():
    """Starts bien_mc, whose end plays on from the label in pregunta, through sigue."""
    return answer("opcion_bien", {"start": "bien_mc", "labelFrom": "pregunta", "via": "sigue"})


def wrong_answer():
    return answer("opcion_mal", {"start": "mal_mc"})


def try_again(r, f, symbol):
    """{"tryAgain": {"last": L}}: the wrong answer's feedback, whose end (L) asks
    the question again from the label in pregunta, through repite."""
    r.keys(symbol, f, {"tryAgain"})
    spec = r.obj(symbol, "tryAgain", f)
    f = join(f, "tryAgain")
    r.keys(spec, f, {"last"})
    last = r.int(spec, "last", f, low=2)
    return {"behaviour": "kit.feedback", "params": {"labelFrom": "pregunta", "via": "repite", "last": last},
            "frames": last,
            "drawings": [{"from": 2, "to": last, "ops": [{"rect": [0, 0, 260, 100], "style": "prop"},
                                                         {"text": "try again ${frame}", "box": [0, 40, 260, 20],
                                                          "style": "prop"}]}]}


def repeat_word(r, f, symbol):
    """{"repeatWord": {"n", "last", "word", "rests"}}: word clip n, which says its
    word (a vocabulary id or =key) from frame 2 to its last frame, the head's
    mouth talking, and rests there where "rests"."""
    r.keys(symbol, f, {"repeatWord"})
    spec = r.obj(symbol, "repeatWord", f)
    f = join(f, "repeatWord")
    r.keys(spec, f, {"n", "last", "word", "rests"})
    n = r.int(spec, "n", f, low=1)
    last = r.int(spec, "last", f, low=3)
    word = r.str(spec, "word", f)
    caption = "word %d" % n

    def still(at):
        return {"from": at, "to": at, "ops": [{"ellipse": [25, 0, 40, 40], "style": "prop"},
                                              {"text": caption, "box": [0, 42, 90, 14], "style": "prop",
                                               "debug": True}]}
    talking = {"from": 2, "to": last - 1, "ops": [{"ellipse": [21, -4, 48, 48], "style": "face"},
                                                  {"text": caption + " ${frame}", "box": [0, 42, 90, 14],
                                                   "style": "face", "debug": True}]}
    return {"behaviour": "listenRepeat.word",
            "params": {"rests": r.flag(spec, "rests", f), "last": last, "mouth": MOUTH}, "frames": last,
            "drawings": [still(1), talking, still(last)], "saysWord": word}


# The kind's declaration (kinds.py).
KINDS = ("listenRepeat",)
SHARED = {}
CLIPS = {"S_68": glint, "opcion_bien": right_answer, "opcion_mal": wrong_answer}
FORMS = {"tryAgain": try_again, "repeatWord": repeat_word}
