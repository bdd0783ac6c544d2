"""The shared clips of the star-round games: the star meter and the star quiz's
answer pictures, question replay clips and resting head."""
import figures
import questions
from descriptor import at, join
from expansion import Expansion
from figures import PAGE_STYLES

# The star quiz's rounds: the right and wrong pictures' classes, the replay
# clip's class and its end frame (where its question's sound ends).
QUIZ_ROUNDS = [
    ("c1a_mc_113", "c2a_mc_111", "audioP1_mc", 37),
    ("c1b_mc_123", "c2b_mc_120", "audioP2_mc_116", 25),
    ("c1c_mc_134", "c2c_mc_133", "audioP3_mc", 32),
    ("c1d_mc_141", "c2d_mc_140", "audioP4_mc", 32),
    ("c1e_mc_148", "c2e_mc_147", "audioP5_mc", 27),
    ("c1f_mc_157", "c2f_mc_156", "audioP6_mc", 37),
    ("c1g_mc_164", "c2g_mc_163", "audioP7_mc", 22),
    ("c1h_mc_172", "c2h_mc_171", "audioP8_mc_167", 46),
    ("c1i_mc_179", "c2i_mc_178", "audioP9_mc", 37),
    ("c1j_mc_186", "c2j_mc_185", "audioP10_mc_181", 40),
]
# The thing each question asks for, and the other picture offered beside it.
QUIZ_WORDS = [("pencil", "scissors"), ("book", "ruler"), ("chair", "table"), ("bag", "crayon"), ("ruler", "pen"),
              ("eraser", "notebook"), ("desk", "chair"), ("board", "door"), ("pen", "book"), ("door", "wastebasket")]
RIGHT_REST, WRONG_REST = 35, 65


def question(word):
    """The star quiz's question for a thing: "Where is the pencil?"."""
    return questions.said(word, "Where is the {}?")

STYLES = {
    **{k: PAGE_STYLES[k] for k in ("optionRight", "optionWrong", "card", "optionCaption", "face", "mouthShut", "mouthOpen", "girlHair",
                                   "eyeWhite", "pupil", "nose", "cheek")},
    "meter": {"fill": "#fff3c4", "line": "#b8860b", "lineWidth": 3, "color": "#8b6508", "size": 22, "bold": True},
    "replay": {"fill": "#e8eefc", "line": "#3f51b5", "lineWidth": 2, "color": "#1a237e", "size": 14},
}


def star_meter(stars):
    """Frame k+1 shows k stars won among the ones still to win (hollow); the
    meter rests on each frame it is sent to."""
    return {"behaviour": "kit.starMeter", "frames": stars + 1,
            "drawings": [{"from": k + 1, "to": k + 1, "ops": [
                {"rect": [0, 0, 260, 50], "style": "meter"},
                {"text": "★" * k + "☆" * (stars - k), "box": [0, 10, 260, 30], "style": "meter"}]}
                for k in range(stars + 1)]}


def picture(word, caption, frames, params):
    """An answer picture: its word's card, alike for right and wrong; the caption
    and the frame it stands on are the developer's."""
    return {"behaviour": "starQuiz.picture", "params": params, "frames": frames, "labels": {"in": 2},
            "draw": figures.word_card(word, 180, 130)["draw"] + [
                {"text": caption + " ${frame}", "box": [0, 104, 180, 24], "style": "optionCaption", "debug": True}]}


