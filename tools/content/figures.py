"""The shared definitions every lesson page names: the page frame (page buttons
with their step marks, back, pause, play, the page popup) and the talkers (the
narrator casp, the teacher profe) with the styles of the pages' own drawings."""


def rect(x, y, w, h, style, **kw):
    d = {"rect": [x, y, w, h], "style": style}
    d.update(kw)
    return d


def text(t, box, style, **kw):
    d = {"text": t, "box": box, "style": style}
    d.update(kw)
    return d


def button(caption, w, h, style):
    return {
        "kind": "button",
        "up": [rect(0, 0, w, h, style), text(caption, [0, 0, w, h], style)],
        "over": [rect(0, 0, w, h, style, fill="#ffd966"), text(caption, [0, 0, w, h], style)],
        "down": [rect(0, 0, w, h, style, fill="#e6b800"), text(caption, [0, 0, w, h], style)],
    }


PAGE_BUTTONS = 12


def page_frame():
    symbols = {}
    for k in range(1, PAGE_BUTTONS + 1):
        symbols["page_btn_%d" % k] = button(str(k), 48, 34, "pageBtn")
    symbols["ico_btn"] = {
        "behaviour": "kit.rest",
        "frames": 2,
        "drawings": [
            {"from": 1, "to": 1, "ops": [{"ellipse": [0, 0, 14, 14], "style": "markOff"}]},
            {"from": 2, "to": 2, "ops": [{"ellipse": [0, 0, 14, 14], "style": "markOn"}]},
        ],
    }
    symbols["btn_unload"] = button("Volver", 110, 40, "frameBtn")
    symbols["btn_pause"] = button("Pausa", 90, 40, "frameBtn")
    symbols["btn_play"] = button("Play", 90, 40, "frameBtn")
    symbols["btn_cerrar"] = button("Cerrar", 120, 40, "frameBtn")
    symbols["popMensajes_mc_124"] = {
        "behaviour": "popMensajes_mc_124",
        "frames": 5,
        "drawings": [
            {"from": 4, "to": 4, "ops": [
                rect(0, 0, 400, 200, "popup"),
                text("No se pudo conectar con la plataforma.", [20, 40, 360, 40], "popup"),
                text("Revisa tu conexión e inténtalo de nuevo.", [20, 80, 360, 30], "popupSmall"),
            ]},
        ],
        "placements": [{"symbol": "btn_cerrar", "name": "cerrar_btn", "from": 4, "to": 4, "x": 140, "y": 140}],
    }
    return {
        "_note": "The page frame every lesson page places: page buttons 1-12 with their step marks, back, pause, play and the page popup.",
        "styles": {
            "pageBtn": {"fill": "#fff2cc", "line": "#7f6000", "lineWidth": 2, "color": "#7f6000", "size": 16, "bold": True},
            "frameBtn": {"fill": "#dae8fc", "line": "#1f4e79", "lineWidth": 2, "color": "#1f4e79", "size": 16, "bold": True},
            "markOff": {"fill": "#d9d9d9", "line": "#808080"},
            "markOn": {"fill": "#38a169", "line": "#1c5534"},
            "popup": {"fill": "#ffffff", "line": "#c00000", "lineWidth": 3, "color": "#c00000", "size": 18, "bold": True},
            "popupSmall": {"color": "#404040", "size": 14},
        },
        "symbols": symbols,
    }


def frame_placements(depth=1000):
    """Where the page frame stands on every page's main timeline."""
    out = []
    for k in range(1, PAGE_BUTTONS + 1):
        x = 40 + (k - 1) * 60
        out.append({"symbol": "page_btn_%d" % k, "name": "btn_p%d" % k, "depth": depth + k, "x": x, "y": 8})
        out.append({"symbol": "ico_btn", "name": "ico_btn_p%d" % k, "depth": depth + 20 + k, "x": x + 17, "y": 46})
    out.append({"symbol": "btn_unload", "name": "btnUnload", "depth": depth + 40, "x": 20, "y": 712})
    out.append({"symbol": "btn_pause", "name": "pause_btn", "depth": depth + 41, "x": 810, "y": 712})
    out.append({"symbol": "btn_play", "name": "play_btn", "depth": depth + 42, "x": 910, "y": 712})
    out.append({"symbol": "popMensajes_mc_124", "name": "popMensajes", "depth": depth + 50, "x": 312, "y": 280})
    return out


