#!/usr/bin/env python3
"""Writes the page frame's shared definitions, the narrated pages of lessons 1
and 2, and the small test pages of tests/player/packages.

Packages are data; this script only saves typing and keeps the cue sheets'
frames consistent with the forms they state. Run from the repository root:
    python3 tests/player/tools/make_pages.py
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ------------------------------------------------------------------ page frame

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


def page_frame():
    symbols = {}
    for k in range(1, 13):
        symbols["page_btn_%d" % k] = button(str(k), 48, 34, "pageBtn")
    symbols["ico_btn"] = {
        "behaviour": "player.restFrames",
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
    out = []
    for k in range(1, 13):
        x = 40 + (k - 1) * 60
        out.append({"symbol": "page_btn_%d" % k, "name": "btn_p%d" % k, "depth": depth + k, "x": x, "y": 8})
        out.append({"symbol": "ico_btn", "name": "ico_btn_p%d" % k, "depth": depth + 20 + k, "x": x + 17, "y": 46})
    out.append({"symbol": "btn_unload", "name": "btnUnload", "depth": depth + 40, "x": 20, "y": 712})
    out.append({"symbol": "btn_pause", "name": "pause_btn", "depth": depth + 41, "x": 810, "y": 712})
    out.append({"symbol": "btn_play", "name": "play_btn", "depth": depth + 42, "x": 910, "y": 712})
    out.append({"symbol": "popMensajes_mc_124", "name": "popMensajes", "depth": depth + 50, "x": 312, "y": 280})
    return out


# ------------------------------------------------------------------ talkers

TALKER_STYLES = {
    "bg": {"fill": "#f4f9ff", "color": "#9fb3c8", "size": 14},
    "body": {"fill": "#5b9bd5", "line": "#1f4e79", "lineWidth": 2, "color": "#ffffff", "size": 14},
    "face": {"fill": "#ffe0bd", "line": "#8d5524", "lineWidth": 2, "color": "#8d5524", "size": 11},
    "mouthShut": {"fill": "none", "line": "#8b0000", "lineWidth": 3},
    "mouthOpen": {"fill": "#8b0000", "line": "#5a0000"},
    "arm": {"fill": "#ffe0bd", "line": "#8d5524", "lineWidth": 2, "color": "#404040", "size": 11},
    "phone": {"fill": "#404040", "line": "#000000", "color": "#ffffff", "size": 10},
    "teacher": {"fill": "#a9d18e", "line": "#375623", "lineWidth": 2, "color": "#375623", "size": 14},
    "prop": {"fill": "#ffd966", "line": "#7f6000", "color": "#7f6000", "size": 12},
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


def talker_symbols(prefix, nested_face=False, mouth_talks_first=False):
    """casp: body, face `cara` with mouth `boca` (or cara.cara.boca), arm `brazo1`."""
    s = {}
    s[prefix + "boca"] = mouth(not mouth_talks_first)
    face_ops = [{"ellipse": [0, 0, 80, 90], "style": "face"}, {"ellipse": [20, 25, 10, 10], "style": "body"},
                {"ellipse": [50, 25, 10, 10], "style": "body"}]
    if nested_face:
        s[prefix + "cara_in"] = {"draw": [{"ellipse": [10, 30, 60, 50], "style": "face"}],
                                 "placements": [{"symbol": prefix + "boca", "name": "boca", "x": 18, "y": 32}]}
        s[prefix + "cara"] = {"draw": face_ops,
                              "placements": [{"symbol": prefix + "cara_in", "name": "cara", "x": 0, "y": 10}]}
    else:
        s[prefix + "cara"] = {"draw": face_ops,
                              "placements": [{"symbol": prefix + "boca", "name": "boca", "x": 28, "y": 58}]}
    # The arm: 1 at rest, 2-12 the gesture (it holds 12 when done), 13 the pose with the phone.
    s[prefix + "brazo1"] = {
        "behaviour": "player.restFrames",
        "params": {"frames": [1, 12, 13]},
        "frames": 13,
        "labels": {"celu": 13},
        "drawings": [
            {"from": 1, "to": 1, "ops": [{"rect": [0, 0, 18, 70], "style": "arm"}]},
            {"from": 2, "to": 6, "ops": [{"path": "M0 0 L18 0 L48 50 L34 60 Z", "style": "arm"}]},
            {"from": 7, "to": 12, "ops": [{"path": "M0 0 L18 0 L60 20 L52 34 Z", "style": "arm"}]},
            {"from": 13, "to": 13, "ops": [{"path": "M0 0 L18 0 L30 -40 L16 -46 Z", "style": "arm"},
                                           {"rect": [14, -70, 20, 34], "style": "phone"},
                                           {"text": "celu", "box": [0, -90, 50, 16], "style": "arm"}]},
        ],
    }
    s[prefix + "casp"] = {
        "frames": 24,
        "draw": [{"rect": [0, 100, 100, 160], "style": "body"}, {"text": "casp", "box": [0, 230, 100, 20], "style": "body"}],
        "placements": [
            {"symbol": prefix + "cara", "name": "cara", "x": 10, "y": 0, "keys": [{"frame": 13, "y": -3}]},
            {"symbol": prefix + "brazo1", "name": "brazo1", "x": 100, "y": 110},
        ],
    }
    return s


def teacher_symbols(prefix):
    return {
        prefix + "profe_boca": mouth(False),
        prefix + "profe": {
            "frames": 30,
            "drawings": [
                {"from": 1, "to": 15, "ops": [{"rect": [0, 60, 110, 200], "style": "teacher"}, {"ellipse": [15, 0, 80, 80], "style": "face"},
                                               {"text": "profe", "box": [0, 240, 110, 20], "style": "teacher"}]},
                {"from": 16, "to": 30, "ops": [{"rect": [4, 62, 110, 198], "style": "teacher"}, {"ellipse": [19, 2, 80, 80], "style": "face"},
                                                {"text": "profe", "box": [0, 240, 110, 20], "style": "teacher"}]},
            ],
            "placements": [{"symbol": prefix + "profe_boca", "name": "boca", "x": 43, "y": 50}],
        },
    }


def prop_symbol(caption, frames=48):
    return {
        "frames": frames,
        "drawings": [
            {"from": 1, "to": frames // 2, "ops": [{"ellipse": [0, 0, 90, 90], "style": "prop"}, {"text": caption, "box": [0, 35, 90, 20], "style": "prop"}]},
            {"from": frames // 2 + 1, "to": frames, "ops": [{"ellipse": [5, 5, 80, 80], "style": "prop"}, {"text": caption, "box": [0, 35, 90, 20], "style": "prop"}]},
        ],
    }


# ------------------------------------------------------------------ pages

def page_row(lesson, page, report, g=None, closing_exit=None, extras=None, rest=None):
    row = {"LEX": "L%d" % lesson, "PACTUAL": "P%d" % page, "number": page, "report": report,
           "backLabel": "back%d" % page}
    if rest:
        # A closing page in its resting form: it rests on `rest`, the exit frame follows.
        row["form"] = "resting"
        row["PNEXT"] = "P1"
        row["rest"] = rest
        row["exit"] = rest + 1
    elif closing_exit:
        row["form"] = "closing"
        row["exit"] = closing_exit
    else:
        row["form"] = "handOver"
        row["PNEXT"] = "P%d" % (page + 1)
        row["withoutScript"] = g
        row["nextPage"] = report + g + 1
        row["exit"] = report + g + 2
    if extras:
        row["extraSteps"] = extras
    return row


def sheet_rows(frames):
    """frames: list of (frame, [cue, ...]) -> the package's cue list."""
    return [{"frame": f, "cues": cues} for f, cues in frames]


