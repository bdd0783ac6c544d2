"""The runner pages: the shared runner classes (the course, the runner, the
score clip, the question clips of the five-question pages, the meters and
sound clips) and a descriptor's "runner" field made into the page's scene:
the game's instances and each question's segment (prompt, answers, blocker)
on the frames of the page's activity table."""
from descriptor import at, join
from expansion import Expansion
import figures
import questions
import vocabulary
import star_rounds
from figures import PAGE_STYLES, rect, text

STYLES = {
    "sky": {"fill": "#cfe8ff"},
    "sun": {"fill": "#ffe066"},
    "ground": {"fill": "#8bc34a", "line": "#4f7a28", "lineWidth": 3, "color": "#33691e", "size": 12},
    "obstacle": {"fill": "#8d6e63", "line": "#4e342e", "lineWidth": 3, "color": "#ffffff", "size": 11, "bold": True},
    "object": {"fill": "#ff8a65", "line": "#bf360c", "lineWidth": 3, "color": "#ffffff", "size": 11, "bold": True},
    "coin": {"fill": "#ffd54f", "line": "#ff8f00", "lineWidth": 3, "color": "#8d5a00", "size": 11, "bold": True},
    "coinArea": {"fill": "none", "line": "#ff8f00", "lineWidth": 1},
    "runner": {"fill": "#f48fb1", "line": "#880e4f", "lineWidth": 3, "color": "#880e4f", "size": 12, "bold": True},
    "runnerFace": {"fill": "#ffe0bd", "line": "#8d5524", "lineWidth": 2},
    "hud": {"fill": "#ffffff", "line": "#546e7a", "lineWidth": 2, "color": "#263238", "size": 18, "bold": True},
    "jump": figures.button_style("large"),
    "optionDone": {"fill": "none", "line": "#2e7d32", "lineWidth": 6, "color": "#1b5e20", "size": 12},
    "prompt": {"fill": "#fff2cc", "line": "#bf9000", "lineWidth": 2, "color": "#7f6000", "size": 14},
    "promptSpeaking": {"fill": "#ffe599", "line": "#bf9000", "lineWidth": 3, "color": "#7f6000", "size": 14, "bold": True},
    "wrong": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 20, "bold": True},
    "speaker": {"fill": "#fff2cc", "line": "#7f6000", "lineWidth": 2, "color": "#7f6000", "size": 11},
    "blocker": {"fill": "#d0d0d0", "line": "#404040", "color": "#202020", "size": 16},
    "meter": star_rounds.STYLES["meter"],
    # The runner girl's parts, and the rock and the cone of the course.
    "limb": {"fill": "none", "line": "#e0b088", "lineWidth": 6},
    "dress": {"fill": "#f48fb1", "line": "#880e4f", "lineWidth": 2},
    "sneaker": {"fill": "#ffffff", "line": "#5d4037", "lineWidth": 2},
    "mouthLine": {"fill": "none", "line": "#8b0000", "lineWidth": 2},
    "rock": {"fill": "#9e9e9e", "line": "#545454", "lineWidth": 3},
    "rockShade": {"fill": "none", "line": "#6d6d6d", "lineWidth": 2},
    "cone": {"fill": "#ff7043", "line": "#bf360c", "lineWidth": 2},
    "coneStripe": {"fill": "#ffffff"},
    "coinRing": {"fill": "none", "line": "#ff8f00", "lineWidth": 2},
    "arrow": {"fill": "#ffffff", "line": figures.BUTTON["line"], "lineWidth": 2},
    "bump": {"fill": "#ef5350", "line": "#b71c1c", "lineWidth": 2},
    "jumpMark": {"fill": "#fff176", "line": "#f9a825", "lineWidth": 3},
    "jumpArrow": {"fill": "none", "line": "#e65100", "lineWidth": 4},
    **{k: PAGE_STYLES[k] for k in ("card", "optionCaption", "face", "girlHair", "pupil", "cheek")},
}

