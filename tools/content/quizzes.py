"""The quiz content packages from the quiz tables below.

  content/shared/quiz_popup.json          message popup, retry countdown, back button
  content/shared/quiz_right_pictures.json right pictures of questions 1 to 6 (also placed by page L2P1)
  content/shared/quiz_pictures.json       the other answer pictures shared between quizzes
  content/U1/evaluacion1.json .. evaluacion8.json
  content/PRETEST/first_evaluation_1.json
"""

# ------------------------------------------------------------------ pictures

# Shared answer definitions: name -> (question, position written or None for right).
RIGHT_SHARED = {"S_233": 1, "S_244": 2, "S_246": 3, "S_261": 4, "S_265": 5, "S_281": 6}
PICTURES_SHARED = {
    # right picture of question 7
    "S_213": (7, None),
    # wrong pictures of quiz 1
    "m1_mc_154": (1, 2), "S_155": (1, 3), "S_156": (1, 4),
    "m2_mc_167": (2, 1), "S_169": (2, 3), "S_170": (2, 4),
    "S_179": (3, 1), "m3_mc_177": (3, 2), "S_180": (3, 3),
    "m4_mc_186": (4, 1), "S_187": (4, 2), "S_188": (4, 3),
    "S_197": (5, 2), "S_198": (5, 3), "m5_mc_196": (5, 4),
    "S_209": (6, 1), "m6_mc_208": (6, 2), "S_210": (6, 4),
    "c6_mccopia_214": (7, 1), "S_216": (7, 3), "S_215": (7, 4),
    # defined with quiz 3, serving quizzes 3 and 4
    "standUp_mccopia2_85": (3, 4), "Símbolo18copia2_90": (4, 4), "Símbolo13copia3_100": (6, 4),
    # defined with quiz 4, serving quizzes 4, 7 and 8
    "c2_mc_63": (2, 2),
    # defined with quiz 5, serving quizzes 5 to 8
    "c6_mc_82": (6, 3), "Símbolo24copia_87": (7, 2),
    # defined with quiz 7, serving quizzes 7 and 8
    "Símbolo14_58": (1, 1),
}

# Quiz 2's own definitions: name -> (question, position, right?)
QUIZ2_PICTURES = [
    ["standUp_mc_140", "m1_mc_142", "m7_mccopia_143", "c7_mccopia2_144"],
    ["m2_mc_157", "c2_mc_158", "m4_mccopia_162", "c4_mccopia_161"],
    ["c3_mc_164", "m3_mc_163", "c5_mccopia_167", "m5_mccopia_168"],
    ["m4_mc_170", "c4_mc_169", "standUp_mccopia_171", "m1_mccopia_172"],
    ["c5_mc_175", "m5_mc_176", "c2_mccopia2_179", "c4_mccopia3_180"],
    ["m6_mc_240", "c6_mc_239", "standUp_mccopia2_242", "m1_mccopia2_243"],
    ["m7_mccopia2_244", "c7_mccopia_245", "m3_mccopia_247", "m5_mccopia2_248"],
]

ROWS_1_TO_6 = {
    1: ["S_233", "m1_mc_154", "S_155", "S_156"],
    2: ["m2_mc_167", "S_244", "S_169", "S_170"],
    3: ["S_179", "m3_mc_177", "S_180", "S_246"],
    4: ["m4_mc_186", "S_187", "S_188", "S_261"],
    5: ["S_265", "S_197", "S_198", "m5_mc_196"],
    6: ["S_209", "m6_mc_208", "S_281", "S_210"],
}
Q7_QUIZ1 = ["c6_mccopia_214", "S_213", "S_216", "S_215"]

