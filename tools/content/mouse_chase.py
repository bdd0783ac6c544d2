"""The mouse chase's clips (L1P4): the mouse, the nine questions' right options
and the one wrong option, the right answer's stars, the feedback and sound
clips, the score text, the prompt and each question's spoken caption."""
import questions
from figures import PAGE_STYLES, rect, text

MOUSE_FRAMES, MOUSE_WIRE, MOUSE_NEXT = 40, 11, 29
STARS_AT = 50
# Question K's right option class and the word it asks for.
QUESTIONS = [("pregunta1_mc_93", "hello"), ("pregunta2a_mc_106", "goodbye"), ("pregunta3bien_mc_112", "good_morning"),
             ("pregunta4bien_mc_117", "good_afternoon"), ("pregunta5bien_mc_122", "good_night"),
             ("pregunta6bien_mc_125", "thank_you"), ("pregunta7bien_mc_128", "please"),
             ("pregunta8bien_mc_131", "boy"), ("pregunta9bienl_mc_134", "girl")]
WRONG, WRONG_WORD = "pregunta1b_mc_96", "cat"
# A question says its word as a call ("Hello!"); a person is called by the word's article ("A boy!").
ASKED, ASKED_PERSON = "{}!", "A {}!"


def spoken(word):
    """The question and caption for a word, written from the word."""
    return questions.said(word, ASKED_PERSON if word in ("boy", "girl") else ASKED)

STYLES = {
    "prop": PAGE_STYLES["prop"],
    "blocker": PAGE_STYLES["blocker"],
    # Both options of a question look alike but for their pictures.
    "option": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 16, "bold": True},
    "answered": {"fill": "#eeeeee", "line": "#9e9e9e", "lineWidth": 3, "color": "#616161", "size": 16},
    "mouse": {"fill": "#a6a6a6", "line": "#404040", "lineWidth": 3, "color": "#262626", "size": 14, "bold": True},
    # The hole the mouse peeps out of.
    "hole": {"fill": "#3e2a1a", "line": "#24170c", "lineWidth": 2},
    "good": {"fill": "#fff3c4", "line": "#b8860b", "lineWidth": 3, "color": "#8b6508", "size": 24, "bold": True},
    "bad": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 22, "bold": True},
    "speaker": {"fill": "#e8eefc", "line": "#3f51b5", "lineWidth": 2, "color": "#1a237e", "size": 13},
    "score": {"fill": "#ffffff", "line": "#1f3d7a", "lineWidth": 2, "color": "#1f3d7a", "size": 18, "bold": True},
}


def mouse():
    """Nothing shows on frame 1 (the mouse in its hole), so a resting mouse takes no click."""
    return {"class": "animacionSaleRaton_mc_89", "behaviour": "mouseChase.mouse",
            "params": {"wire": MOUSE_WIRE, "next": MOUSE_NEXT}, "frames": MOUSE_FRAMES,
            "drawings": [{"from": 2, "to": MOUSE_FRAMES, "ops": [
                {"ellipse": [0, 44, 110, 36], "style": "hole"}, {"picture": "mouse", "box": [10, -18, 90, 90]},
                text("ratón", [0, 60, 110, 16], "mouse", debug=True),
                text("${name} ${frame}", [0, 84, 110, 14], "mouse", debug=True)]}]}


def option(cls, behaviour, word, params=None):
    card = [0, 0, 180, 160]
    d = {"class": cls, "behaviour": behaviour, "frames": 2,
         "drawings": [{"from": 1, "to": 1, "ops": [{"rect": card, "style": "option"},
                                                   {"picture": word, "box": [30, 20, 120, 120]}]},
                      {"from": 2, "to": 2, "ops": [{"rect": card, "style": "answered"},
                                                   {"picture": word, "box": [50, 40, 80, 80]}]}]}
    if params:
        d["params"] = params
    return d