FRAMES = 1817           # the course's frames; 1 and the last stop it
GATES = [300, 600, 900, 1200, 1500, 1800]
COINS = [68, 108, 185, 226, 346, 386, 463, 504, 599, 639, 716, 758, 852, 892, 969, 1010, 1105, 1145, 1222,
         1263, 1358, 1398, 1475, 1516, 1611, 1651, 1728]
OBSTACULO = [161, 244, 394, 476, 665, 744, 966, 1051, 1279, 1362, 1580, 1666]
OBJETO = [55, 548, 858, 1145, 1447, 1747]

# The art. The runner stands at RUN_X (her body RUN_W wide, from the ground up
# RUN_H high); the course scrolls SPEED pixels a frame, so each tested object
# stands over her on its test frame. Obstacles stand on the ground, lower than
# a jump lifts her; a coin's area reaches from her running height to her
# jumping height, so she collects it whether she runs or jumps.
RUN_X, RUN_W, RUN_H = 200, 60, 100
GROUND = 600
SPEED = 16
BEFORE, AFTER = 30, 6   # an object's span around its test frame (shorter than the closest two of a name)
OBSTACLE_W, OBSTACLE_H = 50, 60
COIN_AREA = (40, 200, 40)  # width, height, lift above the ground
# Where to jump, marked on the ground: a jump clears an obstacle when pressed
# JUMP_FROM to JUMP_TO frames before its test frame, so the mark lies where an
# obstacle's middle stands in those frames (one frame kept clear of each end).
JUMP_FROM, JUMP_TO = 4, 13
JUMP_MARK_X = RUN_X + RUN_W // 2 + JUMP_FROM * SPEED
JUMP_MARK_W = (JUMP_TO - JUMP_FROM) * SPEED
# The runner's timeline: her looks and how high each frame of the jump lifts her.
FIGURE_LABELS = {"normal": 1, "corre": 2, "salta": 10, "colision": 30}
FIGURE_FRAMES = 41
FIGURE_ENDS = [9, 29, 41]   # the run's loop, the jump and the stumble end back in "corre"
JUMP_LIFT = [(10, 40), (11, 80), (12, 120), (13, 150), (14, 170), (25, 150), (26, 120), (27, 80), (28, 40), (29, 0)]

STAR_METER = "runner_star_meter"
# In the middle of a large button's face.
JUMP_ARROW = "M90 4 L122 32 L102 32 L102 52 L78 52 L78 32 L58 32 Z"
BUMP = "M22 4 L26 13 L36 10 L31 19 L40 24 L30 26 L32 35 L23 29 L16 35 L15 26 L5 24 L14 19 L9 10 L19 13 Z"
SCORE_AT = 35
HITS = len(OBSTACULO) + len(OBJETO)
DEMO_FRAMES = 380
WRONG_FRAMES = 30  # the wrong-answer feedback mal_mc

SOUNDS = {
    "choque": {"ms": 500, "says": "Oops!"},
    "moneda": {"ms": 400, "says": "Yes!"},
    "mal": {"ms": 1200, "says": "Try again!"},
}

# The five-question pages' questions: the prompt class, the frame it rests on
# again, what it asks; the right class (star meter frame, label at its act
# frame 40) with its word; the wrong class with its word.
QUESTIONS = [
    ("p1_mc_135", 58, "S_137", 2, "bien1", "dog", "S_139", "bird"),
    ("p2_pregunta_mc", 50, "S_154", 3, "bien2", "cat", "mal2_mc", "ball"),
    ("p3_pregunta_mc", 52, "S_157", 4, "bien3", "tree", "mal3_mc", "house"),
    ("p4_mc_159", 61, "S_160", 5, "bien4", "sun", "mal4_mc", "star"),
    ("p5_pregunta_mc", 48, "S_164", 6, "fin_plataforma", "book", "mal5_mc", "pencil"),
]
# How the shared prompts ask for their right answer's word.
ASKED = "Where is the {}?"
RIGHT_ACT = 40
WRONG_LAST = 32