GRIDS = {
    1: [ROWS_1_TO_6[k] for k in range(1, 7)] + [Q7_QUIZ1],
    3: [ROWS_1_TO_6[1], ROWS_1_TO_6[2],
        ["S_179", "m3_mc_177", "S_246", "standUp_mccopia2_85"],
        ["m4_mc_186", "S_187", "S_261", "Símbolo18copia2_90"],
        ROWS_1_TO_6[5],
        ["S_209", "m6_mc_208", "S_281", "Símbolo13copia3_100"],
        Q7_QUIZ1],
    4: [ROWS_1_TO_6[1],
        ["m2_mc_167", "c2_mc_63", "S_244", "S_170"],
        ["S_179", "m3_mc_177", "S_246", "standUp_mccopia2_85"],
        ["m4_mc_186", "S_187", "S_261", "Símbolo18copia2_90"],
        ROWS_1_TO_6[5],
        ["S_209", "m6_mc_208", "S_281", "Símbolo13copia3_100"],
        Q7_QUIZ1],
    5: [ROWS_1_TO_6[1], ROWS_1_TO_6[2], ROWS_1_TO_6[3], ROWS_1_TO_6[4], ROWS_1_TO_6[5],
        ["S_209", "m6_mc_208", "c6_mc_82", "S_281"],
        ["c6_mccopia_214", "Símbolo24copia_87", "S_213", "S_215"]],
    6: [ROWS_1_TO_6[1], ROWS_1_TO_6[2], ROWS_1_TO_6[3], ROWS_1_TO_6[4], ROWS_1_TO_6[5],
        ["S_209", "m6_mc_208", "c6_mc_82", "S_281"],
        Q7_QUIZ1],
    7: [["Símbolo14_58", "m1_mc_154", "S_155", "S_233"],
        ["S_244", "c2_mc_63", "S_169", "S_170"],
        ROWS_1_TO_6[3], ROWS_1_TO_6[4], ROWS_1_TO_6[5],
        ["S_209", "m6_mc_208", "c6_mc_82", "S_281"],
        ["S_213", "Símbolo24copia_87", "S_216", "S_215"]],
    8: [["Símbolo14_58", "m1_mc_154", "S_155", "S_233"],
        ["S_244", "c2_mc_63", "S_169", "S_170"],
        ROWS_1_TO_6[3], ROWS_1_TO_6[4], ROWS_1_TO_6[5],
        ["S_209", "m6_mc_208", "c6_mc_82", "S_281"],
        Q7_QUIZ1],
}

# ------------------------------------------------------------------ quiz tables
# Rows: (set-up, prompt start, wait, right-answer, jump, jump target, wrong-answer, right picture)