def page_package(tag, row, scene_symbols, scene_placements, cues=None, form=None, note=None, narration_to=None):
    exit_frame = row["exit"]
    report = row["report"]
    main = {
        "frames": exit_frame,
        "labels": {row["backLabel"]: exit_frame},
        "draw": [{"rect": [0, 0, 1024, 768], "style": "bg"}, {"text": tag + "  ${frame}", "box": [860, 60, 150, 20], "style": "bg"}],
        "sounds": [{"frame": 3, "id": "narracion", "stream": True, "to": narration_to or report - 1}],
        "placements": scene_placements + frame_placements(),
    }
    symbols = dict(scene_symbols)
    symbols["main"] = main
    tables = {"page": row}
    if cues is not None:
        tables["cues"] = cues
        tables["cueForm"] = form
    doc = {}
    if note:
        doc["_note"] = note
    doc.update({
        "kind": "page",
        "uses": ["page_frame"],
        "sounds": {"narracion": {"ms": round(((narration_to or report - 1) - 2) * 1000 / 24)}},
        "styles": TALKER_STYLES,
        "tables": tables,
        "symbols": symbols,
    })
    return doc


def casp_placement(prefix, x=120, y=300):
    return {"symbol": prefix + "casp", "name": "casp", "depth": 20, "x": x, "y": y}