# The sun of the run's sky, clear of the meters and of the page's buttons.
SUN = {"ellipse": [60, 150, 80, 80], "style": "sun"}


def course_tests(coins):
    """The course's tests in frame order: each coin with its name in turn, each obstacle."""
    tests = {}
    for i, f in enumerate(coins):
        tests.setdefault(f, {"frame": f})["coin"] = "moneda%d" % (i % 4 + 1)
    for name, frames in (("obstaculo", OBSTACULO), ("objeto_mc", OBJETO)):
        for f in frames:
            tests.setdefault(f, {"frame": f})["crash"] = name
    return [tests[f] for f in sorted(tests)]


def scrolled(symbol, name, depth, frame, y, visible=True):
    """An object of the course that passes the runner's middle on its test frame."""
    first, last = frame - BEFORE, frame + AFTER
    x = lambda f: RUN_X + RUN_W // 2 + (frame - f) * SPEED  # noqa: E731
    p = {"symbol": symbol, "name": name, "depth": depth, "from": first, "to": last, "x": x(first), "y": y,
         "keys": [{"frame": f, "x": x(f)} for f in range(first + 2, last + 1, 2)]}
    if not visible:
        p["visible"] = False
    return p


def course(class_name, coins):
    """A course of FRAMES frames whose tests are the coins given and every obstacle."""
    tests = course_tests(coins)
    placements = []
    for t in tests:
        f = t["frame"]
        if "coin" in t:
            placements.append(scrolled("runner_coin_area", "moneda_mc", len(placements) + 10, f, GROUND, visible=False))
            placements.append(scrolled("runner_coin", t["coin"], len(placements) + 10, f, GROUND - 130))
        if "crash" in t:
            symbol = "runner_obstacle" if t["crash"] == "obstaculo" else "runner_object"
            placements.append(scrolled(symbol, t["crash"], len(placements) + 10, f, GROUND))
    placements.append({"symbol": "runner_jump_mark", "name": "marcaSalto_mc", "depth": 1, "from": 1, "to": FRAMES,
                       "x": JUMP_MARK_X, "y": GROUND})
    return {"class": class_name, "behaviour": "runner.course", "params": {"tests": tests}, "frames": FRAMES,
            "draw": [rect(0, 70, 1024, GROUND - 70, "sky"), SUN, rect(0, GROUND, 1024, 24, "ground"),
                     text("${frame}", [940, GROUND + 4, 80, 16], "ground", debug=True)],
            "placements": placements}


# The runner girl in each of her looks, drawn inside the shapes the course's
# tests have always measured her by (kept, clear, so her bounds stay as they were).
BOUNDS = [rect(0, 24, RUN_W, RUN_H - 24, "runner", alpha=0, lineAlpha=0),
          {"ellipse": [12, 0, 36, 30], "style": "runnerFace", "alpha": 0, "lineAlpha": 0}]
# Per look: the legs and arms (paths), where her feet are, whether she winces.
POSES = {
    "normal": ("M24 72 L23 92 M36 72 L37 92", "M19 38 L10 62 M41 38 L50 62", [(23, 92), (37, 92)], False),
    "run": ("M24 72 L12 90 M36 72 L46 88", "M19 38 L6 50 M41 38 L54 30", [(12, 90), (46, 88)], False),
    "jump": ("M24 72 L16 84 L26 92 M36 72 L44 84 L34 92", "M19 38 L6 12 M41 38 L54 12", [(26, 92), (34, 92)], False),
    "hit": ("M24 72 L14 92 M36 72 L46 92", "M19 38 L4 40 M41 38 L56 40", [(14, 92), (46, 92)], True),
}