QUIZZES = {
    1: dict(tag="eval1", final=2429, exit=2591, end="fin", rows=[
        (542, 542, 641, 642, 678, "p2", 679, 1), (808, 808, 908, 909, 935, "p3", 936, 2),
        (1065, 1065, 1185, 1186, 1212, "p4", 1213, 4), (1342, 1342, 1445, 1446, 1472, "p5", 1473, 4),
        (1610, 1610, 1710, 1711, 1737, "p6", 1738, 1), (1869, 1869, 1998, 1999, 2025, "p7", 2026, 3),
        (2149, 2149, 2278, 2279, 2305, "fin", 2306, 2)],
        prompts=["Stand up", "Sit down", "Open your book", "Close your book", "Raise your hand", "Be quiet", "Listen"],
        clips={5: ("audio_pregunta5_mc_199", 31)}),
    2: dict(tag="eval2", final=2230, exit=2409, end="finEVAL", suffix="EVAL", rows=[
        (524, 524, 623, 624, 660, "p2EVAL", 661, 1), (760, 761, 860, 861, 887, "p3EVAL", 888, 2),
        (992, 992, 1112, 1113, 1139, "p4EVAL", 1140, 1), (1235, 1235, 1338, 1339, 1365, "p5EVAL", 1366, 1),
        (1477, 1478, 1577, 1578, 1604, "p6EVAL", 1605, 1), (1706, 1707, 1835, 1836, 1862, "sieteEVAL", 1863, 2),
        (1972, 1973, 2072, 2073, 2099, "finEVAL", 2100, 2)],
        prompts=["I am from Chile", "Hello", "My name is", "Nice to meet you", "I am", "The mother", "Hello"],
        clips={1: ("audio_pregunta1_mc_136", 66), 3: ("audio_pregunta3_mc_165", 51), 4: ("audio_pregunta4_mc_173", 38)}),
    3: dict(tag="eval3", final=2298, exit=2412, end="fin", rows=[
        (554, 554, 653, 654, 690, "p2", 691, 1), (802, 803, 902, 903, 929, "p3", 930, 2),
        (1040, 1040, 1160, 1161, 1187, "p4", 1188, 3), (1301, 1301, 1404, 1405, 1431, "p5", 1432, 3),
        (1541, 1542, 1641, 1642, 1668, "p6", 1669, 1), (1784, 1785, 1913, 1914, 1940, "p7", 1941, 3),
        (2046, 2047, 2175, 2176, 2202, "fin", 2203, 2)],
        prompts=["Pencil", "Book", "Eraser", "Ruler", "Desk", "Chair", "Pencil case"],
        clips={2: ("audio_pregunta2_mc_75", 23), 3: ("audio_pregunta3_mc_80", 25), 4: ("audio_pregunta4_mc_86", 28),
               5: ("audio_pregunta5_mc_91", 26), 7: ("audio_pregunta7_mc_102", 24)}),
    4: dict(tag="eval4", final=2328, exit=2412, end="fin", rows=[
        (560, 560, 659, 660, 696, "p2", 697, 1), (804, 805, 904, 905, 931, "p3", 932, 3),
        (1041, 1041, 1161, 1162, 1188, "p4", 1189, 3), (1298, 1298, 1401, 1402, 1428, "p5", 1429, 3),
        (1544, 1545, 1644, 1645, 1671, "p6", 1672, 1), (1783, 1784, 1912, 1913, 1939, "p7", 1940, 3),
        (2048, 2049, 2177, 2178, 2204, "fin", 2205, 2)],
        prompts=["This is my teacher.", "It is a long pencil.", "These are two cats.", "It is a short ruler.",
                 "It is a long table.", "This is my friend.", "It is a long pencil."],
        clips={4: ("audio_pregunta4_mc_74", 54), 7: ("audio_pregunta7_mc_89", 57)}),
    5: dict(tag="eval5", final=2443, exit=2617, end="fin", rows=[
        (556, 556, 655, 656, 692, "p2", 693, 1), (822, 822, 922, 923, 949, "p3", 950, 2),
        (1079, 1079, 1199, 1200, 1226, "p4", 1227, 4), (1356, 1356, 1459, 1460, 1486, "p5", 1487, 4),
        (1624, 1625, 1724, 1725, 1751, "p6", 1752, 1), (1883, 1884, 2012, 2013, 2039, "p7", 2040, 4),
        (2163, 2164, 2292, 2293, 2319, "fin", 2320, 3)],
        prompts=["Two", "Five", "Seven", "Three", "Nine", "Four", "Ten"],
        clips={}),
    6: dict(tag="eval6", final=2443, exit=2611, end="final", rows=[
        (575, 575, 674, 675, 711, "p2", 712, 1), (841, 841, 941, 942, 968, "p3", 969, 2),
        (1098, 1098, 1218, 1219, 1245, "p4", 1246, 4), (1375, 1375, 1478, 1479, 1505, "p5", 1506, 4),
        (1643, 1644, 1743, 1744, 1770, "p6", 1771, 1), (1902, 1903, 2031, 2032, 2058, "p7", 2059, 4),
        (2182, 2182, 2282, 2283, 2309, "final", 2310, 2)],
        prompts=["Red.", "Blue.", "Green.", "Yellow.", "Orange.", "Purple.", "Blue."],
        clips={5: ("audio_pregunta5_mc_78", 21)}),
    7: dict(tag="eval7", final=2446, exit=2598, end="fin", rows=[
        (584, 584, 683, 684, 720, "p2", 721, 4), (850, 850, 950, 951, 977, "p3", 978, 1),
        (1107, 1107, 1227, 1228, 1254, "p4", 1255, 4), (1384, 1384, 1487, 1488, 1514, "p5", 1515, 4),
        (1652, 1653, 1752, 1753, 1779, "p6", 1780, 1), (1911, 1912, 2040, 2041, 2067, "p7", 2068, 4),
        (2191, 2191, 2291, 2292, 2318, "fin", 2319, 1)],
        prompts=["Three red pencils.", "Two blue pencils.", "Four green pencils.", "Five yellow pencils.",
                 "Six black pencils.", "Seven orange pencils.", "Two blue pencils."],
        clips={6: ("audio_pregunta6_mc_84", 52)}),
    8: dict(tag="eval8", final=2479, exit=2656, end="fin", rows=[
        (592, 592, 691, 692, 728, "p2", 729, 4), (858, 858, 958, 959, 985, "p3", 986, 1),
        (1115, 1115, 1235, 1236, 1262, "p4", 1263, 4), (1392, 1392, 1495, 1496, 1522, "p5", 1523, 4),
        (1660, 1661, 1760, 1761, 1787, "p6", 1788, 1), (1919, 1920, 2048, 2049, 2075, "p7", 2076, 4),
        (2199, 2200, 2328, 2329, 2355, "fin", 2356, 2)],
        prompts=["Three red pencils.", "My name is Ana.", "Eraser", "It is a big book.", "Eight", "Desk",
                 "Good morning"],
        clips={}),
}