def star_quiz_clips():
    s = {"star_meter_10": star_meter(10), "cabeza_resting": figures.resting_head("resting_mouth"), "resting_mouth": figures.mouth(True)}
    sounds = {}
    last = len(QUIZ_ROUNDS)
    for k, ((right, wrong, replay, end), (asked, other)) in enumerate(zip(QUIZ_ROUNDS, QUIZ_WORDS), start=1):
        flag = {"flag": "correcta%d" % k, "flagAt": 29 if k == 1 else 28, "rest": RIGHT_REST}
        if k == last:
            flag.update({"flagAt": RIGHT_REST, "then": "mover%da" % k})
        s[right] = picture(asked, "bien · pregunta %d" % k, RIGHT_REST, flag)
        s[wrong] = picture(other, "mal · pregunta %d" % k, WRONG_REST, {"rest": WRONG_REST, "replay": "audioP%d" % k})
        # The replay asks the round's question again, in the words the head asked it.
        sound = "pregunta%d_otra_vez" % k
        sounds[sound] = {"ms": round((end - 1) * 1000 / 24), "says": question(asked)}
        s[replay] = {"behaviour": "starQuiz.replay", "params": {"end": end, "mouth": "cabeza.boca"}, "frames": end,
                     "sounds": [{"frame": 2, "id": sound, "stream": True, "to": end}],
                     "drawings": [{"from": 2, "to": end, "ops": [
                         {"ellipse": [60, 0, 40, 40], "style": "replay"},
                         {"picture": "speaker", "box": [66, 6, 28, 28]},
                         {"text": "pregunta %d otra vez ${frame}" % k, "box": [0, 10, 160, 20], "style": "replay",
                          "debug": True}]}],
                     "placements": [{"symbol": "cabeza_resting", "name": "cabeza", "x": 20, "y": 50}]}
    return {"_note": "The star quiz's clips (L3P4): per round a right picture that raises its round's flag, a wrong one "
                     "that starts its question's replay clip, the replay clips with a head of their own, and the "
                     "ten-star meter.",
            "styles": STYLES, "sounds": sounds, "symbols": s}


def feedback_clip(behaviour, params, frames, caption, style):
    """What the child is told, with the frame it stands on for the developer."""
    return {"behaviour": behaviour, "params": params, "frames": frames,
            "drawings": [{"from": 2, "to": frames, "ops": [
                {"rect": [0, 0, 260, 90], "style": style}, {"text": caption, "box": [0, 22, 260, 30], "style": style},
                {"text": "${frame}", "box": [0, 60, 260, 20], "style": style, "debug": True}]}]}


def star_round_clips():
    """The right-answer clip of the card pick and sequence games, and their six-star meter."""
    return {"_note": "The star-round games' right-answer clip mensajeok_mc_99 (at its frame 50 a star more, shown, "
                     "and the page on to nextLabel) and the six-star meter.",
            "styles": {"meter": STYLES["meter"], "good": {"fill": "#c8f0c8", "line": "#2e7d32", "lineWidth": 3,
                                                          "color": "#1b5e20", "size": 24, "bold": True}},
            "symbols": {"mensajeok_mc_99": feedback_clip("starRounds.rightAnswer", {"at": 50}, 70, "Very good!", "good"),
                        "star_meter_6": star_meter(6)}}


def card(caption, rest, feedback):
    """A card's clear face: the page lays the card of the round's word beneath it,
    so right and wrong cards look alike but for their pictures."""
    return {"behaviour": "cardPick.card", "params": {"rest": rest, "feedback": feedback}, "frames": rest,
            "labels": {"in": 2}, "draw": figures.clear_option(caption + " ${frame}", 130, 170)}


def speaker(caption):
    """A clip that speaks: a speaker's picture; its name is the developer's."""
    return [{"ellipse": [0, 0, 50, 50], "style": "replay"}, {"picture": "speaker", "box": [8, 8, 34, 34]},
            {"text": caption + " ${frame}", "box": [0, 52, 90, 16], "style": "replay", "debug": True}]


def parlante():
    """The card pick's speaker: rests on frame 1 and, started from frame 2 by its
    round or by a touch, says a word, then rests on frame 1 again; a page gives
    each round's word a speaker of its own."""
    return {"behaviour": "kit.prompt", "params": {"last": 24}, "frames": 24, "labels": {"in": 2, "normal": 1},
            "draw": speaker("parlante")}


def card_prompt():
    """The card pick's prompt clip: a touch replays its "in" part, which asks
    the round's question; a page gives each round's question a prompt of its own."""
    return {"behaviour": "kit.prompt", "params": {"last": 29}, "frames": 30, "labels": {"in": 2, "normal": 30},
            "draw": speaker("¿qué?")}