def girl(pose, caption):
    legs, arms, ends, ouch = POSES[pose]
    ops = list(BOUNDS) + [
        {"path": "M14 12 Q30 -6 46 12 L50 34 L10 34 Z", "style": "girlHair"},          # hair behind
        {"path": arms, "style": "limb"},
        {"path": legs, "style": "limb"},
        {"ellipse": [ends[0][0] - 7, ends[0][1] - 3, 14, 8], "style": "sneaker"},
        {"ellipse": [ends[1][0] - 7, ends[1][1] - 3, 14, 8], "style": "sneaker"},
        {"path": "M22 32 L38 32 L48 74 L12 74 Z", "style": "dress"},
        {"ellipse": [15, 2, 30, 30], "style": "face"},
        {"path": "M15 14 Q30 -2 45 14 Q38 8 30 10 Q22 8 15 14 Z", "style": "girlHair"},   # fringe
    ]
    if ouch:
        ops += [{"path": "M21 14 L27 20 M27 14 L21 20 M33 14 L39 20 M39 14 L33 20", "style": "mouthLine"},
                {"ellipse": [26, 22, 8, 7], "style": "mouthLine"}]
    else:
        ops += [{"ellipse": [22, 14, 5, 6], "style": "pupil"}, {"ellipse": [33, 14, 5, 6], "style": "pupil"},
                {"ellipse": [17, 20, 7, 5], "style": "cheek"}, {"ellipse": [36, 20, 7, 5], "style": "cheek"},
                {"path": "M25 24 Q30 28 35 24", "style": "mouthLine"}]
    ops.append(text(caption, [0, 56, RUN_W, 16], "runner", debug=True))
    return ops


def figure():
    """The runner: her looks by label, the jump lifting her body frame by frame."""
    def body(pose, caption):
        return {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 1, "draw": girl(pose, caption)}
    spans = [("runner_body_normal", 1, 1, "normal", "quieta"), ("runner_body_run", 2, 9, "run", "corre"),
             ("runner_body_jump", 10, 29, "jump", "salta"), ("runner_body_hit", 30, 41, "hit", "¡ay!")]
    placements = []
    for symbol, first, last, _, _ in spans:
        p = {"symbol": symbol, "name": "cuerpo", "depth": 1, "from": first, "to": last, "x": 0, "y": 0}
        if symbol == "runner_body_jump":
            p["y"] = -JUMP_LIFT[0][1]
            p["keys"] = [{"frame": f, "y": -lift} for f, lift in JUMP_LIFT[1:]]
        placements.append(p)
    bodies = {symbol: body(pose, caption) for symbol, _, _, pose, caption in spans}
    runner = {"behaviour": "runner.figure", "params": {"loop": "corre", "rest": "normal", "ends": FIGURE_ENDS},
              "frames": FIGURE_FRAMES, "labels": FIGURE_LABELS, "placements": placements}
    return runner, bodies


def sound_clip(caption, sound, frames):
    """A sound clip parked on frame 1; started from 2 it sounds and rests on its
    last frame. The child hears it and sees nothing of it."""
    return {"behaviour": "kit.rest", "params": {"frames": [1, frames]}, "frames": frames, "labels": {"in": 2},
            "sounds": [{"frame": 2, "id": sound}],
            "drawings": [{"from": 1, "to": 1, "ops": [text(caption, [0, 8, 44, 14], "speaker", debug=True)]},
                         {"from": 2, "to": frames, "ops": [text(caption + " ${frame}", [-4, 8, 52, 14], "speaker", debug=True)]}]}


OPTION_W, OPTION_H = 170, 130


def option_look(word, caption, done=False):
    """An answer: the card of its word's picture, alike for right and wrong (a
    class that stands for another word on each question is a clear face over
    the card its page lays beneath it); once the right one is touched, a green
    ring round it. The class and the frame are the developer's caption."""
    if word:
        ops = figures.word_card(word, OPTION_W, OPTION_H)["draw"]
        ops.append(text(caption, [0, OPTION_H - 24, OPTION_W, 20], "optionCaption", debug=True))
    else:
        ops = figures.clear_option(caption, OPTION_W, OPTION_H)
    if done:
        ops.append(rect(-4, -4, OPTION_W + 8, OPTION_H + 8, "optionDone"))
    return ops