# ------------------------------------------------------------------ cue sheets

def MO(t):
    return ["MouthOpen", t]


def MC(t):
    return ["MouthClose", t]


def one_talker(mouth_path, first_close, turns):
    """turns: list of (gap, length): the mouth opens gap frames after the last close."""
    frames = [(first_close, [MC(mouth_path)])]
    at = first_close
    for gap, length in turns:
        o = at + gap
        c = o + length
        frames.append((o, [MO(mouth_path)]))
        frames.append((c, [MC(mouth_path)]))
        at = c
    return frames


def arm_sheet():
    m, a = "casp.cara.boca", "casp.brazo1"
    frames = [(3, [MC(m)])]
    at = 3
    # Three plain turns; the third ends on frame 256.
    for o, c in [(20, 64), (88, 150), (190, 256)]:
        frames += [(o, [MO(m)]), (c, [MC(m)])]
        at = c
    # Eight arm turns, each followed by a plain turn: (gap to the pose, arm-turn length, gap, plain length).
    blocks = [(92, 28, 17, 45), (95, 23, 30, 61), (110, 52, 21, 38), (118, 70, 25, 44),
              (103, 33, 19, 57), (126, 41, 28, 66), (91, 59, 22, 31), (115, 47, 26, 50)]
    for gp, la, g2, lp in blocks:
        pose = at + gp
        o = pose + 7
        c = o + la
        o2 = c + g2
        c2 = o2 + lp
        frames += [(pose, [["ArmPose", a, "celu"]]), (o, [MO(m), ["ArmPlay", a, 2]]), (c, [MC(m)]),
                   (o2, [MO(m)]), (c2, [MC(m)])]
        at = c2
    assert frames[6] == (256, [MC(m)]) and frames[7][0] == 348 and frames[8][0] == 355, frames[6:9]
    # Two closes on consecutive frames while the mouth is closed, then a last plain turn.
    assert at < 2129, at
    frames += [(2129, [MC(m)]), (2130, [MC(m)]), (2140, [MO(m)]), (2191, [MC(m)])]
    return frames


def teacher(frames):
    out = []
    for f, pair in frames:
        if pair == "stop":
            out.append((f, [["BodyStop", "profe"], ["MouthClose", "profe.boca"]]))
        else:
            out.append((f, [["BodyPlay", "profe"], ["MouthOpen", "profe.boca"]]))
    return out


def stated_form(kind, cue_frames, cues, by_kind, first, last, extra):
    """The form the page's description states, written out as stated (never
    counted from the rows): the content check holds the rows against it."""
    form = {"kind": kind, "cueFrames": cue_frames, "cues": cues, "byKind": by_kind,
            "first": first, "last": last, "lastBeforeReport": 50,
            "noWait": True, "offPageFrames": True, "firstCueCloses": True, "unique": True}
    form.update(extra)
    return form