# The look of the talkers and of the pages' own drawings (backdrop, props, boards).
PAGE_STYLES = {
    "bg": {"fill": "#f4f9ff", "color": "#9fb3c8", "size": 14},
    "body": {"fill": "#5b9bd5", "line": "#1f4e79", "lineWidth": 2, "color": "#ffffff", "size": 14},
    "face": {"fill": "#ffe0bd", "line": "#8d5524", "lineWidth": 2, "color": "#8d5524", "size": 11},
    "mouthShut": {"fill": "none", "line": "#8b0000", "lineWidth": 3},
    "mouthOpen": {"fill": "#8b0000", "line": "#5a0000"},
    "arm": {"fill": "#ffe0bd", "line": "#8d5524", "lineWidth": 2, "color": "#404040", "size": 11},
    "phone": {"fill": "#404040", "line": "#000000", "color": "#ffffff", "size": 10},
    "teacher": {"fill": "#a9d18e", "line": "#375623", "lineWidth": 2, "color": "#375623", "size": 14},
    "prop": {"fill": "#ffd966", "line": "#7f6000", "color": "#7f6000", "size": 12},
    # Activity pages: options right and wrong, a click blocker that is on.
    "optionRight": {"fill": "#e3f7e3", "line": "#2e7d32", "lineWidth": 3, "color": "#1b5e20", "size": 20, "bold": True},
    "optionWrong": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 18, "bold": True},
    "blocker": {"fill": "#d0d0d0", "line": "#404040", "color": "#202020", "size": 16},
}


def mouth(rest_on_first):
    return {
        "behaviour": "player.mouth",
        "params": {"restOnFirst": rest_on_first},
        "frames": 6,
        "drawings": [
            {"from": 1, "to": 1, "ops": [{"path": "M0 6 L24 6", "style": "mouthShut"}]},
            {"from": 2, "to": 2, "ops": [{"ellipse": [4, 2, 16, 8], "style": "mouthOpen"}]},
            {"from": 3, "to": 3, "ops": [{"ellipse": [2, 0, 20, 12], "style": "mouthOpen"}]},
            {"from": 4, "to": 4, "ops": [{"ellipse": [6, 3, 12, 6], "style": "mouthOpen"}]},
            {"from": 5, "to": 6, "ops": [{"ellipse": [3, 1, 18, 10], "style": "mouthOpen"}]},
        ],
    }


def talkers():
    face_ops = [{"ellipse": [0, 0, 80, 90], "style": "face"}, {"ellipse": [20, 25, 10, 10], "style": "body"},
                {"ellipse": [50, 25, 10, 10], "style": "body"}]
    s = {
        # A mouth resting closed until a cue opens it, and one talking from its start.
        "mouth": mouth(True),
        "mouth_talking": mouth(False),
        "casp_cara": {"draw": face_ops, "placements": [{"symbol": "mouth", "name": "boca", "x": 28, "y": 58}]},
        # The face that holds a face, its mouth talking from the start (casp.cara.cara.boca).
        "casp_nested_cara_in": {"draw": [{"ellipse": [10, 30, 60, 50], "style": "face"}],
                                "placements": [{"symbol": "mouth_talking", "name": "boca", "x": 18, "y": 32}]},
        "casp_nested_cara": {"draw": face_ops,
                             "placements": [{"symbol": "casp_nested_cara_in", "name": "cara", "x": 0, "y": 10}]},
        # The arm rests on 1, gestures over 2-12 (holding 12 when done) and holds the phone on 13.
        "casp_brazo1": {
            "behaviour": "kit.rest",
            "params": {"frames": [1, 12, 13]},
            "frames": 13,
            "labels": {"celu": 13},
            "drawings": [
                {"from": 1, "to": 1, "ops": [{"rect": [0, 0, 18, 70], "style": "arm"}]},
                {"from": 2, "to": 6, "ops": [{"path": "M0 0 L18 0 L48 50 L34 60 Z", "style": "arm"}]},
                {"from": 7, "to": 12, "ops": [{"path": "M0 0 L18 0 L60 20 L52 34 Z", "style": "arm"}]},
                {"from": 13, "to": 13, "ops": [{"path": "M0 0 L18 0 L30 -40 L16 -46 Z", "style": "arm"},
                                               {"rect": [14, -70, 20, 34], "style": "phone"},
                                               {"text": "celu", "box": [0, -90, 50, 16], "style": "arm", "debug": True}]},
            ],
        },
    }
    # The narrator whose mouth talks from the start, for pages whose setup frame or first cue closes it.
    s["casp_talking_cara"] = {"draw": face_ops,
                              "placements": [{"symbol": "mouth_talking", "name": "boca", "x": 28, "y": 58}]}
    for name, face in (("casp", "casp_cara"), ("casp_nested", "casp_nested_cara"), ("casp_talking", "casp_talking_cara")):
        s[name] = {
            "frames": 24,
            "draw": [{"rect": [0, 100, 100, 160], "style": "body"},
                     {"text": "casp", "box": [0, 230, 100, 20], "style": "body", "debug": True}],
            "placements": [
                {"symbol": face, "name": "cara", "x": 10, "y": 0, "keys": [{"frame": 13, "y": -3}]},
                {"symbol": "casp_brazo1", "name": "brazo1", "x": 100, "y": 110},
            ],
        }
    s["profe"] = {
        "frames": 30,
        "drawings": [
            {"from": 1, "to": 15, "ops": [{"rect": [0, 60, 110, 200], "style": "teacher"}, {"ellipse": [15, 0, 80, 80], "style": "face"},
                                           {"text": "profe", "box": [0, 240, 110, 20], "style": "teacher", "debug": True}]},
            {"from": 16, "to": 30, "ops": [{"rect": [4, 62, 110, 198], "style": "teacher"}, {"ellipse": [19, 2, 80, 80], "style": "face"},
                                            {"text": "profe", "box": [0, 240, 110, 20], "style": "teacher", "debug": True}]},
        ],
        "placements": [{"symbol": "mouth_talking", "name": "boca", "x": 43, "y": 50}],
    }
    # The talking head, its mouth boca talking from the start.
    s["cabeza"] = {
        "draw": [{"ellipse": [0, 0, 120, 140], "style": "face"}, {"ellipse": [30, 40, 14, 14], "style": "body"},
                 {"ellipse": [76, 40, 14, 14], "style": "body"}, {"text": "cabeza", "box": [0, 145, 120, 20], "style": "face", "debug": True}],
        "placements": [{"symbol": "mouth_talking", "name": "boca", "x": 48, "y": 90}],
    }
    # The bird, its beak pico a mouth talking from the start; the body bobs on its own.
    s["randy"] = {
        "frames": 12,
        "drawings": [
            {"from": 1, "to": 6, "ops": [{"ellipse": [0, 20, 110, 80], "style": "prop"}, {"ellipse": [70, 0, 50, 50], "style": "prop"},
                                          {"text": "randy", "box": [0, 100, 110, 20], "style": "prop", "debug": True}]},
            {"from": 7, "to": 12, "ops": [{"ellipse": [0, 22, 110, 78], "style": "prop"}, {"ellipse": [70, 2, 50, 50], "style": "prop"},
                                           {"text": "randy", "box": [0, 100, 110, 20], "style": "prop", "debug": True}]},
        ],
        "placements": [{"symbol": "mouth_talking", "name": "pico", "x": 104, "y": 22}],
    }
    return {
        "_note": "The talkers lesson pages place: the narrator casp (face cara with mouth boca, arm brazo1), "
                 "casp_nested (its mouth inside a face inside the face, talking from the start), casp_talking "
                 "(its mouth talking from the start), the teacher profe (talking and moving from the start), "
                 "the talking head cabeza (mouth boca) and the bird randy (beak pico), both talking from the start; "
                 "and the styles of the pages' own drawings.",
        "styles": PAGE_STYLES,
        "symbols": s,
    }