def card_pick_clips():
    """The card pick game's own clips (L3P10)."""
    bad = {"fill": "#fdecea", "line": "#c62828", "lineWidth": 3, "color": "#8e1c1c", "size": 22, "bold": True}
    s = {
        "prenda01a_mc_134": card("carta mal", 35, "respuestaMal"),
        "prenda01e_mc_171": card("carta bien", 64, "respuestaBien"),
        "prenda05a_mc_140": card("carta bien", 65, "respuestaBien"),
        "respuestaMal_mc_124": feedback_clip("cardPick.wrongAnswer", {"at": 60}, 60, "Try again!", "bad"),
        "animaCartas_98": {"behaviour": "cardPick.deal", "params": {"end": 100}, "frames": 100,
                           "draw": [{"picture": "cards", "box": [0, 0, 40, 40]},
                                    {"text": "repartiendo ${frame}", "box": [44, 8, 256, 24], "style": "replay",
                                     "debug": True}]},
        "Símbolo12_93": {"behaviour": "cardPick.selfRight", "params": {"at": 62, "feedback": "respuestaBien"},
                         "frames": 62, "draw": [{"ellipse": [0, 0, 60, 60], "style": "replay"},
                                                {"picture": "star", "box": [10, 10, 40, 40]},
                                                {"text": "${frame}", "box": [0, 20, 60, 20], "style": "replay",
                                                 "debug": True}]},
        "pregunta2_mc_73": card_prompt(),
        "parlante_mc": parlante(),
        "audio_mc": {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 48,
                     "draw": [{"text": "audio ${frame}", "box": [0, 0, 90, 20], "style": "replay", "debug": True}]},
    }
    return {"_note": "The card pick game's clips (L3P10): three card classes (one wrong, two right), the wrong-answer "
                     "clip that unlocks the cards, the deal that steps the page onto the word frame, the clip that "
                     "ends a round by itself, the prompt, the speaker and the introduction's sound clip.",
            "styles": dict(STYLES, bad=bad), "symbols": s}


# The sequence game: a row of word buttons, rounds in which the partner presses
# a longer run of them for the child to press again, the clip that says each
# button's word, and the two turn marks.
BUTTON_STEP, WORD_FRAMES = 145, 18


def word_button(word, name):
    return {"draw": [{"rect": [0, 0, 120, 110], "style": "card"}, {"picture": word, "box": [20, 8, 80, 70]},
                     {"text": questions.name(word), "box": [0, 82, 120, 22], "style": "optionWrong"},
                     {"text": name, "box": [0, -16, 120, 14], "style": "optionCaption", "debug": True}]}


def sequence_round(number, partner, turn, presses, words, row):
    """The partner presses the buttons of `presses` (their places in the row,
    from 1), each for an even share of the frames before `turn` (the last takes
    what is left), saying each word; from `turn` the child presses them again,
    a frame a press."""
    n = len(presses)
    share = (turn - 2) // n
    caption = {"box": [0, -36, 860, 22]}
    drawings = [{"from": 1, "to": 1, "ops": [dict({"text": "%s · ronda %d" % (partner, number)}, **caption,
                                                   style="prop", debug=True)]}]
    sounds = []
    for i, k in enumerate(presses):
        first = 2 + i * share
        last = turn - 1 if i == n - 1 else first + share - 1
        drawings.append({"from": first, "to": last, "ops": [
            {"rect": [BUTTON_STEP * (k - 1) - 6, -6, 132, 122], "style": "prop", "fill": "none", "lineWidth": 6},
            dict({"text": "%s presses %s (%d/%d) ${frame}" % (partner, questions.name(words[k - 1]), i + 1, n)},
                 **caption, style="teacher", debug=True)]})
        sounds.append({"frame": first, "id": "boton%d" % k})
    for i in range(n + 1):
        said = "your turn · press %d of %d" % (i, n) if i else "your turn"
        drawings.append({"from": turn + i, "to": turn + i,
                         "ops": [dict({"text": said}, **caption, style="optionRight", debug=True)]})
    buttons = ["boton%d" % k for k in range(1, len(words) + 1)]
    return {"behaviour": "sequence.round",
            "params": {"turn": turn, "expected": ["boton%d" % k for k in presses], "buttons": buttons},
            "frames": turn + n, "drawings": drawings, "sounds": sounds, "placements": row}