def right_clip(params, word=None, caption="bien"):
    """A right answer: the star and the blocker on its frame 2, the page on at its act frame."""
    last = params["actAt"]
    return {"behaviour": "runner.rightAnswer", "params": params, "frames": last, "labels": {"in": 2},
            "drawings": [{"from": 1, "to": 1, "ops": option_look(word, caption)},
                         {"from": 2, "to": last, "ops": option_look(word, caption + " ${frame}", done=True)}]}


def wrong_clip(last, word=None, caption="mal"):
    return {"behaviour": "runner.wrongAnswer", "params": {"last": last}, "frames": last, "labels": {"in": 2},
            "drawings": [{"from": 1, "to": 1, "ops": option_look(word, caption)},
                         {"from": 2, "to": last, "ops": option_look(word, caption + " ${frame}")}]}


def prompt_clip(last, sound):
    """A prompt: rests on 1, speaks from "in", rests on "normal" at its last frame;
    a speaker the child may touch to hear the question again."""
    def speaker(grow, caption=None):
        ops = [{"ellipse": [-grow, -grow, 70 + 2 * grow, 70 + 2 * grow], "style": "promptSpeaking" if grow else "prompt"},
               {"picture": "speaker", "box": [15, 15, 40, 40]}]
        if caption:
            ops.append(text(caption, [0, 72, 70, 14], "prompt", debug=True))
        return ops
    return {"behaviour": "kit.prompt", "params": {"last": last}, "frames": last, "labels": {"in": 2, "normal": last},
            "sounds": [{"frame": 2, "id": sound, "stream": True, "to": last}],
            "drawings": [{"from": 1, "to": 1, "ops": speaker(0)},
                         {"from": 2, "to": last - 1, "ops": speaker(4, "${frame}")},
                         {"from": last, "to": last, "ops": speaker(0)}]}


def prompt_ms(last):
    return round((last - 1) * 1000 / 24)