def narrated_pages():
    pages = {}
    P = "L%dP%d_"

    def plain(lesson, page, report, g, props):
        pre = P % (lesson, page)
        syms = talker_symbols(pre)
        places = [casp_placement(pre)]
        for i, (name, cap) in enumerate(props):
            syms[pre + name] = prop_symbol(cap, 36 + 12 * i)
            places.append({"symbol": pre + name, "name": name, "depth": 30 + i, "x": 420 + 150 * i, "y": 330})
        tag = "L%dP%d" % (lesson, page)
        pages[tag] = page_package(tag, page_row(lesson, page, report, g), syms, places,
                                  note="Narrated page (plain): no cue sheet; casp moves only by its own timeline.")

    plain(1, 1, 875, 2, [("sol_mc", "hello")])
    plain(1, 7, 1718, 1, [("globo_mc", "red"), ("pelota_mc", "ball")])
    plain(2, 2, 1341, 2, [("libro_mc", "book")])
    plain(2, 7, 924, 1, [("gato_mc", "cat"), ("perro_mc", "dog")])
    plain(2, 11, 1245, 0, [("estrella_mc", "star")])

    # Teacher pages.
    def teacher_page(lesson, page, report, g, pairs, stated, note):
        pre = P % (lesson, page)
        syms = talker_symbols(pre)
        syms.update(teacher_symbols(pre))
        syms[pre + "pizarra_mc"] = {"draw": [{"rect": [0, 0, 300, 180], "style": "teacher"}, {"text": "Good morning!", "box": [0, 70, 300, 30], "style": "teacher"}]}
        places = [casp_placement(pre, 80, 360),
                  {"symbol": pre + "pizarra_mc", "name": "pizarra_mc", "depth": 10, "x": 600, "y": 120},
                  {"symbol": pre + "profe", "name": "profe", "depth": 25, "x": 380, "y": 300}]
        frames = teacher(pairs)
        tag = "L%dP%d" % (lesson, page)
        form = stated_form("teacher", *stated, {"teacherPairs": {"body": "profe", "mouth": "profe.boca"}})
        pages[tag] = page_package(tag, page_row(lesson, page, report, g), syms, places,
                                  cues=sheet_rows(frames), form=form, note=note)

    teacher_page(1, 2, 1804, 2, [(402, "stop"), (489, "play"), (613, "play"), (728, "play")],
                 (4, 8, {"BodyStop": 1, "MouthClose": 1, "BodyPlay": 3, "MouthOpen": 3}, 402, 728),
                 "Teacher page: the teacher talks and moves from the start; the sheet stops, then starts them three times.")
    teacher_page(1, 11, 1678, 0, [(237, "stop"), (324, "play"), (350, "stop"), (448, "play")],
                 (4, 8, {"BodyStop": 2, "MouthClose": 2, "BodyPlay": 2, "MouthOpen": 2}, 237, 448),
                 "Teacher page: stop pair, start pair, stop pair, start pair.")

    # L1P3: talker with arm gestures.
    pre = P % (1, 3)
    syms = talker_symbols(pre)
    syms[pre + "mapa_mc"] = prop_symbol("phone")
    places = [casp_placement(pre), {"symbol": pre + "mapa_mc", "name": "mapa_mc", "depth": 30, "x": 600, "y": 330}]
    frames = arm_sheet()
    form = stated_form("talker with arm gestures", 51, 59, {"MouthClose": 23, "MouthOpen": 20, "ArmPose": 8, "ArmPlay": 8}, 3, 2191, {
        "armTurns": {"mouth": "casp.cara.boca", "arm": "casp.brazo1", "hold": 7},
        "turns": {"mouth": "casp.cara.boca", "min": 23, "max": 70}})
    pages["L1P3"] = page_package("L1P3", page_row(1, 3, 2252, 0), syms, places, cues=sheet_rows(frames), form=form,
                                 note="Talker with arm gestures: three plain turns, then eight arm turns each followed by a plain turn.")

    # L1P6: one talker, the mouth inside a face inside the face; it talks from the start until frame 105.
    pre = P % (1, 6)
    syms = talker_symbols(pre, nested_face=True, mouth_talks_first=True)
    syms[pre + "arbol_mc"] = prop_symbol("tree")
    places = [casp_placement(pre), {"symbol": pre + "arbol_mc", "name": "arbol_mc", "depth": 30, "x": 650, "y": 300}]
    turns6 = [(20, 15), (46, 42), (40, 77), (31, 33), (119, 58), (54, 25), (27, 64), (72, 48), (39, 70), (45, 29),
              (23, 51), (61, 38), (44, 61)]
    used = sum(g + l for g, l in turns6)
    last_gap = 1457 - 105 - used - 44
    turns6.append((last_gap, 44))
    assert 20 <= last_gap <= 119, last_gap
    m6 = "casp.cara.cara.boca"
    frames = one_talker(m6, 105, turns6)
    assert frames[-1][0] == 1457
    form = stated_form("one talker", 29, 29, {"MouthClose": 15, "MouthOpen": 14}, 105, 1457, {
        "alternate": {"mouth": m6},
        "turns": {"mouth": m6, "min": 15, "max": 77},
        "gaps": {"mouth": m6, "min": 20, "max": 119}})
    pages["L1P6"] = page_package("L1P6", page_row(1, 6, 1649, 1), syms, places, cues=sheet_rows(frames), form=form,
                                 note="One talker: the mouth talks from the start; the sheet closes it at frame 105, then 14 turns.")

    # L2P3: one talker.
    pre = P % (2, 3)
    syms = talker_symbols(pre)
    syms[pre + "casa_mc"] = prop_symbol("house")
    places = [casp_placement(pre), {"symbol": pre + "casa_mc", "name": "casa_mc", "depth": 30, "x": 620, "y": 320}]
    turns3 = [(15, 38), (22, 107), (12, 74), (27, 66), (18, 81), (20, 59), (25, 92), (14, 70), (19, 63), (23, 88), (16, 77)]
    used = sum(g + l for g, l in turns3)
    last_len = 1112 - 3 - used - 21
    turns3.append((21, last_len))
    assert 38 <= last_len <= 107, last_len
    m3 = "casp.cara.boca"
    frames = one_talker(m3, 3, turns3)
    assert frames[-1][0] == 1112
    form = stated_form("one talker", 25, 25, {"MouthClose": 13, "MouthOpen": 12}, 3, 1112, {
        "alternate": {"mouth": m3},
        "turns": {"mouth": m3, "min": 38, "max": 107},
        "gaps": {"mouth": m3, "min": 12, "max": 27}})
    pages["L2P3"] = page_package("L2P3", page_row(2, 3, 1162, 0), syms, places, cues=sheet_rows(frames), form=form,
                                 note="One talker: a close, then 12 turns.")

    # Closing pages.
    for lesson in (1, 2):
        pre = P % (lesson, 12)
        syms = talker_symbols(pre)
        syms[pre + "fin_mc"] = prop_symbol("bye!")
        places = [casp_placement(pre), {"symbol": pre + "fin_mc", "name": "fin_mc", "depth": 30, "x": 600, "y": 320}]
        tag = "L%dP12" % lesson
        pages[tag] = page_package(tag, page_row(lesson, 12, 300, closing_exit=1806), syms, places,
                                  note="Closing page: the report goes out at frame 300; after its answer the rest of the scene plays and frame 1806 returns to the menu.",
                                  narration_to=1805)
    return pages