# Pretest rows: (set-up, wait, right-answer, jump, target, wrong-answer, right picture)
PRETEST = dict(tag="pre1", final=3756, exit=3879, end="final", rows=[
    (556, 589, 590, 642, "p2", 643, 1), (757, 834, 835, 897, "p3", 898, 2),
    (1011, 1081, 1082, 1126, "p4", 1127, 2), (1236, 1330, 1331, 1406, "p5", 1407, 1),
    (1510, 1593, 1594, 1651, "p6", 1652, 2), (1760, 1845, 1846, 1888, "p7", 1889, 2),
    (1992, 2058, 2059, 2106, "p8", 2107, 1), (2199, 2266, 2267, 2303, "p9", 2304, 1),
    (2402, 2467, 2468, 2510, "p10", 2511, 2), (2624, 2705, 2706, 2746, "p11", 2747, 1),
    (2855, 2936, 2937, 2977, "p12", 2978, 2), (3082, 3163, 3164, 3204, "p13", 3205, 1),
    (3306, 3387, 3388, 3428, "p14", 3429, 2), (3533, 3614, 3615, 3655, "final", 3656, 2)],
    prompts=["Stand up.", "Sit down.", "Mother.", "Father.", "My head.", "Two hands.", "Three.", "Seven.",
             "A pencil.", "A book.", "I am a boy.", "It is a dog.", "Open your book.", "Ten."],
    clips={5: ("loc_pregunta5_mc_181", 55), 7: ("loc_pregunta7_mc_198", 50), 9: ("loc_pregunta9_mc_227", 59),
           10: ("loc_pregunta10_mc_228", 35), 11: ("loc_pregunta11_mc_233", 30), 13: ("loc_pregunta13_mc_252", 40)})

OWN_PROMPT_LAST = 36  # the spoken part of a prompt clip the course names no definition for

