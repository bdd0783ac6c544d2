"""The quiz packages and the quizzes' shared files from their descriptors
(tools/content/quizzes/; the format is in README.md)."""
import os
import figures
import vocabulary

from descriptor import at, join

# The spoken part of a prompt clip the descriptor names no definition for.
OWN_PROMPT_LAST = 36
MODES = ("lesson", "pretest")
QUIZ_KEYS = {"note", "title", "tag", "mode", "finalFrame", "exitFrame", "endLabel", "backLabel", "labelSuffix",
             "uses", "questions", "ownPictures", "symbols", "scene"}
FRAME_RATE = 24
QUESTION_FRAMES = ("setup", "promptStart", "wait", "rightFrame", "jump", "wrongFrame")
QUESTION_KEYS = set(QUESTION_FRAMES) | {"jumpTo", "right", "prompt", "pictures", "promptClip", "words"}
SHARED_PICTURE_KEYS = {"note", "pictures", "symbols"}
SHARED_PICTURE_FILES = ("quiz_right_pictures", "quiz_pictures")

# One look for every quiz; the popup's file carries it whole, the picture files
# the styles their drawings name, so a quiz package carries none.
STYLES = {
    "picture": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 22, "bold": True},
    "pictureRight": {"fill": "#fff7d6", "line": "#8a6d1f", "lineWidth": 3, "color": "#4a3b0f", "size": 22, "bold": True},
    "card": {"fill": "#fff7d6"},
    "small": {"color": "#6b5a2a", "size": 12},
    "panel": {"fill": "#f4f8ff", "line": "#2b4c7e", "lineWidth": 3, "color": "#1b2f4f", "size": 26, "bold": True},
    "note": {"color": "#1b2f4f", "size": 14},
    "good": {"fill": "#e3f7e3", "line": "#2e7d32", "lineWidth": 3, "color": "#1b5e20", "size": 28, "bold": True},
    "bad": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 28, "bold": True},
    "speaker": {"fill": "#ffe0b2", "line": "#e65100", "lineWidth": 3, "color": "#bf360c", "size": 16, "bold": True},
    "speaking": {"fill": "#ffcc80", "line": "#e65100", "lineWidth": 4, "color": "#bf360c", "size": 16, "bold": True},
    "button": figures.BUTTON,
}


def picture_symbol(caption, detail, children=None):
    """An answer picture as the child touches it: a frame over the card of its
    question's word (placed beneath it), alike for every option of a question.
    Its fill is clear but keeps the whole card touchable; its names are the
    developer's only."""
    sym = {
        "frames": 1,
        "draw": [{"rect": [0, 0, 180, 180], "style": "picture", "alpha": 0},
                 {"text": caption, "box": [0, 60, 180, 40], "style": "picture", "debug": True},
                 {"text": detail, "box": [0, 140, 180, 30], "style": "small", "debug": True}],
    }
    if children:
        sym["placements"] = children
    return sym


def right_picture(name, question, label):
    s = picture_symbol("pregunta %d" % question, name)
    s["behaviour"] = "kit.answer"
    s["params"] = {"label": label}
    return s


def wrong_picture(name, question, position, label):
    s = picture_symbol("Imagen %d" % position, name)
    s["behaviour"] = "kit.answer"
    s["params"] = {"label": label, "write": {"field": "v_respuesta_usuario_%d" % question,
                                              "value": "Imagen %d" % position}}
    return s


def word_card(word):
    """The card an answer picture stands over: the word's picture on the card's ground."""
    return {"kind": "shape", "draw": [{"rect": [0, 0, 180, 180], "style": "card"},
                                      {"picture": word, "box": [20, 20, 140, 140]}]}


def prompt_symbol(number, prompt, last, sound):
    """A question's prompt: a speaker the child touches to hear it again; its
    number and its words are the developer's caption (the title reads them).
    Its spoken part (from "in", where the quiz starts it and a touch sends it,
    to its last frame) carries the question's sound, so the question is heard
    when it is asked and again at every touch."""
    def rest():
        return [{"ellipse": [0, 0, 100, 100], "style": "speaker"}, {"picture": "speaker", "box": [25, 25, 50, 50]},
                {"text": "%d" % number, "box": [0, 78, 100, 20], "style": "speaker", "debug": True}]
    return {
        "behaviour": "kit.prompt", "params": {"last": last}, "frames": last + 1,
        "labels": {"in": 2, "normal": last + 1},
        "sounds": [{"frame": 2, "id": sound, "stream": True, "to": last}],
        "drawings": [
            {"from": 1, "to": 1, "ops": rest()},
            {"from": 2, "to": last, "ops": [{"ellipse": [-6, -6, 112, 112], "style": "speaking"},
                                            {"picture": "speaker", "box": [22, 22, 56, 56]},
                                            {"text": prompt, "box": [-60, 110, 220, 24], "style": "speaking", "debug": True}]},
            {"from": last + 1, "to": last + 1, "ops": rest()}],
    }


