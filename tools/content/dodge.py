"""The dodge-and-collect page's repeated clips written short: the strips of
things that scroll past, the lives, the sound clips, the title's letters and
the scenery pictures."""
from descriptor import at, join

LIVES_PLATE = {"rect": [0, 0, 170, 36], "fill": "#ffffff", "line": "#c62828", "lineWidth": 2}
# A piece stands at depth 10 and up over its hit area, which stands at depth 1 and up.
PIECE_DEPTH = 10


def strip(r, f, symbol):
    """{"strip": {"area", "areaName", "piece", "pieceName", "at"}}: a strip of
    pieces, each at [x, y] (or [x, y, its own piece]) over a hit area of its
    own; area k is areaName+k, its piece pieceName+k."""
    r.keys(symbol, f, {"strip"})
    spec = r.obj(symbol, "strip", f)
    f = join(f, "strip")
    r.keys(spec, f, {"area", "areaName", "piece", "pieceName", "at"})
    area, area_name = r.str(spec, "area", f), r.str(spec, "areaName", f)
    piece, piece_name = r.str(spec, "piece", f), r.str(spec, "pieceName", f)
    placements = []
    for k, (g, where) in enumerate(r.items(spec, "at", f), 1):
        if not (isinstance(where, list) and len(where) in (2, 3)):
            r.fail(g, "must be [x, y] or [x, y, piece]")
        x, y = r.whole(where[0], at(g, 0)), r.whole(where[1], at(g, 1))
        own = r.text(where[2], at(g, 2)) if len(where) == 3 else piece
        placements.append({"symbol": area, "name": "%s%d" % (area_name, k), "depth": k, "x": x, "y": y})
        placements.append({"symbol": own, "name": "%s%d" % (piece_name, k), "depth": PIECE_DEPTH + k - 1,
                           "x": x, "y": y})
    return {"frames": 1, "placements": placements}


def lives(r, f, symbol):
    """{"lives": N}: the plate shows N stars on frame 1 and one fewer each frame on."""
    n = r.int(symbol, "lives", f, low=1)
    r.keys(symbol, f, {"lives"})
    return {"behaviour": "dodge.lives", "frames": n + 1,
            "drawings": [{"from": k + 1, "to": k + 1,
                          "ops": [LIVES_PLATE] + [{"picture": "star", "box": [4 + 33 * i, 4, 28, 28]}
                                                  for i in range(n - k)]} for k in range(n + 1)]}


def sound_clip(r, f, symbol):
    """{"soundClip": id}: a clip resting on frame 1 that, started, sounds once."""
    sound = r.str(symbol, "soundClip", f)
    r.keys(symbol, f, {"soundClip"})
    return {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 12, "sounds": [{"frame": 2, "id": sound}]}


def letter(r, f, symbol):
    """{"letter": "D"}: one letter of the start panel's title."""
    text = r.str(symbol, "letter", f)
    r.keys(symbol, f, {"letter"})
    return {"frames": 1, "draw": [{"text": text, "box": [0, 0, 50, 60], "color": "#ffeb3b", "size": 48}]}


def scenery(r, f, symbol):
    """{"scenery": [picture, width, height]}: a still picture of the landscape."""
    r.keys(symbol, f, {"scenery"})
    v = r.list(symbol, "scenery", f)
    f2 = join(f, "scenery")
    if len(v) != 3:
        r.fail(f2, "must be [picture, width, height]")
    picture = r.text(v[0], at(f2, 0))
    w, h = r.whole(v[1], at(f2, 1), low=1), r.whole(v[2], at(f2, 2), low=1)
    return {"frames": 1, "draw": [{"picture": picture, "box": [0, 0, w, h]}]}


# The kind's declaration (kinds.py).
KINDS = ("dodgeCollect",)
SHARED = {}
FORMS = {"strip": strip, "lives": lives, "soundClip": sound_clip, "letter": letter, "scenery": scenery}
