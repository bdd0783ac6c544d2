"""The click-all pages' objects written short: each is its word's picture on a
plate that lifts while it plays and shows a tick on its last frame."""
import vocabulary
from descriptor import join


def plate(word, last):
    """The object's looks: a plate at rest on frame 1, a disc lifted while it
    plays (from "in", frame 2), a tick on its last frame; the captions are the
    developer's."""
    caption = word.replace("_", " ")
    picture = {"picture": word, "box": [21, 6, 68, 68]}

    def ops(shape, text):
        return [{shape: [0, 0, 110, 80], "style": "prop"}, picture,
                {"text": text, "box": [0, 30, 110, 20], "style": "prop", "debug": True}]
    return [{"from": 1, "to": 1, "ops": ops("rect", caption)},
            {"from": 2, "to": last - 1, "ops": ops("ellipse", caption + " ${frame}")},
            {"from": last, "to": last, "ops": ops("rect", caption + " ✓")}]


def click_object(r, f, symbol):
    """{"clickObject": {word, last, flag, mouth}}: an object that raises its
    flag and says its word through the mouth when clicked; without a flag, a
    decoy that only plays."""
    r.keys(symbol, f, {"clickObject"})
    spec = r.obj(symbol, "clickObject", f)
    f = join(f, "clickObject")
    r.keys(spec, f, {"word", "last", "flag", "mouth"})
    word = r.str(spec, "word", f)
    if word not in vocabulary.words():
        r.fail(join(f, "word"), "is no word of the vocabulary")
    last = r.int(spec, "last", f, low=3)
    flag = r.int(spec, "flag", f, required=False, low=1)
    if flag is None:
        if "mouth" in spec:
            r.fail(join(f, "mouth"), "a decoy (an object without a flag) says nothing")
        params, behaviour = {"last": last}, "clickAll.decoy"
    else:
        params, behaviour = {"flag": flag, "mouth": r.str(spec, "mouth", f), "last": last}, "clickAll.object"
    out = {"behaviour": behaviour, "params": params, "frames": last, "labels": {"in": 2},
           "drawings": plate(word, last)}
    if flag is not None:
        out["saysWord"] = word
    return out


# The kind's declaration (kinds.py).
KINDS = ("clickAll",)
SHARED = {}
FORMS = {"clickObject": click_object}
