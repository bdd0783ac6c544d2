"""The pair-matching pages: a descriptor's "pairMatch" field made into the
page's clips, its demo cues and the activity's table, and the shared files the
pages name (the standard pictures, the five-pair prompts)."""
from descriptor import at, join
from expansion import Expansion
import figures
import vocabulary

KEYS = ["uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez"]
# The activity's frames, counted from the demo frame.
CLOUD_CUE, SETUP, STOP = 76, 198, 214
FIRST = 3  # the activity's clips stand from the first frame after the setup frame
PLAIN_CLOUD_FRAMES = 30
NOK_FRAMES = 24
# The wrong-pair sound, which a pair page's package carries.
SOUNDS = {"nok": {"ms": 1000, "says": "Oh, no! Try again."}}

STANDARD_PICTURES = ["btn1_mc_108", "btn2_mc_110", "btn3_mc_111", "btn4_mc_112", "btn5_mc_113", "btn6_mc_114",
                     "btn7_mc_115", "btn8_mc_116", "btn9_mc_117"]
# The prompts of pairs 1 to 5 of the five-pair pages; pair 5 ends its word
# with the others, at frame 30. Each page defines them itself, since each says
# its own page's words.
FIVE_PAIR_PROMPTS = {"pregunta1_mc_81": 30, "pregunta2_mc_83": 30, "pregunta3_mc_84": 30,
                     "pregunta4_mc_85": 30, "pregunta5_mc_132": 30}

STYLES = {
    "prompt": {"fill": "#fff2cc", "line": "#bf9000", "lineWidth": 2, "color": "#7f6000", "size": 14},
    "promptSpeaking": {"fill": "#ffe599", "line": "#bf9000", "lineWidth": 3, "color": "#7f6000", "size": 14,
                       "bold": True},
    "picture": {"fill": "#ddebf7", "line": "#2f5597", "lineWidth": 2, "color": "#1f3864", "size": 14},
    "matched": {"fill": "#c6efce", "line": "#2e7d32", "lineWidth": 5, "color": "#1b5e20", "size": 14, "bold": True},
    "matchedBadge": {"fill": "#2e7d32", "line": "#ffffff", "lineWidth": 2},
    "matchedTick": {"fill": "none", "line": "#ffffff", "lineWidth": 4},
    # A pick that waits for its other half: a bright ring round it.
    "held": {"fill": "#ffcc80", "line": "#e65100", "lineWidth": 5},
    "cloud": {"fill": "#ffffff", "line": "#8faadc", "lineWidth": 2, "color": "#2f5597", "size": 12},
    "cloudShowing": {"fill": "#dae3f3", "line": "#2f5597", "lineWidth": 3, "color": "#1f3864", "size": 12},
    "wrong": {"fill": "#fdecea", "line": "#c62828", "lineWidth": 2, "color": "#8e1c1c", "size": 14, "bold": True},
}

PROMPT = "pairMatch.prompt"
PICTURE = "pairMatch.picture"
CLOUD = "pairMatch.cloud"
DESCRIPTOR_KEYS = {"demo", "prompts", "morePrompts", "pictures", "clouds", "keySuffix", "words"}
PICTURE_SIZE = 84


# A wrong pick's reaction: a red cross, which needs no reading.
CROSS = {"path": "M48 8 L72 32 M72 8 L48 32", "style": "cross"}