# ------------------------------------------------------------------ test pages

def test_pages():
    out = {}
    # A small ordinary page: lesson 2 page 7, report at 10, one frame without script.
    pre = "T_"
    syms = talker_symbols(pre)
    syms.update(teacher_symbols(pre))
    places = [casp_placement(pre), {"symbol": pre + "profe", "name": "profe", "depth": 25, "x": 380, "y": 300}]
    cues = sheet_rows([(4, [MO("casp.cara.boca")]), (6, [MC("casp.cara.boca")]), (7, [["ArmPose", "casp.brazo1", "celu"]])])
    out["U1/L2P7"] = page_package("L2P7", page_row(2, 7, 10, 1), syms, places, cues=cues, form=None,
                                  note="Test page: a short page with a talker and a teacher.")
    out["U1/L2P7"]["tables"].pop("cueForm")
    out["U1/L2P8"] = page_package("L2P8", page_row(2, 8, 6, 3), talker_symbols(pre), [casp_placement(pre)],
                                  note="Test page standing for the next page.")
    out["U1/L1P1"] = page_package("L1P1", page_row(1, 1, 8, 2), talker_symbols(pre), [casp_placement(pre)],
                                  note="Test page: g = 2.")
    out["U1/L8P11"] = page_package("L8P11", page_row(8, 11, 6, 0), talker_symbols(pre), [casp_placement(pre)],
                                   note="Test page standing for L8P11: its next page names L8P12, which the unit does not have.")
    out["U1/L8P10"] = page_package("L8P10", page_row(8, 10, 30, 0, extras=[
        {"at": "setup", "do": "rest", "target": "fondo_mc"},
        {"at": 5, "do": "backListener", "target": "juego_mc", "method": "finJuego"}]),
        dict(talker_symbols(pre), **{
            pre + "fondo": prop_symbol("fondo", 12),
            pre + "juego": {"behaviour": "test.game", "frames": 1, "draw": [{"rect": [0, 0, 200, 100], "style": "prop"}]}}),
        [casp_placement(pre), {"symbol": pre + "fondo", "name": "fondo_mc", "depth": 5, "x": 600, "y": 100},
         {"symbol": pre + "juego", "name": "juego_mc", "depth": 40, "x": 600, "y": 400, "from": 5}],
        note="Test page standing for L8P10: the game starts at frame 5 and adds its end routine to the back button.")
    out["U1/L2P12"] = page_package("L2P12", page_row(2, 12, 6, closing_exit=12), talker_symbols(pre), [casp_placement(pre)],
                                   note="Test closing page: report at 6, exit at 12.", narration_to=11)
    out["U1/L5P12"] = page_package("L5P12", page_row(5, 12, 6, rest=11), talker_symbols(pre), [casp_placement(pre)],
                                   note="Test closing page in its resting form: report at 6, rest at 11, exit at 12.",
                                   narration_to=10)
    # A mute-frame extra step: a mouth that talks from its start is closed on frame 1.
    cab = talker_symbols(pre)
    cab[pre + "cabeza_boca"] = mouth(False)
    cab[pre + "cabeza"] = {"draw": [{"ellipse": [0, 0, 80, 90], "style": "face"}],
                           "placements": [{"symbol": pre + "cabeza_boca", "name": "boca", "x": 28, "y": 58}]}
    out["U1/L3P11"] = page_package("L3P11", page_row(3, 11, 8, 0, extras=[
        {"at": "mute", "do": "rest", "target": "cabeza.boca"}]), cab,
        [casp_placement(pre), {"symbol": pre + "cabeza", "name": "cabeza", "depth": 30, "x": 600, "y": 100}],
        note="Test page standing for L3P11: its mute frame closes the mouth inside cabeza.")
    # Cue kinds that lessons 1 and 2 do not use, and a cue whose target is not on the stage.
    kinds = talker_symbols(pre)
    kinds[pre + "brillo"] = {"behaviour": "player.restFrames", "params": {"frames": [1, 5]}, "frames": 6, "labels": {"in": 3},
                             "drawings": [{"from": 1, "to": 6, "ops": [{"rect": [0, 0, 40, 40], "style": "prop"}]}]}
    out["U1/L3P4"] = page_package("L3P4", page_row(3, 4, 20, 0), kinds,
                                  [casp_placement(pre), {"symbol": pre + "brillo", "name": "brillo", "depth": 30, "x": 600, "y": 100}],
                                  cues=sheet_rows([(2, [["ClipSet", "brillo", 4]]), (3, [["ClipStart", "brillo", "in"]]),
                                                   (6, [["ClipStart", "brillo"], ["MouthOpen", "nadie.boca"]]),
                                                   (8, [["Wait"]]), (9, [["ClipSet", "brillo", 6]])]),
                                  form=None, note="Test page: ClipStart, ClipSet, Wait, a missing target, a cue on the setup frame.")
    out["U1/L3P4"]["tables"].pop("cueForm")
    return out


def main():
    write("content/shared/page_frame.json", page_frame())
    for tag, doc in narrated_pages().items():
        write("content/U1/%s.json" % tag, doc)
    for path, doc in test_pages().items():
        write("tests/player/packages/%s.json" % path, doc)


if __name__ == "__main__":
    main()