STYLES = {
    "picture": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 22, "bold": True},
    "pictureRight": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 22, "bold": True},
    "small": {"color": "#6b5a2a", "size": 12},
    "panel": {"fill": "#f4f8ff", "line": "#2b4c7e", "lineWidth": 3, "color": "#1b2f4f", "size": 26, "bold": True},
    "note": {"color": "#1b2f4f", "size": 14},
    "good": {"fill": "#e3f7e3", "line": "#2e7d32", "lineWidth": 3, "color": "#1b5e20", "size": 28, "bold": True},
    "bad": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 28, "bold": True},
    "speaker": {"fill": "#ffe0b2", "line": "#e65100", "lineWidth": 3, "color": "#bf360c", "size": 16, "bold": True},
    "speaking": {"fill": "#ffcc80", "line": "#e65100", "lineWidth": 4, "color": "#bf360c", "size": 16, "bold": True},
    "button": {"fill": "#2b4c7e", "line": "#14253d", "lineWidth": 2, "color": "#ffffff", "size": 18, "bold": True},
}


def picture_symbol(caption, detail, children=None):
    sym = {
        "frames": 1,
        "draw": [{"rect": [0, 0, 180, 180], "style": "picture"},
                 {"text": caption, "box": [0, 60, 180, 40], "style": "picture"},
                 {"text": detail, "box": [0, 140, 180, 30], "style": "small"}],
    }
    if children:
        sym["placements"] = children
    return sym


def right_picture(name, question, label):
    s = picture_symbol("pregunta %d" % question, name)
    s["behaviour"] = "answerClip"
    s["params"] = {"label": label}
    return s


def wrong_picture(name, question, position, label):
    s = picture_symbol("Imagen %d" % position, name)
    s["behaviour"] = "answerClip"
    s["params"] = {"label": label, "write": {"field": "v_respuesta_usuario_%d" % question,
                                              "value": "Imagen %d" % position}}
    return s


OUT = {}


def write(path, doc):
    OUT["content/" + path] = doc


def shared_files():
    right = {"_note": "The right pictures of questions 1 to 6 of the lesson quizzes 1 and 3 to 8; page L2P1 places the "
                      "same definitions as its right answers. A touch sends the movie's main timeline to bien1..bien6.",
             "styles": STYLES, "symbols": {}}
    for name, q in RIGHT_SHARED.items():
        right["symbols"][name] = right_picture(name, q, "bien%d" % q)
    write("shared/quiz_right_pictures.json", right)

    pics = {"_note": "Answer pictures shared between the lesson quizzes: a wrong picture writes its own position into "
                     "its question's v_respuesta_usuario_K, then sends the movie to malK.",
            "styles": STYLES, "symbols": {
                "quiz_c5_mc": {"frames": 1, "draw": [{"ellipse": [0, 0, 30, 30], "fill": "#c8a2c8"}]}}}
    for name, (q, pos) in PICTURES_SHARED.items():
        if pos is None:
            pics["symbols"][name] = right_picture(name, q, "bien%d" % q)
        else:
            pics["symbols"][name] = wrong_picture(name, q, pos, "mal%d" % q)
    pics["symbols"]["S_210"]["placements"] = [{"symbol": "quiz_c5_mc", "name": "c5", "x": 140, "y": 10}]
    write("shared/quiz_pictures.json", pics)

    popup = {
        "_note": "The quizzes' message popup: 1 hidden, 4 retry offer (retry button made by the popup, countdown), "
                 "5 final message with its close button. The countdown sends again at its frame 330.",
        "styles": STYLES,
        "symbols": {
            "quiz_cerrar_btn": {"kind": "button",
                                "up": [{"rect": [0, 0, 140, 44], "style": "button"},
                                       {"text": "Cerrar", "box": [0, 0, 140, 44], "style": "button"}],
                                "over": [{"rect": [0, 0, 140, 44], "style": "button", "fill": "#3d64a3"},
                                         {"text": "Cerrar", "box": [0, 0, 140, 44], "style": "button"}]},
            "quiz_btnUnload": {"kind": "button",
                               "up": [{"rect": [0, 0, 120, 44], "style": "button"},
                                      {"text": "Volver", "box": [0, 0, 120, 44], "style": "button"}],
                               "over": [{"rect": [0, 0, 120, 44], "style": "button", "fill": "#3d64a3"},
                                        {"text": "Volver", "box": [0, 0, 120, 44], "style": "button"}]},
            "mc_animaReintentos_258": {
                "behaviour": "quizRetryAnimation", "params": {"sendAt": 330}, "frames": 330,
                "drawings": [{"from": 2, "to": 330, "ops": [
                    {"rect": [0, 0, 300, 24], "fill": "#ffe0b2", "line": "#e65100"},
                    {"text": "Reintentando... (${frame}/330)", "box": [0, 0, 300, 24], "style": "note"}]}]},
            "popMensajes_mc_257": {
                "behaviour": "quizPopup", "params": {"retryButton": "mc_btn_reintento_195", "x": 432, "y": 440},
                "frames": 5,
                "drawings": [
                    {"from": 2, "to": 3, "ops": [{"rect": [212, 200, 600, 340], "style": "panel"}]},
                    {"from": 4, "to": 4, "ops": [
                        {"rect": [212, 200, 600, 340], "style": "panel"},
                        {"text": "No pudimos enviar tus respuestas.", "box": [232, 230, 560, 40], "style": "panel"},
                        {"text": "Revisa la conexión e inténtalo otra vez.", "box": [232, 280, 560, 30], "style": "note"}]},
                    {"from": 5, "to": 5, "ops": [
                        {"rect": [212, 200, 600, 340], "style": "panel"},
                        {"text": "No es posible enviar tus respuestas ahora.", "box": [232, 240, 560, 40], "style": "panel"},
                        {"text": "Avisa a tu profesora o profesor.", "box": [232, 290, 560, 30], "style": "note"}]}],
                "placements": [
                    {"symbol": "mc_animaReintentos_258", "name": "animacionReintentos", "from": 4, "to": 4, "x": 362, "y": 380},
                    {"symbol": "quiz_cerrar_btn", "name": "cerrar_btn", "from": 5, "to": 5, "x": 442, "y": 440}]},
        },
    }
    write("shared/quiz_popup.json", popup)