def box(w, h, style, caption, sub=None):
    ops = [{"rect": [0, 0, w, h], "style": style}, {"text": caption, "box": [4, h // 2 - 18, w - 8, 18], "style": style}]
    if sub:
        ops.append({"text": sub, "box": [4, h // 2 + 2, w - 8, 18], "style": style})
    return ops


def quiet_box(w, h, style, caption, sub=None):
    """A box whose captions are the developer's only."""
    return [dict(op, debug=True) if "text" in op else op for op in box(w, h, style, caption, sub)]


def speaker_ops(w, h, style):
    """A prompt's own face, alike for every word: clear over the label of its
    word the page lays beneath it, with a small speaker to say it touches to hear."""
    return [{"rect": [0, 0, w, h], "style": style, "alpha": 0, "lineAlpha": 0},
            {"picture": "speaker", "box": [w - 22, 2, 20, 20]}]


def word_label(word):
    """The label beneath a prompt: its word as the child reads it."""
    return {"draw": [{"rect": [0, 0, 84, 70], "style": "prompt"},
                     {"text": vocabulary.words()[word]["en"], "box": [4, 16, 76, 40], "style": "prompt"}]}


def prompt_symbol(pair, last, sound):
    """Rests on 1 ("normal"); a touch plays its word from "in" to its last frame,
    saying it each time. Every prompt shows the same speaker: the word is heard,
    never read."""
    word = KEYS[pair - 1]
    return {"behaviour": PROMPT, "params": {"pair": pair, "last": last}, "frames": last,
            "sounds": [{"frame": 2, "id": sound, "stream": True, "to": last}],
            "labels": {"normal": 1, "in": 2},
            "drawings": [{"from": 1, "to": 1, "ops": speaker_ops(84, 70, "prompt") + [
                             {"text": word, "box": [4, 52, 76, 16], "style": "prompt", "debug": True}]},
                         {"from": 2, "to": last, "ops": speaker_ops(84, 70, "promptSpeaking") + [
                             {"text": word + " ${frame}", "box": [4, 52, 76, 16], "style": "prompt",
                              "debug": True}]}]}


# Matched: the card tinted green in a thick green frame, with a tick in a
# badge at its corner, so a pair done is told from an open one at a glance.
MATCHED = [{"ellipse": [PICTURE_SIZE - 22, -10, 32, 32], "style": "matchedBadge"},
           {"path": "M%d 6 L%d 12 L%d 0" % (PICTURE_SIZE - 14, PICTURE_SIZE - 8, PICTURE_SIZE + 2), "style": "matchedTick"}]


def picture_symbol(pair, holds=None):
    """Open on 1, matched on 2: a clear face over the card of its pair's word,
    which the page lays beneath it; matched, the card turns green and ticked."""
    size = PICTURE_SIZE
    clear = {"rect": [0, 0, size, size], "style": "picture", "alpha": 0, "lineAlpha": 0}
    ring = {"rect": [0, 0, size, size], "style": "matched", "alpha": 0.35}
    s = {"behaviour": PICTURE, "params": {"pair": pair}, "frames": 2,
         "drawings": [{"from": 1, "to": 1, "ops": [clear, {"text": "dibujo %d" % pair, "box": [4, 4, 76, 16],
                                                         "style": "picture", "debug": True}]},
                      {"from": 2, "to": 2, "ops": [ring] + MATCHED + [
                          {"text": "dibujo %d hecho" % pair, "box": [4, 4, 76, 16], "style": "matched", "debug": True}]}]}
    if holds:
        s["placements"] = [{"symbol": "pair_inner_" + holds, "name": holds, "x": 54, "y": 4}]
    return s


def cloud_symbol(pair, last, clickable):
    s = {"frames": last, "labels": {"normal": 1, "in": 2},
         "drawings": [{"from": 1, "to": 1, "ops": quiet_box(84, 44, "cloud", "nube %d" % pair)},
                      {"from": 2, "to": last, "ops": quiet_box(84, 44, "cloudShowing", "nube %d" % pair, "${frame}")}]}
    if clickable:
        # Played, it keeps its lit look on its last frame, as a plain cloud does.
        s.update({"behaviour": CLOUD, "params": {"pair": pair, "last": last}, "labels": {"normal": last, "in": 2}})
    else:
        s.update({"behaviour": "kit.rest", "params": {"frames": [1, last]}})
    return s


def mark_symbol(w, h):
    """A held pick's mark: nothing on 1; on 2 a ring round a clip of w by h,
    which the activity stands over the pick that waits in its slot."""
    return {"behaviour": "kit.rest", "params": {"frames": [1, 2]}, "frames": 2,
            "drawings": [{"from": 2, "to": 2, "ops": [
                {"rect": [-6, -6, w + 12, h + 12], "style": "held", "alpha": 0.3, "radius": 8}]}]}


MARKS = {"pair_mark_prompt": ("marcaPregunta_mc", 84, 70), "pair_mark_picture": ("marcaDibujo_mc", PICTURE_SIZE, PICTURE_SIZE)}


def nok_symbol():
    """The cross shows while the sound plays; its last frame, where it rests, shows nothing."""
    return {"behaviour": "kit.rest", "params": {"frames": [1, NOK_FRAMES]}, "frames": NOK_FRAMES, "labels": {"in": 2},
            "drawings": [{"from": 2, "to": NOK_FRAMES - 1, "ops": [{"rect": [0, 0, 120, 40], "style": "wrong"}, CROSS] +
                          quiet_box(120, 40, "wrong", "no", "${frame}")[1:]}],
            "sounds": [{"frame": 2, "id": "nok"}]}


def shared_file():
    symbols = {name: picture_symbol(k + 1) for k, name in enumerate(STANDARD_PICTURES)}
    symbols.update({name: mark_symbol(w, h) for name, (_, w, h) in MARKS.items()})
    return {"_note": "The standard pictures of the pair-matching pages (pairs 1 to 9), the marks of a held prompt "
                     "and a held picture, and the styles every pair page draws its prompts, pictures and clouds with.",
            "styles": STYLES, "symbols": symbols}


KINDS = ("pairMatch",)
SHARED = {"content/shared/pair_match.json": shared_file}
FIELD = "pairMatch"
SHARED_CLASSES = {"pair_match": set(STANDARD_PICTURES)}


def placed(symbol, name, depth, x, y, report):
    p = {"symbol": symbol, "depth": depth, "x": x, "y": y, "from": FIRST, "to": report}
    if name:
        p["name"] = name
    return p


def expand(r, d, row, uses, own, sounds):
    """A pair page: its clips, demo cues and activity table follow from its pairs."""
    if "activity" in d or "activityTable" in d:
        r.fail("pairMatch", "a pair page's activity is made from its pairs; it names no other")
    if "pair_match" not in uses:
        uses.append("pair_match")
    scene, table, cues = pairs(r, d, row, uses, own, sounds)
    return Expansion(scene, ("pairMatch", table), cues, dict(SOUNDS))


def pairs(r, d, row, uses, own, sounds):
    """The pair page's clips (placed, and defined where the page's own), its demo
    cues and its activity table, from the descriptor's "pairMatch" field; the
    words its prompts say go into `sounds`."""
    f = "pairMatch"
    pm = r.obj(d, f, "")
    r.keys(pm, f, DESCRIPTOR_KEYS)
    report = row["report"]
    demo = r.int(pm, "demo", f, low=FIRST)
    if demo + STOP >= report:
        r.fail(join(f, "demo"), "leaves no closing frame before the report frame %d" % report)
    prompts = r.list(pm, "prompts", f)
    n = len(prompts)
    if not 5 <= n <= 10:
        r.fail(join(f, "prompts"), "a pair page has 5 to 10 pairs, one prompt each")
    shared = set().union(*(SHARED_CLASSES.get(u, set()) for u in uses))

    def symbol_of(entry, field, make):
        """A class: a name a shared file used by the page defines, or the page's own."""
        if isinstance(entry, str):
            if entry not in shared:
                r.fail(field, "'%s' is in no shared file the page uses" % entry)
            return entry
        if not isinstance(entry, dict):
            r.fail(field, "must be a shared class's name or a class of the page's own")
        name = r.str(entry, "class", field)
        if name in shared or name in own:
            r.fail(join(field, "class"), "'%s' is defined twice" % name)
        own[name] = make(entry)
        return name

    words = r.list(pm, "words", f)
    if len(words) != n or not all(isinstance(w, str) for w in words):
        r.fail(join(f, "words"), "needs one word a pair (%d)" % n)

    def label_of(k):
        if words[k - 1] not in vocabulary.words():
            r.fail(at(join(f, "words"), k - 1), "is no word of the vocabulary")
        name = "label_%s" % words[k - 1]
        own.setdefault(name, word_label(words[k - 1]))
        return name

    def spoken_prompt(name, k, last, field):
        """A prompt class of the page's own that says pair K's word."""
        label_of(k)
        if name in shared or name in own:
            r.fail(field, "'%s' is defined twice" % name)
        sound = "voz_" + name
        sounds[sound] = vocabulary.word_sound(words[k - 1], 2, last)
        own[name] = prompt_symbol(k, last, sound)
        return name

    scene = []
    depth = 200
    for k in range(1, n + 1):
        fk = at(join(f, "prompts"), k - 1)
        e = prompts[k - 1]
        if isinstance(e, str) and e in FIVE_PAIR_PROMPTS:
            name = spoken_prompt(e, k, FIVE_PAIR_PROMPTS[e], fk)
        else:
            if not isinstance(e, dict):
                r.fail(fk, "must be a five-pair prompt's name or a class of the page's own")
            r.keys(e, fk, {"class", "last"})
            name = spoken_prompt(r.str(e, "class", fk), k, r.int(e, "last", fk, low=2), join(fk, "class"))
        scene.append(placed(name, "pregunta%d" % k, depth + k, 30 + (k - 1) * 96, 110, report))
        scene.append(placed(label_of(k), None, depth + k - 100000, 30 + (k - 1) * 96, 110, report))
    for i, e in enumerate(r.list(pm, "morePrompts", f, required=False) or []):
        fk = at(join(f, "morePrompts"), i)
        if not isinstance(e, dict):
            r.fail(fk, "must be an object")
        r.keys(e, fk, {"class", "pair", "last", "x", "y"})
        k = r.int(e, "pair", fk, low=1, high=n)
        name = spoken_prompt(r.str(e, "class", fk), k, r.int(e, "last", fk, low=2), join(fk, "class"))
        scene.append(placed(name, None, depth + 20 + i, r.int(e, "x", fk), r.int(e, "y", fk), report))
        scene.append(placed(label_of(k), None, depth + 20 + i - 100000, e["x"], e["y"], report))
    pictures = r.list(pm, "pictures", f)
    if len(pictures) != n:
        r.fail(join(f, "pictures"), "needs one picture a pair (%d)" % n)
    for k in range(1, n + 1):
        fk = at(join(f, "pictures"), k - 1)

        def make_picture(e, k=k, fk=fk):
            r.keys(e, fk, {"class", "holds"})
            holds = r.str(e, "holds", fk, required=False)
            if holds:
                own.setdefault("pair_inner_" + holds, {"frames": 1, "draw": quiet_box(26, 26, "prop", holds)})
            return picture_symbol(k, holds)
        # The card of the pair's word lies beneath its picture, which is clear.
        card = "card_%s_%dx%d" % (words[k - 1], PICTURE_SIZE, PICTURE_SIZE)
        own.setdefault(card, figures.word_card(words[k - 1], PICTURE_SIZE, PICTURE_SIZE))
        # A picture never stands below its own word: the row is turned by half.
        x = 30 + ((k - 1 + n // 2) % n) * 96
        scene.append(placed(card, None, depth + 40 + k - 100000, x, 330, report))
        scene.append(placed(symbol_of(pictures[k - 1], fk, make_picture), "btn%d_mc" % k, depth + 40 + k,
                            x, 330, report))
    clouds = r.list(pm, "clouds", f, required=False) or [None] * n
    if len(clouds) != n:
        r.fail(join(f, "clouds"), "needs one entry a pair (%d): null for a cloud that takes no click" % n)
    for k in range(1, n + 1):
        fk = at(join(f, "clouds"), k - 1)
        e = clouds[k - 1]
        if e is None:
            name = "nube_plain"
            own.setdefault(name, cloud_symbol(0, PLAIN_CLOUD_FRAMES, False))
        else:
            if not isinstance(e, dict):
                r.fail(fk, "must be null or a clickable cloud's class")
            r.keys(e, fk, {"class", "last"})
            name = r.str(e, "class", fk)
            if name in own:
                r.fail(join(fk, "class"), "'%s' is defined twice" % name)
            own[name] = cloud_symbol(k, r.int(e, "last", fk, low=2), True)
        scene.append(placed(name, "nube%d" % k, depth + 60 + k, 30 + (k - 1) * 96, 440, report))
    own["audio_nok"] = nok_symbol()
    scene.append(placed("audio_nok", "audio_nok_mc", depth + 80, 450, 520, report))
    for i, (symbol, (name, _, _)) in enumerate(MARKS.items()):
        scene.append(placed(symbol, name, depth + 85 + i, 30, 110 if i == 0 else 330, report))
    suffix = pm.get("keySuffix", "")
    if not isinstance(suffix, str):
        r.fail(join(f, "keySuffix"), "must be a text")
    table = {"pairs": n, "demo": demo,
             "keyFields": {"prompt": "par{K}_a" + suffix, "picture": "par{K}_b" + suffix}}
    cues = [{"frame": demo, "cues": [["ClipStart", "pregunta1", "in"]]},
            {"frame": demo + CLOUD_CUE, "cues": [["ClipStart", "nube1", 2]]}]
    return scene, table, cues

