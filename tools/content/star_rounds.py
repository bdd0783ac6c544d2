"""The shared clips of the star-round games: the star meter and the star quiz's
answer pictures, question replay clips and resting head."""
import figures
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
RIGHT_REST, WRONG_REST = 35, 65

STYLES = {
    **{k: PAGE_STYLES[k] for k in ("optionRight", "optionWrong", "face", "mouthShut", "mouthOpen")},
    "meter": {"fill": "#fff3c4", "line": "#b8860b", "lineWidth": 3, "color": "#8b6508", "size": 22, "bold": True},
    "replay": {"fill": "#e8eefc", "line": "#3f51b5", "lineWidth": 2, "color": "#1a237e", "size": 14},
}


def star_meter(stars):
    """Frame k+1 shows k stars; the meter rests on each frame it is sent to."""
    return {"behaviour": "kit.starMeter", "frames": stars + 1,
            "drawings": [{"from": k + 1, "to": k + 1, "ops": [
                {"rect": [0, 0, 260, 50], "style": "meter"},
                {"text": ("★" * k) or "sin estrellas", "box": [0, 10, 260, 30], "style": "meter"}]}
                for k in range(stars + 1)]}


def resting_head():
    """A talking head whose mouth rests closed until it is opened."""
    return {"draw": [{"ellipse": [0, 0, 120, 130], "style": "face"},
                     {"text": "cabeza", "box": [0, 135, 120, 20], "style": "face"}],
            "placements": [{"symbol": "resting_mouth", "name": "boca", "x": 48, "y": 90}]}


def picture(caption, style, frames, params):
    """An answer picture: its caption and the frame it stands on."""
    return {"behaviour": "starQuiz.picture", "params": params, "frames": frames, "labels": {"in": 2},
            "draw": [{"rect": [0, 0, 180, 130], "style": style},
                     {"text": caption, "box": [0, 40, 180, 30], "style": style},
                     {"text": "${frame}", "box": [0, 80, 180, 30], "style": style}]}


def star_quiz_clips():
    s = {"star_meter_10": star_meter(10), "cabeza_resting": resting_head(), "resting_mouth": figures.mouth(True)}
    last = len(QUIZ_ROUNDS)
    for k, (right, wrong, replay, end) in enumerate(QUIZ_ROUNDS, start=1):
        flag = {"flag": "correcta%d" % k, "flagAt": 29 if k == 1 else 28, "rest": RIGHT_REST}
        if k == last:
            flag.update({"flagAt": RIGHT_REST, "then": "mover%da" % k})
        s[right] = picture("bien · pregunta %d" % k, "optionRight", RIGHT_REST, flag)
        s[wrong] = picture("mal · pregunta %d" % k, "optionWrong", WRONG_REST, {"rest": WRONG_REST, "replay": "audioP%d" % k})
        s[replay] = {"behaviour": "starQuiz.replay", "params": {"end": end, "mouth": "cabeza.boca"}, "frames": end,
                     "drawings": [{"from": 2, "to": end, "ops": [
                         {"rect": [0, 0, 160, 40], "style": "replay"},
                         {"text": "pregunta %d otra vez ${frame}" % k, "box": [0, 10, 160, 20], "style": "replay"}]}],
                     "placements": [{"symbol": "cabeza_resting", "name": "cabeza", "x": 20, "y": 50}]}
    return {"_note": "The star quiz's clips (L3P4): per round a right picture that raises its round's flag, a wrong one "
                     "that starts its question's replay clip, the replay clips with a head of their own, and the "
                     "ten-star meter.",
            "styles": STYLES, "symbols": s}