def sound_clip(caption, frames, sound=None):
    """Parked on frame 1; started from frame 2 it sounds once and parks again.
    The child hears it and sees nothing of it."""
    d = {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": frames,
         "drawings": [{"from": 2, "to": frames, "ops": [text(caption + " ${frame}", [0, 8, 60, 14], "speaker", debug=True)]}]}
    if sound:
        d["sounds"] = [{"frame": 2, "id": sound}]
    return d


def feedback(caption, frames, style, behaviour="kit.rest", params=None):
    return {"behaviour": behaviour, "params": params or {"frames": [1]}, "frames": frames,
            "drawings": [{"from": 2, "to": frames, "ops": [rect(0, 0, 260, 70, style), text(caption, [0, 22, 260, 28], style),
                                                           text("${frame}", [0, 52, 260, 14], style, debug=True)]}]}


def mouse_chase_clips():
    s = {"animacionSaleRaton_mc_89": mouse(),
         WRONG: option(WRONG, "mouseChase.wrongOption", WRONG_WORD),
         "estrellasBien_mc_99": feedback("★ ★ ★  Very good!", STARS_AT, "good", "mouseChase.stars", {"at": STARS_AT}),
         "estrellas_mal": feedback("Try again!", 30, "bad"),
         "audio_bien": sound_clip("bien", 24, "bien"),
         "audio_mal": sound_clip("mal", 24, "mal"),
         "audio_clic": sound_clip("clic", 6),
         # A faint veil over both cards whole (they stand 10 inside it), which
         # leaves the answer seen and says the cards no longer take a touch.
         "bloqueaBotones_mc": {"behaviour": "kit.clickBlocker", "frames": 2,
                               "drawings": [{"from": 2, "to": 2, "ops": [rect(0, 10, 540, 190, "blocker", alpha=0.35, lineAlpha=0),
                                                                         text("bloqueado", [0, 176, 540, 20], "blocker", debug=True)]}]},
         "puntaje_texto": {"kind": "text", "field": {"type": "dynamic", "width": 120, "height": 34, "size": 24,
                                                     "bold": True, "color": "#1f3d7a", "align": "center", "text": "0"}},
         "S_74": {"class": "S_74", "behaviour": "kit.prompt", "params": {"last": 36}, "frames": 36,
                  "labels": {"in": 2, "normal": 1}, "sounds": [{"frame": 2, "id": "atrapa"}],
                  "drawings": [{"from": 1, "to": 1, "ops": [{"ellipse": [0, 0, 70, 70], "style": "speaker"},
                                                            {"picture": "speaker", "box": [12, 12, 46, 46]}]},
                               {"from": 2, "to": 36, "ops": [{"ellipse": [-4, -4, 78, 78], "style": "speaker"},
                                                             text("${frame}", [0, 26, 70, 18], "speaker", debug=True)]}]}}
    sounds = {"bien": {"ms": 900, "says": "Very good!"}, "mal": {"ms": 900, "says": "Try again!"},
              "atrapa": {"ms": 1400, "says": "Catch the mouse!"}}
    for k, (cls, word) in enumerate(QUESTIONS, start=1):
        s[cls] = option(cls, "mouseChase.rightOption", word, {"question": k})
        s["pregunta%d_texto" % k] = {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 1,
                                     "sounds": [{"frame": 1, "id": "pregunta%d" % k}],
                                     "draw": [rect(0, 0, 420, 44, "score"), text(spoken(word), [0, 10, 420, 24], "score")]}
        sounds["pregunta%d" % k] = {"ms": 1200, "says": spoken(word)}
    return {"_note": "The mouse chase's clips (L1P4): the mouse animacionSaleRaton_mc_89 (hit from frame 11, the next "
                     "mouse at 29), question K's right option and the one wrong option pregunta1b_mc_96, the stars "
                     "estrellasBien_mc_99 (the game on at 50), the wrong stars, the sound clips, a question's blocker, "
                     "the score text, the prompt S_74 and each question's spoken caption.",
            "styles": STYLES, "sounds": sounds, "symbols": s}


# The kind's declaration (kinds.py).
KINDS = ("mouseChase",)
SHARED = {"content/shared/mouse_chase_clips.json": mouse_chase_clips}