def prompt_symbol(number, prompt, last):
    return {
        "behaviour": "promptClip", "params": {"last": last}, "frames": last + 1,
        "labels": {"in": 2, "normal": last + 1},
        "drawings": [
            {"from": 1, "to": 1, "ops": [{"ellipse": [0, 0, 100, 100], "style": "speaker"},
                                         {"text": "%d" % number, "box": [0, 35, 100, 30], "style": "speaker"}]},
            {"from": 2, "to": last, "ops": [{"ellipse": [-6, -6, 112, 112], "style": "speaking"},
                                            {"text": prompt, "box": [-60, 110, 220, 24], "style": "speaking"}]},
            {"from": last + 1, "to": last + 1, "ops": [{"ellipse": [0, 0, 100, 100], "style": "speaker"},
                                                       {"text": "%d" % number, "box": [0, 35, 100, 30], "style": "speaker"}]}],
    }


def panel(text, style="panel", note=None):
    ops = [{"rect": [0, 0, 1024, 768], "fill": "#dfeaf7"},
           {"rect": [112, 40, 800, 60], "style": style},
           {"text": text, "box": [112, 40, 800, 60], "style": style},
           {"text": "cuadro ${frame}", "box": [880, 740, 140, 20], "style": "note"}]
    if note:
        ops.append({"text": note, "box": [112, 110, 800, 30], "style": "note"})
    return ops


