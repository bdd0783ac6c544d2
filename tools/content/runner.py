"""The runner pages: the shared runner classes (the course, the runner, the
score clip, the question clips of the five-question pages, the meters and
sound clips) and a descriptor's "runner" field made into the page's scene:
the game's instances and each question's segment (prompt, answers, blocker)
on the frames of the page's activity table."""
from descriptor import at, join
import star_rounds
from figures import rect, text

STYLES = {
    "sky": {"fill": "#cfe8ff"},
    "ground": {"fill": "#8bc34a", "line": "#4f7a28", "lineWidth": 3, "color": "#33691e", "size": 12},
    "obstacle": {"fill": "#8d6e63", "line": "#4e342e", "lineWidth": 3, "color": "#ffffff", "size": 11, "bold": True},
    "object": {"fill": "#ff8a65", "line": "#bf360c", "lineWidth": 3, "color": "#ffffff", "size": 11, "bold": True},
    "coin": {"fill": "#ffd54f", "line": "#ff8f00", "lineWidth": 3, "color": "#8d5a00", "size": 11, "bold": True},
    "coinArea": {"fill": "none", "line": "#ff8f00", "lineWidth": 1},
    "runner": {"fill": "#f48fb1", "line": "#880e4f", "lineWidth": 3, "color": "#880e4f", "size": 12, "bold": True},
    "runnerFace": {"fill": "#ffe0bd", "line": "#8d5524", "lineWidth": 2},
    "hud": {"fill": "#ffffff", "line": "#546e7a", "lineWidth": 2, "color": "#263238", "size": 18, "bold": True},
    "jump": {"fill": "#4fc3f7", "line": "#01579b", "lineWidth": 3, "color": "#01579b", "size": 24, "bold": True},
    "option": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 18, "bold": True},
    "optionDone": {"fill": "#e3f7e3", "line": "#2e7d32", "lineWidth": 3, "color": "#1b5e20", "size": 18, "bold": True},
    "prompt": {"fill": "#fff2cc", "line": "#bf9000", "lineWidth": 2, "color": "#7f6000", "size": 14},
    "promptSpeaking": {"fill": "#ffe599", "line": "#bf9000", "lineWidth": 3, "color": "#7f6000", "size": 14, "bold": True},
    "wrong": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 20, "bold": True},
    "speaker": {"fill": "#fff2cc", "line": "#7f6000", "lineWidth": 2, "color": "#7f6000", "size": 11},
    "blocker": {"fill": "#d0d0d0", "line": "#404040", "color": "#202020", "size": 16},
    "meter": star_rounds.STYLES["meter"],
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
# The runner's timeline: her looks and how high each frame of the jump lifts her.
FIGURE_LABELS = {"normal": 1, "corre": 2, "salta": 10, "colision": 30}
FIGURE_FRAMES = 41
FIGURE_ENDS = [9, 29, 41]   # the run's loop, the jump and the stumble end back in "corre"
JUMP_LIFT = [(10, 40), (11, 80), (12, 120), (13, 150), (14, 170), (25, 150), (26, 120), (27, 80), (28, 40), (29, 0)]

STAR_METER = "runner_star_meter"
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
    ("p1_mc_135", 58, "Where is the dog?", "S_137", 2, "bien1", "dog", "S_139", "bird"),
    ("p2_pregunta_mc", 50, "Where is the cat?", "S_154", 3, "bien2", "cat", "mal2_mc", "ball"),
    ("p3_pregunta_mc", 52, "Where is the tree?", "S_157", 4, "bien3", "tree", "mal3_mc", "house"),
    ("p4_mc_159", 61, "Where is the sun?", "S_160", 5, "bien4", "sun", "mal4_mc", "star"),
    ("p5_pregunta_mc", 48, "Where is the book?", "S_164", 6, "fin_plataforma", "book", "mal5_mc", "pencil"),
]
RIGHT_ACT = 40
WRONG_LAST = 32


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
    return {"class": class_name, "behaviour": "runner.course", "params": {"tests": tests}, "frames": FRAMES,
            "draw": [rect(0, 70, 1024, GROUND - 70, "sky"), rect(0, GROUND, 1024, 24, "ground"),
                     text("${frame}", [940, GROUND + 4, 80, 16], "ground", debug=True)],
            "placements": placements}


