"""The shared definitions every lesson page names: the page frame (page buttons
with their step marks, back, pause, play, the page popup) and the talkers (the
narrator casp, the teacher profe) with the styles of the pages' own drawings."""
import vocabulary


def rect(x, y, w, h, style, **kw):
    d = {"rect": [x, y, w, h], "style": style}
    d.update(kw)
    return d


def text(t, box, style, **kw):
    d = {"text": t, "box": box, "style": style}
    d.update(kw)
    return d


# One look for every button of the course, the shell's: a blue face with white
# bold letters, lighter under the pointer and darker when pressed, its label in
# the middle of its face. Three sizes, each a height, its letters and a usual
# width (a longer label takes a wider face): small (the page numbers), medium
# (every button of the frame, the menus and the popups) and large (the one
# button a screen is about: log in, start a game, jump), all with the same
# rounded corners. A button that leaves or quits wears the same shape in red.
BUTTON = {"fill": "#3366cc", "line": "#1f3d7a", "lineWidth": 2, "radius": 8, "color": "#ffffff", "size": 18, "bold": True}
BUTTON_OVER, BUTTON_DOWN = "#5588ee", "#224499"
BUTTON_SIZES = {"small": (34, 16, 48), "medium": (44, 18, 120), "large": (56, 22, 180)}
# Buttons at the stage's edges keep this margin to them.
STAGE_W, STAGE_H, MARGIN = 1024, 768, 20
BUTTON_LEAVE = {"fill": "#cc3333", "line": "#7a1f1f"}
BUTTON_LEAVE_OVER, BUTTON_LEAVE_DOWN = "#e05555", "#a02424"


def button_style(size="medium", leave=False):
    """The style a button of that size names for its face and letters."""
    st = dict(BUTTON, size=BUTTON_SIZES[size][1])
    if leave:
        st.update(BUTTON_LEAVE)
    return st


def icon_button(icon, style, size="medium", leave=False, width=None):
    """A button symbol: its face of the size class with the icon op drawn over it."""
    h, _, w = BUTTON_SIZES[size]
    w = width or w
    over, down = (BUTTON_LEAVE_OVER, BUTTON_LEAVE_DOWN) if leave else (BUTTON_OVER, BUTTON_DOWN)
    return {
        "kind": "button",
        "up": [rect(0, 0, w, h, style), icon],
        "over": [rect(0, 0, w, h, style, fill=over), icon],
        "down": [rect(0, 0, w, h, style, fill=down), icon],
    }


def button(caption, style, size="medium", leave=False, width=None):
    """A button symbol: its face of the size class and its caption set in the middle."""
    w = width or BUTTON_SIZES[size][2]
    return icon_button(text(caption, [0, 0, w, BUTTON_SIZES[size][0]], style), style, size, leave, width)


PAGE_BUTTONS = 12
# The page's message popup, wide enough for its first line at its letters.
POPUP_W = 480