# The scenes' simple backgrounds, drawn on each page's main timeline beneath everything.
BACKDROPS = {
    "classroom": [
        {"rect": [0, 0, 1024, 768], "style": "bg"},
        {"rect": [0, 560, 1024, 208], "fill": "#d9b382"},                      # floor
        {"rect": [0, 552, 1024, 8], "fill": "#a0764a"},                        # skirting
        {"rect": [300, 110, 440, 230], "fill": "#2f5d3a", "line": "#7a5230", "lineWidth": 10},  # board
        {"rect": [330, 318, 60, 8], "fill": "#ffffff"},                        # chalk
        {"rect": [800, 120, 160, 170], "fill": "#bfe3ff", "line": "#ffffff", "lineWidth": 8},   # window
        {"path": "M880 120 L880 290 M800 205 L960 205", "line": "#ffffff", "lineWidth": 6},
    ],
    "playground": [
        {"rect": [0, 0, 1024, 768], "fill": "#bfe3ff"},                        # sky
        {"ellipse": [860, 40, 110, 110], "fill": "#ffe066"},                   # sun
        {"rect": [0, 540, 1024, 228], "fill": "#8fd16f"},                      # grass
        {"path": "M120 540 L180 300 L240 540", "line": "#c0392b", "lineWidth": 8},            # swing frame
        {"path": "M180 300 L180 440 M165 440 L195 440", "line": "#555555", "lineWidth": 3},
        {"ellipse": [700, 470, 180, 80], "fill": "#e8d8a8"},                   # sandpit
    ],
}
BACKDROP_NAMES = tuple(BACKDROPS)


# Props named in Spanish, by the vocabulary's word they show.
PROP_WORDS = {"basurero": "wastebasket", "cuaderno": "notebook", "goma": "eraser", "nubes": "clouds",
              "pincel": "paintbrush", "regla": "ruler", "sacapunta": "sharpener", "saca": "sharpener",
              "silla": "chair", "tijeras": "scissors", "estuche": "pencil_case", "bye!": "bye"}


def prop_symbol(caption, frames):
    """A prop: the picture of its word (or, for a word the vocabulary lacks, its
    caption) on a disc that changes size halfway through its timeline."""
    import quizzes
    word = PROP_WORDS.get(caption, caption)
    half = frames // 2

    def ops(disc):
        if word in quizzes.vocabulary():
            shown = {"picture": word, "box": [disc[0] + 12, disc[1] + 12, disc[2] - 24, disc[3] - 24]}
            return [{"ellipse": disc, "style": "prop"}, shown,
                    {"text": caption, "box": [0, 92, 90, 16], "style": "prop", "debug": True}]
        return [{"ellipse": disc, "style": "prop"}, {"text": caption, "box": [0, 35, 90, 20], "style": "prop"}]
    return {
        "frames": frames,
        "drawings": [
            {"from": 1, "to": half, "ops": ops([0, 0, 90, 90])},
            {"from": half + 1, "to": frames, "ops": ops([5, 5, 80, 80])},
        ],
    }