def build_movie(title, tag, mode, rows, prompts, grids, clip_defs, final, exit_frame, back_frame, end_label,
                back_label, labels_suffix, uses, own_symbols, pretest=False):
    """rows: list of (S, P, W, B, J, target, M, right)."""
    n = len(rows)
    pictures = 2 if pretest else 4
    total = back_frame
    symbols = dict(own_symbols)
    labels = {}
    drawings = []
    placements = [
        {"symbol": "quiz_btnUnload", "name": "btnUnload", "from": 2, "to": total, "x": 24, "y": 700, "depth": 900},
        {"symbol": "popMensajes_mc_257", "name": "popMensajes", "from": 2, "to": total, "depth": 1000},
    ]
    questions = []
    depth = 10
    drawings.append({"from": 1, "to": rows[0][0] - 1, "ops": panel(title, note="Escucha y toca la imagen correcta.")})
    for i, (S, P, W, B, J, target, M, R) in enumerate(rows):
        k = i + 1
        right_label = "bien%d%s" % (k, labels_suffix)
        wrong_label = "mal%d%s" % (k, labels_suffix)
        labels[right_label] = B
        labels[wrong_label] = M
        # The start label sits two frames before the set-up frame, where the
        # question's prompt clip is placed, so both roads meet the clip at rest.
        if i + 1 < n:
            labels[target] = rows[i + 1][0] - 2
        clip_name, last = clip_defs.get(k, ("audio_pregunta%d_mc_own" % k, OWN_PROMPT_LAST))
        symbols[clip_name] = prompt_symbol(k, prompts[i], last)
        placements.append({"symbol": clip_name, "name": "audio_pregunta%d_mc" % k, "from": S - 2, "to": W,
                           "x": 462, "y": 150, "depth": depth})
        depth += 1
        grid = grids[i]
        for pos in range(pictures):
            x = (212 + pos * 400) if pretest else (62 + pos * 240)
            placements.append({"symbol": grid[pos], "name": "imagen%d" % (pos + 1), "from": S, "to": W,
                               "x": x, "y": 400, "depth": depth})
            depth += 1
        next_start = rows[i + 1][0] if i + 1 < n else None
        drawings.append({"from": S, "to": W, "ops": panel("Pregunta %d: %s" % (k, prompts[i]),
                                                          note="Toca la imagen que corresponde.")})
        drawings.append({"from": B, "to": J, "ops": panel("¡Muy bien! (pregunta %d)" % k, style="good")})
        wrong_end = (next_start - 1) if next_start else None
        if wrong_end is None:
            end_at = max(M + 1, final - 24)
            labels[end_label] = end_at
            drawings.append({"from": M, "to": end_at - 1, "ops": panel("Pregunta %d: no era esa" % k, style="bad")})
            drawings.append({"from": end_at, "to": final - 1, "ops": panel("¡Terminaste!")})
        else:
            drawings.append({"from": M, "to": wrong_end, "ops": panel("Pregunta %d: no era esa" % k, style="bad")})
        questions.append({
            "prompt": prompts[i], "right": R, "setup": S, "promptStart": P, "wait": W,
            "rightFrame": B, "rightLabel": right_label, "jump": J, "jumpTo": target,
            "wrongFrame": M, "wrongLabel": wrong_label, "pictures": list(grid[:pictures]),
            "promptClip": "audio_pregunta%d_mc" % k, "promptLast": last})
    drawings.append({"from": final, "to": final, "ops": panel("Enviando tus respuestas...")})
    if pretest:
        labels[back_label] = exit_frame
        drawings.append({"from": final + 1, "to": exit_frame - 1, "ops": panel("¡Hasta pronto!")})
        drawings.append({"from": exit_frame, "to": exit_frame, "ops": panel("Saliendo")})
    else:
        labels[back_label] = back_frame
        drawings.append({"from": final + 1, "to": exit_frame - 1, "ops": panel("¡Hasta pronto!")})
        drawings.append({"from": exit_frame, "to": back_frame, "ops": panel("Saliendo")})
    main = {"frames": total, "labels": dict(sorted(labels.items(), key=lambda kv: kv[1])),
            "drawings": drawings, "placements": placements}
    symbols["main"] = main
    return {
        "kind": "quiz",
        "uses": uses,
        "styles": STYLES,
        "tables": {
            "tag": tag, "mode": mode, "pictures": pictures,
            "finalFrame": final, "exitFrame": exit_frame, "backFrame": back_frame,
            "advanceOnExit": not pretest, "endLabel": end_label, "backLabel": back_label,
            "questions": questions,
        },
        "symbols": symbols,
    }