def page_frame():
    symbols = {}
    for k in range(1, PAGE_BUTTONS + 1):
        symbols["page_btn_%d" % k] = button(str(k), "pageBtn", "small")
    symbols["ico_btn"] = {
        "behaviour": "kit.rest",
        "frames": 2,
        "drawings": [
            {"from": 1, "to": 1, "ops": [{"ellipse": [0, 0, 14, 14], "style": "markOff"}]},
            {"from": 2, "to": 2, "ops": [{"ellipse": [0, 0, 14, 14], "style": "markOn"}]},
        ],
    }
    symbols["btn_unload"] = button("Volver", "frameBtn")
    symbols["btn_pause"] = button("Pausa", "frameBtn")
    symbols["btn_play"] = button("Play", "frameBtn")
    symbols["btn_cerrar"] = button("Cerrar", "frameBtn")
    symbols["popMensajes_mc_124"] = {
        "behaviour": "popMensajes_mc_124",
        "frames": 5,
        "drawings": [
            {"from": 4, "to": 4, "ops": [
                rect(0, 0, POPUP_W, 200, "popup"),
                # A page sends its progress once: the message offers no second try,
                # only the ways on that the page leaves open.
                text("Tu avance no llegó a la plataforma.", [20, 40, POPUP_W - 40, 40], "popup"),
                text("Cierra este mensaje para seguir, o vuelve al menú.", [20, 80, POPUP_W - 40, 30], "popupSmall"),
            ]},
        ],
        "placements": [{"symbol": "btn_cerrar", "name": "cerrar_btn", "from": 4, "to": 4,
                        "x": (POPUP_W - BUTTON_SIZES["medium"][2]) // 2, "y": 140}],
    }
    return {
        "_note": "The page frame every lesson page places: page buttons 1-12 with their step marks, back, pause, play and the page popup.",
        "styles": {
            "pageBtn": button_style("small"),
            "frameBtn": button_style(),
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
    # The bottom row keeps the stage's margin, the shell's menus' row too.
    h, _, w = BUTTON_SIZES["medium"]
    y = STAGE_H - MARGIN - h
    out.append({"symbol": "btn_unload", "name": "btnUnload", "depth": depth + 40, "x": MARGIN, "y": y})
    out.append({"symbol": "btn_pause", "name": "pause_btn", "depth": depth + 41, "x": STAGE_W - MARGIN - 2 * w - 10, "y": y})
    out.append({"symbol": "btn_play", "name": "play_btn", "depth": depth + 42, "x": STAGE_W - MARGIN - w, "y": y})
    out.append({"symbol": "popMensajes_mc_124", "name": "popMensajes", "depth": depth + 50, "x": (STAGE_W - POPUP_W) // 2,
                "y": 280})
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
    # The characters' own parts.
    "hair": {"fill": "#6b3e1f", "line": "#4a2a14", "lineWidth": 1},
    "girlHair": {"fill": "#e0a030", "line": "#a8741c", "lineWidth": 1},
    "teacherHair": {"fill": "#3b2a20", "line": "#241812", "lineWidth": 1},
    "eyeWhite": {"fill": "#ffffff", "line": "#5a3a20", "lineWidth": 1},
    "pupil": {"fill": "#2b1b10"},
    "nose": {"fill": "none", "line": "#c68642", "lineWidth": 2},
    "cheek": {"fill": "#ff9aa2", "alpha": 0.45},
    "collar": {"fill": "#ffffff", "line": "#1f4e79", "lineWidth": 1},
    "sleeve": {"fill": "#5b9bd5", "line": "#1f4e79", "lineWidth": 2},
    "trousers": {"fill": "#34495e", "line": "#1c2833", "lineWidth": 1},
    "shoe": {"fill": "#5d4037", "line": "#3e2723", "lineWidth": 1},
    "glasses": {"fill": "none", "line": "#333333", "lineWidth": 2},
    "bird": {"fill": "#ffcc33", "line": "#b8860b", "lineWidth": 2, "color": "#7f6000", "size": 12},
    "birdWing": {"fill": "#f4a300", "line": "#b8860b", "lineWidth": 2},
    "birdLegs": {"fill": "none", "line": "#e67e22", "lineWidth": 3},
    "beak": {"fill": "#ff8c00", "line": "#b35900", "lineWidth": 1},
    "prop": {"fill": "#ffd966", "line": "#7f6000", "color": "#7f6000", "size": 12},
    # Activity pages: options right and wrong, a click blocker that is on.
    "optionRight": {"fill": "#e3f7e3", "line": "#2e7d32", "lineWidth": 3, "color": "#1b5e20", "size": 20, "bold": True},
    "optionWrong": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 18, "bold": True},
    "blocker": {"fill": "#d0d0d0", "line": "#404040", "color": "#202020", "size": 16},
    # The one ground of every option's card, and a developer's caption on it.
    "card": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3},
    "optionCaption": {"color": "#6b5a2a", "size": 12},
    # A wrong answer's reaction after the touch.
    "cross": {"fill": "none", "line": "#c62828", "lineWidth": 8},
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


def head_ops():
    """The talking head, a girl with her hair down (120 x 140; the mouth goes at 48, 90)."""
    return [{"path": "M-8 70 Q-14 -14 60 -10 Q134 -14 128 70 Q130 130 112 150 L100 70 Q60 40 20 70 L8 150 Q-10 130 -8 70 Z",
             "style": "girlHair"},
            {"ellipse": [0, 0, 120, 140], "style": "face"},
            {"path": "M2 52 Q4 -4 60 0 Q116 -4 118 52 Q96 22 60 26 Q24 22 2 52 Z", "style": "girlHair"},
            {"ellipse": [26, 50, 22, 18], "style": "eyeWhite"}, {"ellipse": [72, 50, 22, 18], "style": "eyeWhite"},
            {"ellipse": [32, 54, 10, 10], "style": "pupil"}, {"ellipse": [78, 54, 10, 10], "style": "pupil"},
            {"path": "M60 68 Q66 80 57 82", "style": "nose"},
            {"ellipse": [14, 80, 20, 12], "style": "cheek"}, {"ellipse": [86, 80, 20, 12], "style": "cheek"},
            {"text": "cabeza", "box": [0, 145, 120, 20], "style": "face", "debug": True}]


def resting_head(own_mouth=None):
    """The talking head whose mouth boca (at 48, 90) rests closed until a cue
    opens it. On a page it places the talkers' head alone and resting mouth; a
    shared file that has its own resting mouth names it, and draws the head."""
    boca = {"symbol": own_mouth or "mouth", "name": "boca", "x": 48, "y": 90}
    if own_mouth:
        return {"draw": head_ops(), "placements": [boca]}
    return {"placements": [{"symbol": "cabeza_face", "name": "cara"}, boca]}


def beak():
    return {
        "behaviour": "player.mouth",
        "params": {"restOnFirst": False},
        "frames": 6,
        "drawings": [
            {"from": 1, "to": 1, "ops": [{"path": "M0 4 L22 10 L0 16 Z", "style": "beak"}]},
            {"from": 2, "to": 2, "ops": [{"path": "M0 2 L22 4 L0 9 Z", "style": "beak"}, {"path": "M0 12 L18 18 L0 18 Z", "style": "beak"}]},
            {"from": 3, "to": 3, "ops": [{"path": "M0 0 L22 0 L0 8 Z", "style": "beak"}, {"path": "M0 13 L18 22 L0 19 Z", "style": "beak"}]},
            {"from": 4, "to": 4, "ops": [{"path": "M0 3 L22 7 L0 10 Z", "style": "beak"}, {"path": "M0 12 L18 15 L0 17 Z", "style": "beak"}]},
            {"from": 5, "to": 6, "ops": [{"path": "M0 1 L22 2 L0 9 Z", "style": "beak"}, {"path": "M0 12 L18 20 L0 18 Z", "style": "beak"}]},
        ],
    }


def talkers():
    # The narrator, a boy: hair, eyes with pupils, nose and cheeks on the face
    # (80 x 90); the mouth stands where it stood, so the cue sheets' mouths still fit.
    face_ops = [{"ellipse": [0, 0, 80, 90], "style": "face"},
                {"path": "M-2 38 Q-4 -8 40 -4 Q84 -8 82 38 Q74 14 52 14 Q56 22 44 24 Q30 12 12 20 Q4 26 -2 38 Z",
                 "style": "hair"},
                {"ellipse": [16, 30, 16, 14], "style": "eyeWhite"}, {"ellipse": [48, 30, 16, 14], "style": "eyeWhite"},
                {"ellipse": [21, 34, 8, 8], "style": "pupil"}, {"ellipse": [53, 34, 8, 8], "style": "pupil"},
                {"path": "M40 44 Q44 52 38 54", "style": "nose"},
                {"ellipse": [8, 50, 14, 9], "style": "cheek"}, {"ellipse": [58, 50, 14, 9], "style": "cheek"}]
    s = {
        # A mouth resting closed until a cue opens it, and one talking from its start.
        "mouth": mouth(True),
        "mouth_talking": mouth(False),
        # The bird's beak: shut on frame 1, open on the talking frames.
        "beak_talking": beak(),
        "casp_cara": {"draw": face_ops, "placements": [{"symbol": "mouth", "name": "boca", "x": 28, "y": 58}]},
        # The face that holds a face, its mouth talking from the start (casp.cara.cara.boca).
        "casp_nested_cara_in": {"draw": [{"ellipse": [14, 44, 52, 40], "style": "face", "line": "none"}],
                                "placements": [{"symbol": "mouth_talking", "name": "boca", "x": 18, "y": 32}]},
        "casp_nested_cara": {"draw": face_ops,
                             "placements": [{"symbol": "casp_nested_cara_in", "name": "cara", "x": 0, "y": 10}]},
        # The arm (a sleeve and a hand) rests on 1, gestures over 2-12 (holding 12 when done) and holds the phone on 13.
        "casp_brazo1": {
            "behaviour": "kit.rest",
            "params": {"frames": [1, 12, 13]},
            "frames": 13,
            "labels": {"celu": 13},
            "drawings": [
                {"from": 1, "to": 1, "ops": [{"path": "M0 0 L18 0 Q22 30 18 52 L0 52 Z", "style": "sleeve"},
                                             {"ellipse": [0, 50, 18, 20], "style": "arm"}]},
                {"from": 2, "to": 6, "ops": [{"path": "M0 0 L18 0 L40 38 L26 46 Z", "style": "sleeve"},
                                             {"ellipse": [28, 42, 20, 18], "style": "arm"}]},
                {"from": 7, "to": 12, "ops": [{"path": "M0 0 L18 0 L50 14 L44 30 Z", "style": "sleeve"},
                                              {"ellipse": [46, 14, 20, 18], "style": "arm"}]},
                {"from": 13, "to": 13, "ops": [{"path": "M0 0 L18 0 L28 -30 L14 -36 Z", "style": "sleeve"},
                                               {"ellipse": [12, -48, 20, 18], "style": "arm"},
                                               {"rect": [14, -70, 20, 34], "style": "phone"},
                                               {"rect": [17, -66, 14, 22], "fill": "#9fd3ff"},
                                               {"text": "celu", "box": [0, -90, 50, 16], "style": "arm", "debug": True}]},
            ],
        },
    }
    # The narrator whose mouth talks from the start, for pages whose setup frame or first cue closes it.
    s["casp_talking_cara"] = {"draw": face_ops,
                              "placements": [{"symbol": "mouth_talking", "name": "boca", "x": 28, "y": 58}]}
    body = [{"path": "M8 118 Q50 96 92 118 L100 206 L0 206 Z", "style": "body"},             # shirt
            {"path": "M38 100 L50 116 L62 100 Z", "style": "collar"},
            {"rect": [12, 204, 34, 44], "style": "trousers"}, {"rect": [54, 204, 34, 44], "style": "trousers"},
            {"ellipse": [6, 242, 42, 18], "style": "shoe"}, {"ellipse": [52, 242, 42, 18], "style": "shoe"},
            {"path": "M0 126 Q-8 160 -2 176 L12 176 Q10 150 14 128 Z", "style": "sleeve"},          # the other arm
            {"ellipse": [-6, 172, 18, 18], "style": "arm"},
            {"text": "casp", "box": [0, 230, 100, 20], "style": "body", "debug": True}]
    for name, face in (("casp", "casp_cara"), ("casp_nested", "casp_nested_cara"), ("casp_talking", "casp_talking_cara")):
        s[name] = {
            "frames": 24,
            "draw": body,
            "placements": [
                {"symbol": face, "name": "cara", "x": 10, "y": 0, "keys": [{"frame": 13, "y": -3}]},
                {"symbol": "casp_brazo1", "name": "brazo1", "x": 92, "y": 116},
            ],
        }

    def teacher(dx, dy):
        return [{"path": "M%d %d Q%d %d %d %d L%d %d L%d %d Z" % (10 + dx, 70 + dy, 55 + dx, 56 + dy, 100 + dx, 70 + dy,
                                                                  112 + dx, 258 + dy, -2 + dx, 258 + dy), "style": "teacher"},
                {"path": "M%d %d L%d %d L%d %d Z" % (42 + dx, 62 + dy, 55 + dx, 84 + dy, 68 + dx, 62 + dy), "style": "collar"},
                {"ellipse": [15 + dx, 0 + dy, 80, 80], "style": "face"},
                {"path": "M%d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Z" % (
                    12 + dx, 40 + dy, 14 + dx, -12 + dy, 55 + dx, -6 + dy, 98 + dx, -12 + dy, 98 + dx, 40 + dy,
                    80 + dx, 12 + dy, 55 + dx, 14 + dy), "style": "teacherHair"},
                {"ellipse": [40 + dx, -22 + dy, 30, 26], "style": "teacherHair"},                 # the bun
                {"ellipse": [31 + dx, 26 + dy, 20, 16], "style": "glasses"}, {"ellipse": [59 + dx, 26 + dy, 20, 16], "style": "glasses"},
                {"path": "M%d %d L%d %d" % (51 + dx, 33 + dy, 59 + dx, 33 + dy), "style": "glasses"},
                {"ellipse": [37 + dx, 31 + dy, 7, 7], "style": "pupil"}, {"ellipse": [65 + dx, 31 + dy, 7, 7], "style": "pupil"},
                {"text": "profe", "box": [0, 240, 110, 20], "style": "teacher", "debug": True}]
    s["profe"] = {
        "frames": 30,
        "drawings": [{"from": 1, "to": 15, "ops": teacher(0, 0)}, {"from": 16, "to": 30, "ops": teacher(4, 2)}],
        "placements": [{"symbol": "mouth_talking", "name": "boca", "x": 43, "y": 50}],
    }
    # The talking head, a girl, its mouth boca talking from the start; the
    # head alone (cabeza_face) for pages whose head rests with its mouth shut.
    s["cabeza_face"] = {"draw": head_ops()}
    s["cabeza"] = {
        "draw": head_ops(),
        "placements": [{"symbol": "mouth_talking", "name": "boca", "x": 48, "y": 90}],
    }

    # The bird: a round body with a wing, an eye and a tail; its beak pico talks
    # from the start; the body bobs on its own.
    def bird(dy):
        return [{"path": "M4 %d L-18 %d L-10 %d L-20 %d Z" % (60 + dy, 44 + dy, 62 + dy, 80 + dy), "style": "birdWing"},
                {"ellipse": [0, 20 + dy, 110, 80], "style": "bird"},
                {"path": "M26 %d Q50 %d 74 %d Q54 %d 26 %d Z" % (52 + dy, 34 + dy, 56 + dy, 84 + dy, 52 + dy), "style": "birdWing"},
                {"ellipse": [70, 0 + dy, 50, 50], "style": "bird"},
                {"ellipse": [92, 12 + dy, 14, 14], "style": "eyeWhite"}, {"ellipse": [96, 16 + dy, 7, 7], "style": "pupil"},
                {"path": "M44 %d L40 %d M66 %d L70 %d" % (98 + dy, 112, 98 + dy, 112), "style": "birdLegs"},
                {"text": "randy", "box": [0, 100, 110, 20], "style": "prop", "debug": True}]
    s["randy"] = {
        "frames": 12,
        "drawings": [{"from": 1, "to": 6, "ops": bird(0)}, {"from": 7, "to": 12, "ops": bird(2)}],
        "placements": [{"symbol": "beak_talking", "name": "pico", "x": 112, "y": 20}],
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
        {"ellipse": [770, 84, 100, 100], "fill": "#ffe066"},                   # sun, clear of the page's buttons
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
              "silla": "chair", "tijeras": "scissors", "estuche": "pencil_case", "bye!": "bye",
              "trompeta": "trumpet", "parlante": "speaker", "zapato": "shoe", "zapato 2": "shoe",
              "Rose": "rose", "okk2": "star", "okk7": "star",
              "ratón": "mouse"}


def word_card(word, w, h):
    """The card an option stands over: its word's picture on the one card ground
    every option shares (the vocabulary check names a word it lacks)."""
    pad = min(w, h) // 8
    return {"draw": [{"rect": [0, 0, w, h], "style": "card"},
                     {"picture": word, "box": [pad, pad, w - 2 * pad, h - 2 * pad]}]}


def clear_option(caption, w, h):
    """An option's own face: clear, so the card beneath shows, yet touchable over
    the whole card; its caption is the developer's."""
    return [{"rect": [0, 0, w, h], "style": "card", "alpha": 0, "lineAlpha": 0},
            {"text": caption, "box": [0, h - 30, w, 24], "style": "optionCaption", "debug": True}]


def prop_symbol(caption, frames):
    """A prop: the picture of its word (or, for a word the vocabulary lacks, its
    caption) on a disc that changes size halfway through its timeline."""
    word = PROP_WORDS.get(caption, caption)
    half = frames // 2

    def ops(disc):
        if word in vocabulary.words():
            shown = {"picture": word, "box": [disc[0] + 12, disc[1] + 12, disc[2] - 24, disc[3] - 24]}
            return [{"ellipse": disc, "style": "prop"}, shown,
                    {"text": caption, "box": [0, 92, 90, 16], "style": "prop", "debug": True}]
        # A caption of its own (a title) wraps within the disc.
        return [{"ellipse": disc, "style": "prop"}, {"text": caption, "box": [6, 22, 78, 46], "style": "prop"}]
    return {
        "frames": frames,
        "drawings": [
            {"from": 1, "to": half, "ops": ops([0, 0, 90, 90])},
            {"from": half + 1, "to": frames, "ops": ops([5, 5, 80, 80])},
        ],
    }


# The shared files every page names.
SHARED = {"content/shared/page_frame.json": page_frame, "content/shared/talkers.json": talkers}