# The question's header, centred and clear of the shell's exit button at the
# top right (a medium button at the stage's margin).
HEADER = [152, 40, 720, 60]
# A question's result and the quiz's last words stand alone on the screen: a
# card in its middle, within the popup that may come over it.
MESSAGE = [262, 304, 500, 160]


def panel(text, style="panel", note=None, caption=None, alone=False):
    box = MESSAGE if alone else HEADER
    ops = [{"rect": [0, 0, 1024, 768], "fill": "#dfeaf7"},
           {"rect": box, "style": style},
           {"text": text, "box": box, "style": style},
           {"text": (caption + " · " if caption else "") + "cuadro ${frame}", "box": [780, 740, 240, 20], "style": "note",
            "debug": True}]
    if note:
        ops.append({"text": note, "box": [HEADER[0], 110, HEADER[2], 30], "style": "note"})
    return ops



def styles_named(symbols):
    names = set()

    def walk(v):
        if isinstance(v, dict):
            for k, x in v.items():
                if k == "style":
                    names.update([x] if isinstance(x, str) else x)
                else:
                    walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(symbols)
    return {k: v for k, v in STYLES.items() if k in names}


def popup_file():
    popup = {
        "_note": "The quizzes' message popup: 1 hidden, 4 retry offer (retry button made by the popup, countdown), "
                 "5 final message with its close button. The countdown sends again at its frame 330.",
        "styles": STYLES,
        "symbols": {
            "quiz_cerrar_btn": figures.button("Cerrar", "button"),
            "quiz_btnUnload": figures.button("Volver", "button"),
            "mc_animaReintentos_258": {
                "behaviour": "quizRetryAnimation", "params": {"sendAt": 330}, "frames": 330,
                "drawings": [{"from": 2, "to": 330, "ops": [
                    {"rect": [0, 0, 300, 24], "fill": "#ffe0b2", "line": "#e65100"},
                    {"text": "Reintentando...", "box": [0, 0, 300, 24], "style": "note"},
                    {"text": "${frame}/330", "box": [220, 0, 80, 24], "style": "note", "debug": True}]}]},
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
    return popup

# The quizzes' shared popup file.
SHARED = {"content/shared/quiz_popup.json": popup_file}


def shared_picture_file(r, d):
    """A shared file of answer pictures: each knows its question, and a wrong one its position."""
    r.keys(d, "", SHARED_PICTURE_KEYS)
    symbols = dict(r.obj(d, "symbols", "", required=False) or {})
    places = {}
    for f, name, p in r.entries(d, "pictures", ""):
        r.keys(p, f, {"question", "right", "position", "placements"})
        k = r.int(p, "question", f, low=1)
        if r.flag(p, "right", f):
            if "position" in p:
                r.fail(join(f, "position"), "a right picture stands where its question's right answer is")
            symbols[name] = right_picture(name, k, "bien%d" % k)
            places[name] = (k, None)
        else:
            pos = r.int(p, "position", f, low=1, high=4)
            symbols[name] = wrong_picture(name, k, pos, "mal%d" % k)
            places[name] = (k, pos)
        if "placements" in p:
            symbols[name]["placements"] = r.list(p, "placements", f)
    doc = {"_note": r.str(d, "note", "")} if "note" in d else {}
    doc.update({"styles": styles_named(symbols), "symbols": symbols})
    return doc, places


def build_any(r, movie, d, reader_for):
    """A descriptor under shared/ is a picture file, any other a quiz."""
    if movie.split(os.sep)[0] == "shared":
        return shared_picture_file(r, d)[0]
    return build(r, d, reader_for)


_places = {}


def shared_places(reader_for, name):
    """Where each picture of a shared picture file may stand: (question, position or None for right)."""
    if name not in _places:
        r, d = reader_for(os.path.join("shared", name + ".json"))
        _places[name] = shared_picture_file(r, d)[1]
    return _places[name]


def build(r, d, reader_for):
    r.keys(d, "", QUIZ_KEYS)
    mode = r.str(d, "mode", "", choices=MODES)
    pretest = mode == "pretest"
    pictures = 2 if pretest else 4
    final = r.int(d, "finalFrame", "", low=2)
    exit_frame = r.int(d, "exitFrame", "", low=final + 1)
    back_frame = exit_frame if pretest else exit_frame + 1
    suffix = r.str(d, "labelSuffix", "", required=False, default="")
    uses = r.texts(d, "uses", "")
    own = dict(r.obj(d, "symbols", "", required=False) or {})
    own_pictures = set(r.texts(d, "ownPictures", "", required=False))
    places = {}
    for u in uses:
        if u in SHARED_PICTURE_FILES:
            places.update(shared_places(reader_for, u))
    rows, prompts, grids, clips, word_lists = [], [], [], {}, []
    qs = r.list(d, "questions", "")
    if not qs:
        r.fail("questions", "must list the quiz's questions")
    for i, q in enumerate(qs):
        f = at("questions", i)
        k = i + 1
        if not isinstance(q, dict):
            r.fail(f, "must be an object")
        r.keys(q, f, QUESTION_KEYS)
        S, P, W, B, J, M = (r.int(q, key, f, low=1, high=final) for key in QUESTION_FRAMES)
        right = r.int(q, "right", f, low=1, high=pictures)
        grid = r.texts(q, "pictures", f)
        if len(grid) != pictures:
            r.fail(join(f, "pictures"), "must name %d pictures" % pictures)
        for pos, name in enumerate(grid, start=1):
            pf = at(join(f, "pictures"), pos - 1)
            if name in own_pictures:
                continue
            if name in own:
                continue
            if name not in places:
                r.fail(pf, "no definition '%s' in the package or the picture files it uses" % name)
            pq, ppos = places[name]
            if pq != k or (ppos is None) != (pos == right) or (ppos is not None and ppos != pos):
                r.fail(pf, "'%s' is the %s picture of question %d" % (
                    name, "right" if ppos is None else "position %d" % ppos, pq))
        words = r.texts(q, "words", f)
        if len(words) != pictures:
            r.fail(join(f, "words"), "must name the word of each of the %d pictures" % pictures)
        for pos, w in enumerate(words):
            if w not in vocabulary.words():
                r.fail(at(join(f, "words"), pos), "unknown word '%s' (the vocabulary lacks it)" % w)
        if len(set(words)) != len(words):
            r.fail(join(f, "words"), "two pictures of the question show the same word")
        word_lists.append(words)
        if "promptClip" in q:
            c = r.obj(q, "promptClip", f)
            cf = join(f, "promptClip")
            r.keys(c, cf, {"definition", "last"})
            clips[k] = (r.str(c, "definition", cf), r.int(c, "last", cf, low=2))
        rows.append((S, P, W, B, J, r.str(q, "jumpTo", f), M, right))
        prompts.append(r.str(q, "prompt", f))
        grids.append(grid)
    for name in sorted(own_pictures):
        spots = [(qi + 1, pos) for qi, g in enumerate(grids) for pos, n in enumerate(g, start=1) if n == name]
        if len(spots) != 1:
            r.fail("ownPictures", "'%s' must stand in exactly one place" % name)
        k, pos = spots[0]
        if pos == rows[k - 1][7]:
            own[name] = right_picture(name, k, "bien%d%s" % (k, suffix))
        else:
            own[name] = wrong_picture(name, k, pos, "mal%d%s" % (k, suffix))
    doc = build_movie(r.str(d, "title", ""), r.str(d, "tag", ""), mode, rows, prompts, grids, clips, final,
                      exit_frame, back_frame, r.str(d, "endLabel", ""), r.str(d, "backLabel", ""), suffix, uses,
                      own, word_lists, pretest=pretest)
    doc["symbols"]["main"]["placements"] += r.list(d, "scene", "", required=False) or []
    if "note" in d:
        doc = dict({"_note": r.str(d, "note", "")}, **doc)
    return doc


def build_movie(title, tag, mode, rows, prompts, grids, clip_defs, final, exit_frame, back_frame, end_label,
                back_label, labels_suffix, uses, own_symbols, word_lists, pretest=False):
    """rows: list of (S, P, W, B, J, target, M, right)."""
    n = len(rows)
    pictures = 2 if pretest else 4
    total = back_frame
    symbols = dict(own_symbols)
    sounds = {}
    labels = {}
    drawings = []
    placements = [
        {"symbol": "quiz_btnUnload", "name": "btnUnload", "from": 2, "to": total, "x": figures.MARGIN,
         "y": figures.STAGE_H - figures.MARGIN - figures.BUTTON_SIZES["medium"][0], "depth": 900},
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
        # What the question says is the right picture's word, so the two cannot drift apart.
        sound = "pregunta%d" % k
        sounds[sound] = {"ms": round((last - 1) * 1000 / FRAME_RATE),
                         "says": vocabulary.words()[word_lists[i][R - 1]]["en"]}
        symbols[clip_name] = prompt_symbol(k, prompts[i], last, sound)
        placements.append({"symbol": clip_name, "name": "audio_pregunta%d_mc" % k, "from": S - 2, "to": W,
                           "x": 462, "y": 150, "depth": depth})
        depth += 1
        grid = grids[i]
        for pos in range(pictures):
            x = (212 + pos * 400) if pretest else (62 + pos * 240)
            word = word_lists[i][pos]
            symbols.setdefault("word_" + word, word_card(word))
            placements.append({"symbol": "word_" + word, "name": "palabra%d" % (pos + 1), "from": S, "to": W,
                               "x": x, "y": 400, "depth": depth})
            depth += 1
            placements.append({"symbol": grid[pos], "name": "imagen%d" % (pos + 1), "from": S, "to": W,
                               "x": x, "y": 400, "depth": depth})
            depth += 1
        next_start = rows[i + 1][0] if i + 1 < n else None
        drawings.append({"from": S, "to": W, "ops": panel("Pregunta %d: %s" % (k, prompts[i]),
                                                          note="Toca la imagen que corresponde.")})
        drawings.append({"from": B, "to": J, "ops": panel("¡Muy bien!", style="good", caption="pregunta %d" % k, alone=True)})
        wrong_end = (next_start - 1) if next_start else None
        if wrong_end is None:
            end_at = max(M + 1, final - 24)
            labels[end_label] = end_at
            drawings.append({"from": M, "to": end_at - 1, "ops": panel("No era esa.", style="bad", caption="pregunta %d" % k,
                                                                       alone=True)})
            drawings.append({"from": end_at, "to": final - 1, "ops": panel("¡Terminaste!", alone=True)})
        else:
            drawings.append({"from": M, "to": wrong_end, "ops": panel("No era esa.", style="bad", caption="pregunta %d" % k,
                                                                     alone=True)})
        questions.append({
            "prompt": prompts[i], "right": R, "setup": S, "promptStart": P, "wait": W,
            "rightFrame": B, "rightLabel": right_label, "jump": J, "jumpTo": target,
            "wrongFrame": M, "wrongLabel": wrong_label, "pictures": list(grid[:pictures]),
            "promptClip": "audio_pregunta%d_mc" % k, "promptLast": last})
    drawings.append({"from": final, "to": final, "ops": panel("Enviando tus respuestas...", alone=True)})
    if pretest:
        labels[back_label] = exit_frame
        drawings.append({"from": final + 1, "to": exit_frame - 1, "ops": panel("¡Hasta pronto!", alone=True)})
        drawings.append({"from": exit_frame, "to": exit_frame, "ops": panel("Saliendo", alone=True)})
    else:
        labels[back_label] = back_frame
        drawings.append({"from": final + 1, "to": exit_frame - 1, "ops": panel("¡Hasta pronto!", alone=True)})
        drawings.append({"from": exit_frame, "to": back_frame, "ops": panel("Saliendo", alone=True)})
    main = {"frames": total, "labels": dict(sorted(labels.items(), key=lambda kv: kv[1])),
            "drawings": drawings, "placements": placements}
    symbols["main"] = main
    return {
        "kind": "quiz",
        "uses": uses,
        "sounds": sounds,
        "tables": {
            "tag": tag, "mode": mode, "pictures": pictures,
            "finalFrame": final, "exitFrame": exit_frame, "backFrame": back_frame,
            "advanceOnExit": not pretest, "endLabel": end_label, "backLabel": back_label,
            "questions": questions,
        },
        "symbols": symbols,
    }