def figure():
    """The runner: her looks by label, the jump lifting her body frame by frame."""
    def body(caption):
        return {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 1,
                "draw": [rect(0, 24, RUN_W, RUN_H - 24, "runner"), {"ellipse": [12, 0, 36, 30], "style": "runnerFace"},
                         text(caption, [0, 56, RUN_W, 16], "runner")]}
    spans = [("runner_body_normal", 1, 1, "quieta"), ("runner_body_run", 2, 9, "corre"),
             ("runner_body_jump", 10, 29, "salta"), ("runner_body_hit", 30, 41, "¡ay!")]
    placements = []
    for symbol, first, last, _ in spans:
        p = {"symbol": symbol, "name": "cuerpo", "depth": 1, "from": first, "to": last, "x": 0, "y": 0}
        if symbol == "runner_body_jump":
            p["y"] = -JUMP_LIFT[0][1]
            p["keys"] = [{"frame": f, "y": -lift} for f, lift in JUMP_LIFT[1:]]
        placements.append(p)
    bodies = {symbol: body(caption) for symbol, _, _, caption in spans}
    runner = {"behaviour": "runner.figure", "params": {"loop": "corre", "rest": "normal", "ends": FIGURE_ENDS},
              "frames": FIGURE_FRAMES, "labels": FIGURE_LABELS, "placements": placements}
    return runner, bodies


def sound_clip(caption, sound, frames):
    """A sound clip parked on frame 1; started from 2 it sounds and rests on its last frame."""
    return {"behaviour": "kit.rest", "params": {"frames": [1, frames]}, "frames": frames, "labels": {"in": 2},
            "sounds": [{"frame": 2, "id": sound}],
            "drawings": [{"from": 1, "to": 1, "ops": [rect(0, 0, 44, 30, "speaker"), text(caption, [0, 8, 44, 14], "speaker")]},
                         {"from": 2, "to": frames, "ops": [rect(-4, -4, 52, 38, "speaker"),
                                                           text(caption + " ${frame}", [-4, 8, 52, 14], "speaker", debug=True)]}]}


def option_look(word, style, picture):
    ops = [rect(0, 0, 170, 130, style)]
    if picture:
        ops += [{"picture": word, "box": [45, 10, 80, 80]}, text(word, [0, 96, 170, 24], style)]
    else:
        ops.append(text("${name}", [0, 50, 170, 30], style))
    return ops


def right_clip(params, word=None):
    """A right answer: the star and the blocker on its frame 2, the page on at its act frame."""
    last = params["actAt"]
    return {"behaviour": "runner.rightAnswer", "params": params, "frames": last, "labels": {"in": 2},
            "drawings": [{"from": 1, "to": 1, "ops": option_look(word, "option", word is not None)},
                         {"from": 2, "to": last, "ops": option_look(word, "optionDone", word is not None) +
                          [text("¡bien! ${frame}", [0, 130, 170, 20], "optionDone", debug=True)]}]}


def wrong_clip(last, word=None):
    return {"behaviour": "runner.wrongAnswer", "params": {"last": last}, "frames": last, "labels": {"in": 2},
            "drawings": [{"from": 1, "to": last, "ops": option_look(word, "option", word is not None)}]}


def prompt_clip(last, sound):
    """A prompt: rests on 1, speaks from "in", rests on "normal" at its last frame."""
    return {"behaviour": "kit.prompt", "params": {"last": last}, "frames": last, "labels": {"in": 2, "normal": last},
            "sounds": [{"frame": 2, "id": sound, "stream": True, "to": last}],
            "drawings": [{"from": 1, "to": 1, "ops": [{"ellipse": [0, 0, 70, 70], "style": "prompt"}, text("?", [0, 24, 70, 20], "prompt")]},
                         {"from": 2, "to": last - 1, "ops": [{"ellipse": [-4, -4, 78, 78], "style": "promptSpeaking"},
                                                             text("${frame}", [0, 24, 70, 20], "promptSpeaking", debug=True)]},
                         {"from": last, "to": last, "ops": [{"ellipse": [0, 0, 70, 70], "style": "prompt"}, text("?", [0, 24, 70, 20], "prompt")]}]}


def prompt_ms(last):
    return round((last - 1) * 1000 / 24)