def runner_clips():
    runner, bodies = figure()
    s = {
        "fondo_juego_mc_105": course("fondo_juego_mc_105", COINS),
        # A rock and a traffic cone, each drawn inside the shape its tests measure
        # (kept, clear, so the course plays as before).
        "runner_obstacle": {"behaviour": "kit.rest", "frames": 1,
                            "draw": [rect(-OBSTACLE_W // 2, -OBSTACLE_H, OBSTACLE_W, OBSTACLE_H, "obstacle", alpha=0, lineAlpha=0),
                                     {"path": "M-24 0 L-22 -30 L-8 -56 L10 -52 L22 -28 L24 0 Z", "style": "rock"},
                                     {"path": "M-8 -40 L2 -30 M8 -20 L16 -12", "style": "rockShade"},
                                     text("${name}", [-OBSTACLE_W, -OBSTACLE_H - 16, 2 * OBSTACLE_W, 14], "obstacle", debug=True)]},
        "runner_object": {"behaviour": "kit.rest", "frames": 1,
                          "draw": [{"ellipse": [-OBSTACLE_W // 2, -OBSTACLE_H, OBSTACLE_W, OBSTACLE_H], "style": "object",
                                    "alpha": 0, "lineAlpha": 0},
                                   {"path": "M-6 -58 L6 -58 L18 -8 L-18 -8 Z", "style": "cone"},
                                   {"path": "M-10 -40 L10 -40 L12 -32 L-12 -32 Z", "style": "coneStripe"},
                                   rect(-24, -10, 48, 9, "cone"),
                                   text("${name}", [-OBSTACLE_W, -OBSTACLE_H - 16, 2 * OBSTACLE_W, 14], "object", debug=True)]},
        # The ground's jump mark: a bright band with arrows up; an obstacle on it says "jump now".
        "runner_jump_mark": {"behaviour": "kit.rest", "frames": 1,
                             "draw": [rect(0, 0, JUMP_MARK_W, 24, "jumpMark")] +
                                     [{"path": "M%d 20 L%d 4 L%d 20" % (x - 8, x, x + 8), "style": "jumpArrow"}
                                      for x in range(18, JUMP_MARK_W, 36)]},
        "runner_coin": {"behaviour": "kit.rest", "frames": 1,
                        "draw": [{"ellipse": [-18, -18, 36, 36], "style": "coin"}, {"ellipse": [-11, -11, 22, 22], "style": "coinRing"}]},
        "runner_coin_area": {"behaviour": "kit.rest", "frames": 1,
                             "draw": [rect(-COIN_AREA[0] // 2, -COIN_AREA[1] - COIN_AREA[2], COIN_AREA[0], COIN_AREA[1], "coinArea")]},
        "clarice_runner": runner,
        **bodies,
        "fond_demo": {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": DEMO_FRAMES,
                      "draw": [rect(0, 70, 1024, GROUND - 70, "sky"), SUN, rect(0, GROUND, 1024, 24, "ground"),
                               text("demo ${frame}", [20, GROUND + 4, 200, 16], "ground", debug=True)]},
        "animaBonus_mc_134": {"class": "animaBonus_mc_134", "behaviour": "runner.score", "params": {"at": SCORE_AT},
                              "frames": SCORE_AT, "labels": {"in": 2},
                              "drawings": [{"from": 2, "to": SCORE_AT - 1, "ops": [text("+10", [0, 0, 60, 24], "coin")]}]},
        "vidas_meter": {"behaviour": "kit.rest", "frames": 1 + 10 * HITS,
                        "drawings": [{"from": 1 + 10 * k, "to": 10 + 10 * k if k < HITS else 1 + 10 * k,
                                      "ops": [rect(0, 0, 150, 36, "hud"), {"path": BUMP, "style": "bump"},
                                              text("× %d" % k, [44, 6, 100, 24], "hud")]}
                                     for k in range(HITS + 1)]},
        "audio_colision": sound_clip("choque", "choque", 12),
        "audio_bonus": sound_clip("moneda", "moneda", 10),
        "mal_feedback": {"behaviour": "kit.rest", "params": {"frames": [1, WRONG_FRAMES]}, "frames": WRONG_FRAMES,
                         "labels": {"in": 2}, "sounds": [{"frame": 2, "id": "mal"}],
                         "drawings": [{"from": 2, "to": WRONG_FRAMES - 1, "ops": [rect(0, 0, 240, 50, "wrong"),
                                                                                 text("Try again!", [0, 14, 240, 22], "wrong")]}]},
        # The jump button shows an arrow up: what it does, for a child who cannot read yet.
        "btn_saltar_button": figures.icon_button({"path": JUMP_ARROW, "style": "arrow"}, "jump", "large"),
        "puntaje_text": {"kind": "text", "field": {"width": 110, "height": 36, "size": 24, "bold": True,
                                                   "color": "#8d5a00", "align": "center"}},
        # A star to win per question: six on the six-question page, five on the others.
        STAR_METER: star_rounds.star_meter(6),
        STAR_METER + "_5": star_rounds.star_meter(5),
        "runner_blocker": {"behaviour": "kit.clickBlocker", "frames": 2,
                           "drawings": [{"from": 2, "to": 2, "ops": [rect(0, 0, 410, 150, "blocker", alpha=0.5),
                                                                    text("bloqueado", [0, 60, 410, 20], "blocker", debug=True)]}]},
    }
    sounds = dict(SOUNDS)
    for k, (prompt, last, right, star, label, word, wrong, wrong_word) in enumerate(QUESTIONS, start=1):
        sound = "pregunta_runner_%d" % k
        sounds[sound] = {"ms": prompt_ms(last), "says": questions.said(word, ASKED)}
        s[prompt] = dict(prompt_clip(last, sound), **{"class": prompt})
        s[right] = dict(right_clip({"actAt": RIGHT_ACT, "starAt": 2, "star": star, "label": label}, word, right + " · bien"),
                        **{"class": right})
        s[wrong] = dict(wrong_clip(WRONG_LAST, wrong_word, wrong + " · mal"), **{"class": wrong})
    return {"_note": "The runner pages' shared classes: the course fondo_juego_mc_105 with its test table and art, the "
                     "runner, the score clip animaBonus_mc_134, the five-question pages' prompts, right answers "
                     "(S_137, S_154, S_157, S_160, S_164) and wrong answers (S_139 and its kin), the hit meter, the "
                     "jump button, the score text, the blocker and the sound clips.",
            "styles": STYLES, "sounds": sounds, "symbols": s}


# --- a page's "runner" field ------------------------------------------------

KINDS = ("runner",)
SHARED = {"content/shared/runner_clips.json": runner_clips}
FIELD = "runner"
DESCRIPTOR_KEYS = {"course", "questions", "demoTo", "classes"}
USES = "runner_clips"


def shared_classes():
    return set(runner_clips()["symbols"])


def own_class(r, d, field, name, entry, sounds):
    """One of the page's own classes: a right answer, a wrong answer or a prompt
    (asking its question's word, "ask", in the shared prompts' phrasing unless
    it gives its own "as")."""
    r.keys(entry, field, {"right", "wrong", "prompt", "ask", "as", "word"})
    word = r.str(entry, "word", field, required=False)
    if word is not None and word not in vocabulary.words():
        r.fail(join(field, "word"), "is no word of the vocabulary")
    if "right" in entry:
        params = r.obj(entry, "right", field)
        r.int(params, "actAt", join(field, "right"), low=2)
        return right_clip(params, word, name + " · bien")
    if "wrong" in entry:
        return wrong_clip(r.int(entry, "wrong", field, low=3), word, name + " · mal")
    if "prompt" in entry:
        last = r.int(entry, "prompt", field, low=3)
        sound = "pregunta_" + name
        if "as" not in entry:
            entry = dict(entry, **{"as": ASKED})
        sounds[sound] = {"ms": prompt_ms(last), "says": questions.line(r, d, entry, field)}
        return prompt_clip(last, sound)
    r.fail(field, "names what the class is: right, wrong, prompt, or a course's coins")


def placed(symbol, name, depth, x, y, first, last):
    p = {"symbol": symbol, "depth": depth, "x": x, "y": y, "from": first, "to": last}
    if name:
        p["name"] = name
    return p


def expand(r, d, row, uses, own, sounds):
    """A runner page: the game's instances and its question segments follow from its field and table."""
    scene, own_sounds = course_of(r, d, row, uses, own)
    return Expansion(scene, sounds=own_sounds)


def course_of(r, d, row, uses, own):
    """The runner page's scene and own classes from its "runner" field and the
    frames of its activity table; also the sounds its own classes speak."""
    f = "runner"
    rn = r.obj(d, f, "")
    r.keys(rn, f, DESCRIPTOR_KEYS)
    if USES not in uses:
        uses.append(USES)
    table = r.obj(d, "activityTable", "")
    start = r.int(table, "start", "activityTable", low=3)
    exit_frame = row["exit"]
    demo_to = r.int(rn, "demoTo", f, low=3, high=start - 1, required=False, default=start - 1)
    shared = shared_classes()
    sounds = {}
    for cf, name, entry in r.entries(rn, "classes", f, required=False):
        r.object(entry, cf)
        if name in shared or name in own:
            r.fail(cf, "'%s' is defined twice" % name)
        if "coins" in entry:
            # A course of the page's own: the shared course's tests and the coins given.
            r.keys(entry, cf, {"coins"})
            own[name] = course(name, sorted(set(COINS) | set(r.wholes(entry, "coins", cf, low=BEFORE + 1, high=FRAMES - AFTER))))
        else:
            own[name] = dict(own_class(r, d, cf, name, entry, sounds), **{"class": name})
    known = shared | set(own)
    everything = dict(runner_clips()["symbols"], **own)

    def pictured(c):
        """Whether a class draws a word's picture itself (else it is a clear face)."""
        return any("picture" in op for d in everything[c].get("drawings", []) for op in d["ops"])

    def cls(value, field):
        if not isinstance(value, str) or value not in known:
            r.fail(field, "must name a shared runner class or one of the page's own classes")
        return value

    def option(value, field):
        """An answer: its class, its instance name and, for a class that shows no
        word of its own, the word of the card laid beneath it (its name)."""
        if isinstance(value, dict):
            r.keys(value, field, {"class", "name"})
            c, name = cls(value.get("class"), join(field, "class")), r.str(value, "name", field)
            if pictured(c):
                return c, name, None
            if name not in vocabulary.words():
                r.fail(join(field, "name"), "names no word of the vocabulary for the card beneath its clear face")
            return c, name, name
        c = cls(value, field)
        if not pictured(c):
            r.fail(field, "shows no word of its own: give it as {\"class\", \"name\"} with the word its card shows")
        return c, None, None

    course_class = cls(r.str(rn, "course", f), join(f, "course"))
    scene = [
        placed("fond_demo", "fond", 20, 0, 0, 3, demo_to),
        placed("clarice_runner", "clarice", 21, RUN_X, GROUND - RUN_H, 3, demo_to),
        placed(course_class, "fondo_mc", 30, 0, 0, start, exit_frame),
        placed("clarice_runner", "clarice_mc", 31, RUN_X, GROUND - RUN_H, start, exit_frame),
        placed("vidas_meter", "vidas_mc", 32, 20, 80, start, exit_frame),
        placed("puntaje_text", "puntaje", 33, 190, 80, start, exit_frame),
        placed("animaBonus_mc_134", "puntaje_mc", 34, 300, 86, start, exit_frame),
        placed(STAR_METER if len(r.list(rn, "questions", f)) == 6 else STAR_METER + "_5", "estrellas_mc", 35, 740, 80,
               start, exit_frame),
        # Shown from the introduction on; a press does nothing before the game start step wires it.
        placed("btn_saltar_button", "btn_saltar", 36, 824, 630, 3, exit_frame),
        placed("audio_colision", "audio_colision_mc", 37, 380, 80, start, exit_frame),
        placed("audio_bonus", "audio_bonus_mc", 38, 440, 80, start, exit_frame),
        placed("mal_feedback", "mal_mc", 39, 600, 320, start, exit_frame),
    ]
    steps = r.list(table, "questions", "activityTable")
    questions = r.list(rn, "questions", f)
    if len(questions) != len(steps):
        r.fail(join(f, "questions"), "needs one entry per question of the activity table (%d)" % len(steps))
    depth = 100
    for k, (q, step) in enumerate(zip(questions, steps), start=1):
        qf = at(join(f, "questions"), k - 1)
        r.keys(q, qf, {"prompt", "right", "wrong"})
        r.object(step, at("activityTable.questions", k - 1))
        first = r.int(step, "setup", at("activityTable.questions", k - 1))
        last = r.int(step, "wait", at("activityTable.questions", k - 1))
        scene.append(placed(cls(q.get("prompt"), join(qf, "prompt")), "p%d" % k, depth, 440, 150, first, last))
        options = [option(q.get("right"), join(qf, "right"))]
        options += [option(w, at(join(qf, "wrong"), i)) for i, w in enumerate(r.list(q, "wrong", qf))]
        # The right answer stands first on odd questions, last on even ones.
        if k % 2 == 0:
            options.reverse()
        if 2 * len(options) > 8:
            r.fail(qf, "has more answers than its row holds (4)")
        for i, (c, name, card) in enumerate(options):
            if card:
                symbol = "card_%s_%dx%d" % (card, OPTION_W, OPTION_H)
                own.setdefault(symbol, figures.word_card(card, OPTION_W, OPTION_H))
                scene.append(placed(symbol, None, depth + 1 + i, 540 + i * 200, 150, first, last))
            scene.append(placed(c, name, depth + 1 + len(options) + i, 540 + i * 200, 150, first, last))
        scene.append(placed("runner_blocker", "bloqueaBotones_mc", depth + 9, 530, 140, first, last))
        depth += 10
    return scene, sounds