def quiz2_symbols():
    own = {}
    for qi, row in enumerate(QUIZZES[2]["rows"]):
        k = qi + 1
        right = row[7]
        for pos, name in enumerate(QUIZ2_PICTURES[qi], start=1):
            if pos == right:
                own[name] = right_picture(name, k, "bien%dEVAL" % k)
            else:
                own[name] = wrong_picture(name, k, pos, "mal%dEVAL" % k)
    return own


def check_grid(n, grid, rows):
    for qi, row in enumerate(grid):
        k = qi + 1
        right = rows[qi][7]
        for pos, name in enumerate(row, start=1):
            if name in RIGHT_SHARED:
                assert RIGHT_SHARED[name] == k and pos == right, (n, k, pos, name)
            else:
                q, p = PICTURES_SHARED[name]
                if p is None:
                    assert q == k and pos == right, (n, k, pos, name)
                else:
                    assert q == k and p == pos and pos != right, (n, k, pos, name)


def main():
    shared_files()
    for n, q in QUIZZES.items():
        suffix = q.get("suffix", "")
        if n == 2:
            grids = QUIZ2_PICTURES
            uses = ["mc_btn_reintento", "quiz_popup"]
            own = quiz2_symbols()
        else:
            grids = GRIDS[n]
            check_grid(n, grids, q["rows"])
            uses = ["mc_btn_reintento", "quiz_popup", "quiz_right_pictures", "quiz_pictures"]
            own = {}
        doc = build_movie("Evaluación %d" % n, q["tag"], "lesson", q["rows"], q["prompts"], grids, q["clips"],
                          q["final"], q["exit"], q["exit"] + 1, q["end"], "eval", suffix, uses, own)
        write("U1/evaluacion%d.json" % n, doc)

    p = PRETEST
    own = {
        "respuestaBien_mc_155": dict(picture_symbol("Imagen", "respuestaBien_mc_155"),
                                     behaviour="answerClip", params={"labelFrom": "nextBien"}),
        "respuestaMal_mc_157": dict(picture_symbol("Imagen", "respuestaMal_mc_157"),
                                    behaviour="answerClip", params={"labelFrom": "nextMal"}),
        "quiz_hora": {"frames": 24, "drawings": [
            {"from": 1, "to": 12, "ops": [{"rect": [0, 0, 40, 8], "fill": "#333333"}]},
            {"from": 13, "to": 24, "ops": [{"rect": [0, 0, 8, 40], "fill": "#333333"}]}]},
        "S_37": {"behaviour": "startChildAt", "params": {"child": "hora", "frame": 213}, "frames": 240,
                 "draw": [{"ellipse": [0, 0, 120, 120], "fill": "#ffffff", "line": "#333333", "lineWidth": 4}],
                 "placements": [{"symbol": "quiz_hora", "name": "hora", "x": 56, "y": 56}]},
    }
    rows = [(S, S, W, B, J, t, M, R) for (S, W, B, J, t, M, R) in p["rows"]]
    grids = []
    for r in rows:
        grids.append(["respuestaBien_mc_155", "respuestaMal_mc_157"] if r[7] == 1
                     else ["respuestaMal_mc_157", "respuestaBien_mc_155"])
    doc = build_movie("Prueba inicial", p["tag"], "pretest", rows, p["prompts"], grids, p["clips"], p["final"],
                      p["exit"], p["exit"], p["end"], "back", "", ["mc_btn_reintento", "quiz_popup"], own,
                      pretest=True)
    doc["symbols"]["main"]["placements"].append(
        {"symbol": "S_37", "name": "reloj_mc", "from": 3, "to": 555, "x": 840, "y": 160, "depth": 5})
    write("PRETEST/first_evaluation_1.json", doc)


def packages():
    OUT.clear()
    main()
    return dict(OUT)