def runner_clips():
    runner, bodies = figure()
    s = {
        "fondo_juego_mc_105": course("fondo_juego_mc_105", COINS),
        "runner_obstacle": {"behaviour": "kit.rest", "frames": 1,
                            "draw": [rect(-OBSTACLE_W // 2, -OBSTACLE_H, OBSTACLE_W, OBSTACLE_H, "obstacle"),
                                     text("${name}", [-OBSTACLE_W, -OBSTACLE_H - 16, 2 * OBSTACLE_W, 14], "obstacle", debug=True)]},
        "runner_object": {"behaviour": "kit.rest", "frames": 1,
                          "draw": [{"ellipse": [-OBSTACLE_W // 2, -OBSTACLE_H, OBSTACLE_W, OBSTACLE_H], "style": "object"},
                                   text("${name}", [-OBSTACLE_W, -OBSTACLE_H - 16, 2 * OBSTACLE_W, 14], "object", debug=True)]},
        "runner_coin": {"behaviour": "kit.rest", "frames": 1,
                        "draw": [{"ellipse": [-18, -18, 36, 36], "style": "coin"}, text("$", [-18, -8, 36, 16], "coin")]},
        "runner_coin_area": {"behaviour": "kit.rest", "frames": 1,
                             "draw": [rect(-COIN_AREA[0] // 2, -COIN_AREA[1] - COIN_AREA[2], COIN_AREA[0], COIN_AREA[1], "coinArea")]},
        "clarice_runner": runner,
        **bodies,
        "fond_demo": {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": DEMO_FRAMES,
                      "draw": [rect(0, 70, 1024, GROUND - 70, "sky"), rect(0, GROUND, 1024, 24, "ground"),
                               text("demo ${frame}", [20, GROUND + 4, 200, 16], "ground", debug=True)]},
        "animaBonus_mc_134": {"class": "animaBonus_mc_134", "behaviour": "runner.score", "params": {"at": SCORE_AT},
                              "frames": SCORE_AT, "labels": {"in": 2},
                              "drawings": [{"from": 2, "to": SCORE_AT - 1, "ops": [text("+10", [0, 0, 60, 24], "coin")]}]},
        "vidas_meter": {"behaviour": "kit.rest", "frames": 1 + 10 * HITS,
                        "drawings": [{"from": 1 + 10 * k, "to": 10 + 10 * k if k < HITS else 1 + 10 * k,
                                      "ops": [rect(0, 0, 150, 36, "hud"), text("golpes: %d" % k, [0, 8, 150, 20], "hud")]}
                                     for k in range(HITS + 1)]},
        "audio_colision": sound_clip("choque", "choque", 12),
        "audio_bonus": sound_clip("moneda", "moneda", 10),
        "mal_feedback": {"behaviour": "kit.rest", "params": {"frames": [1, WRONG_FRAMES]}, "frames": WRONG_FRAMES,
                         "labels": {"in": 2}, "sounds": [{"frame": 2, "id": "mal"}],
                         "drawings": [{"from": 2, "to": WRONG_FRAMES - 1, "ops": [rect(0, 0, 240, 50, "wrong"),
                                                                                 text("¡otra vez!", [0, 14, 240, 22], "wrong")]}]},
        "btn_saltar_button": {"kind": "button",
                              "up": [rect(0, 0, 160, 64, "jump"), text("¡Salta!", [0, 18, 160, 28], "jump")],
                              "over": [rect(0, 0, 160, 64, "jump", fill="#81d4fa"), text("¡Salta!", [0, 18, 160, 28], "jump")],
                              "down": [rect(0, 0, 160, 64, "jump", fill="#0288d1"), text("¡Salta!", [0, 18, 160, 28], "jump")]},
        "puntaje_text": {"kind": "text", "field": {"width": 110, "height": 36, "size": 24, "bold": True,
                                                   "color": "#8d5a00", "align": "center"}},
        # Six stars: the six-question page fills it, the others stop on five.
        STAR_METER: star_rounds.star_meter(6),
        "runner_blocker": {"behaviour": "kit.clickBlocker", "frames": 2,
                           "drawings": [{"from": 2, "to": 2, "ops": [rect(0, 0, 410, 150, "blocker", alpha=0.5),
                                                                    text("bloqueado", [0, 60, 410, 20], "blocker", debug=True)]}]},
    }
    sounds = dict(SOUNDS)
    for k, (prompt, last, says, right, star, label, word, wrong, wrong_word) in enumerate(QUESTIONS, start=1):
        sound = "pregunta_runner_%d" % k
        sounds[sound] = {"ms": prompt_ms(last), "says": says}
        s[prompt] = dict(prompt_clip(last, sound), **{"class": prompt})
        s[right] = dict(right_clip({"actAt": RIGHT_ACT, "starAt": 2, "star": star, "label": label}, word), **{"class": right})
        s[wrong] = dict(wrong_clip(WRONG_LAST, wrong_word), **{"class": wrong})
    return {"_note": "The runner pages' shared classes: the course fondo_juego_mc_105 with its test table and art, the "
                     "runner, the score clip animaBonus_mc_134, the five-question pages' prompts, right answers "
                     "(S_137, S_154, S_157, S_160, S_164) and wrong answers (S_139 and its kin), the hit meter, the "
                     "jump button, the score text, the blocker and the sound clips.",
            "styles": STYLES, "sounds": sounds, "symbols": s}


# --- a page's "runner" field ------------------------------------------------

DESCRIPTOR_KEYS = {"course", "questions", "demoTo", "classes"}
SHARED = "runner_clips"


def shared_classes():
    return set(runner_clips()["symbols"])


def own_class(r, field, name, entry, sounds):
    """One of the page's own classes: a right answer, a wrong answer or a prompt."""
    r.keys(entry, field, {"right", "wrong", "prompt", "says", "word"})
    word = r.str(entry, "word", field, required=False)
    if "right" in entry:
        return right_clip(r.obj(entry, "right", field), word)
    if "wrong" in entry:
        return wrong_clip(r.int(entry, "wrong", field, low=3), word)
    if "prompt" in entry:
        last = r.int(entry, "prompt", field, low=3)
        sound = "pregunta_" + name
        sounds[sound] = {"ms": prompt_ms(last), "says": r.str(entry, "says", field)}
        return prompt_clip(last, sound)
    r.fail(field, "names what the class is: right, wrong, prompt, or a course's coins")


def placed(symbol, name, depth, x, y, first, last):
    p = {"symbol": symbol, "depth": depth, "x": x, "y": y, "from": first, "to": last}
    if name:
        p["name"] = name
    return p


def expand(r, d, row, uses, own):
    """The runner page's scene and own classes from its "runner" field and the
    frames of its activity table; also the sounds its own classes speak."""
    f = "runner"
    rn = r.obj(d, f, "")
    r.keys(rn, f, DESCRIPTOR_KEYS)
    if SHARED not in uses:
        uses.append(SHARED)
    table = r.obj(d, "activityTable", "")
    start = r.int(table, "start", "activityTable", low=3)
    exit_frame = row["exit"]
    demo_to = r.int(rn, "demoTo", f, low=3, high=start - 1, required=False, default=start - 1)
    shared = shared_classes()
    sounds = {}
    for name, entry in (r.obj(rn, "classes", f, required=False) or {}).items():
        cf = join(join(f, "classes"), name)
        if name in shared or name in own:
            r.fail(cf, "'%s' is defined twice" % name)
        if "coins" in entry:
            # A course of the page's own: the shared course's tests and the coins given.
            r.keys(entry, cf, {"coins"})
            own[name] = course(name, sorted(set(COINS) | set(r.list(entry, "coins", cf))))
        else:
            own[name] = dict(own_class(r, cf, name, entry, sounds), **{"class": name})
    known = shared | set(own)

    def cls(value, field):
        if not isinstance(value, str) or value not in known:
            r.fail(field, "must name a shared runner class or one of the page's own classes")
        return value

    def option(value, field):
        """An answer: its class, and the instance name a word card shows."""
        if isinstance(value, dict):
            r.keys(value, field, {"class", "name"})
            return cls(value.get("class"), join(field, "class")), r.str(value, "name", field)
        return cls(value, field), None

    course_class = cls(r.str(rn, "course", f), join(f, "course"))
    scene = [
        placed("fond_demo", "fond", 20, 0, 0, 3, demo_to),
        placed("clarice_runner", "clarice", 21, RUN_X, GROUND - RUN_H, 3, demo_to),
        placed(course_class, "fondo_mc", 30, 0, 0, start, exit_frame),
        placed("clarice_runner", "clarice_mc", 31, RUN_X, GROUND - RUN_H, start, exit_frame),
        placed("vidas_meter", "vidas_mc", 32, 20, 80, start, exit_frame),
        placed("puntaje_text", "puntaje", 33, 190, 80, start, exit_frame),
        placed("animaBonus_mc_134", "puntaje_mc", 34, 300, 86, start, exit_frame),
        placed(STAR_METER, "estrellas_mc", 35, 740, 80, start, exit_frame),
        # Shown from the introduction on; a press does nothing before the game start step wires it.
        placed("btn_saltar_button", "btn_saltar", 36, 840, 630, 3, exit_frame),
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
        first = r.int(step, "setup", at("activityTable.questions", k - 1))
        last = r.int(step, "wait", at("activityTable.questions", k - 1))
        scene.append(placed(cls(q.get("prompt"), join(qf, "prompt")), "p%d" % k, depth, 440, 150, first, last))
        options = [option(q.get("right"), join(qf, "right"))]
        options += [option(w, at(join(qf, "wrong"), i)) for i, w in enumerate(r.list(q, "wrong", qf))]
        # The right answer stands first on odd questions, last on even ones.
        if k % 2 == 0:
            options.reverse()
        for i, (c, name) in enumerate(options):
            scene.append(placed(c, name, depth + 1 + i, 540 + i * 200, 150, first, last))
        scene.append(placed("runner_blocker", "bloqueaBotones_mc", depth + 9, 530, 140, first, last))
        depth += 10
    return scene, sounds