def words_clip(words):
    """Rests on frame 1; started from a button's label it says that button's word."""
    marks = [1 + WORD_FRAMES * k for k in range(len(words) + 1)]
    return {"behaviour": "kit.rest", "params": {"frames": marks}, "frames": marks[-1],
            "labels": {"boton%d" % k: marks[k - 1] + 1 for k in range(1, len(words) + 1)},
            "drawings": [{"from": marks[k] + 1, "to": marks[k + 1], "ops": [
                {"rect": [0, 0, 140, 30], "style": "phone"},
                {"text": questions.name(w), "box": [4, 6, 132, 18], "style": "phone"},
                {"text": "${frame}", "box": [100, 6, 36, 18], "style": "phone", "debug": True}]}
                for k, w in enumerate(words)],
            "sounds": [{"frame": marks[k] + 1, "id": "boton%d" % (k + 1)} for k in range(len(words))]}


def turn_mark(picture):
    """Dim on frame 1, lit with a star on frame 2: whose turn it is."""
    return {"behaviour": "kit.rest", "params": {"frames": [1, 2]}, "frames": 2,
            "drawings": [{"from": 1, "to": 1, "ops": [{"ellipse": [0, 0, 110, 40], "style": "bg"},
                                                      {"picture": picture, "box": [40, 4, 32, 32], "alpha": 0.45}]},
                         {"from": 2, "to": 2, "ops": [{"ellipse": [0, 0, 110, 40], "style": "prop"},
                                                      {"text": "★", "box": [8, 10, 30, 20], "style": "prop"},
                                                      {"picture": picture, "box": [40, 4, 32, 32]}]}]}


SEQUENCE_KEYS = {"partner", "buttons", "rounds", "words", "turns"}


def sequence_words(r, d):
    g = r.obj(d, "sequence", "")
    r.keys(g, "sequence", SEQUENCE_KEYS)
    return g, [questions.word_of(r, d, w, f) for f, w in r.items(g, "buttons", "sequence")]


def sequence(r, d, own):
    """The sequence game's clips, first among the page's own symbols: its word
    buttons (boton_<word>), its rounds, the clip that says the words and the
    turn marks."""
    g, words = sequence_words(r, d)
    partner = r.str(g, "partner", "sequence")
    made = {}
    for k, w in enumerate(words, 1):
        made["boton_" + w] = word_button(w, "boton_" + w)
    row = [{"symbol": "boton_" + w, "name": "boton%d" % k, "depth": k, "x": BUTTON_STEP * (k - 1), "y": 0}
           for k, w in enumerate(words, 1)]
    for i, (f, entry) in enumerate(r.objects(g, "rounds", "sequence"), 1):
        r.keys(entry, f, {"class", "turn", "presses"})
        presses = r.wholes(entry, "presses", f, low=1)
        if not presses:
            r.fail(join(f, "presses"), "a round presses one button at least")
        for j, k in enumerate(presses):
            if k > len(words):
                r.fail(at(join(f, "presses"), j), "is past the last button %d" % len(words))
        turn = r.int(entry, "turn", f, low=2 + len(presses))
        made[r.str(entry, "class", f)] = sequence_round(i, partner, turn, presses, words, row)
    made[r.str(g, "words", "sequence")] = words_clip(words)
    turns = r.obj(g, "turns", "sequence")
    for name in turns:
        made[name] = turn_mark(questions.word_of(r, d, r.str(turns, name, "sequence.turns"),
                                                 join("sequence.turns", name)))
    for name in made:
        if name in own:
            r.fail(join("symbols", name), "is a clip the page's sequence makes")
    page_own = list(own.items())
    own.clear()
    own.update(made)
    own.update(page_own)


def sequence_sounds(r, d, row, uses, own, sounds):
    """Each button's word, said as the child reads it."""
    _, words = sequence_words(r, d)
    return Expansion(sounds={"boton%d" % k: {"ms": 700, "says": questions.said(w, "{}")}
                             for k, w in enumerate(words, 1)})


# The kind's declaration (kinds.py).
KINDS = ("starQuiz", "cardPick", "sequence")
SHARED = {"content/shared/star_quiz_clips.json": star_quiz_clips,
          "content/shared/star_round_clips.json": star_round_clips,
          "content/shared/card_pick_clips.json": card_pick_clips}
# Shared clips a page may place saying a word, or asking a question, of its
# own: the page gets a copy of the class that says it.
SPEAKERS = {"parlante_mc": parlante, "pregunta2_mc_73": card_prompt}
FIELD = "sequence"
define = sequence
expand = sequence_sounds
