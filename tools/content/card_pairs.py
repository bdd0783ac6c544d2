"""The card memory game's clips: the cards, each a class of its own that reads
its key field, drawn from the descriptor's "cards" (every back alike, each
face its word's picture over the word, a matched card ringed), and the shared
flip, delay, overlay and coin meter clips."""
import vocabulary
from descriptor import at, join

W, H = 120, 90

STYLES = {
    "cardBack": {"fill": "#3f6fb5", "line": "#1f3d7a", "lineWidth": 3},
    "cardBackPattern": {"fill": "none", "line": "#9dc3e6", "lineWidth": 2},
    "cardFace": {"fill": "#ffffff", "line": "#7f6000", "lineWidth": 3, "color": "#404040", "size": 12, "bold": True},
    "cardMatched": {"fill": "#e2f0d9", "line": "#2e7d32", "lineWidth": 5, "color": "#1b5e20", "size": 12, "bold": True},
    "coinTray": {"fill": "#fff2cc", "line": "#7f6000", "lineWidth": 2, "color": "#7f6000", "size": 11},
    "coin": {"fill": "#ffc000", "line": "#b8860b", "lineWidth": 2},
    "coinEmpty": {"fill": "none", "line": "#d9c38c", "lineWidth": 2},
    "flipCaption": {"color": "#404040", "size": 10},
}

COINS = 6


def back():
    """What every card shows face down: one pattern, no word and no mark of its own."""
    return [{"rect": [0, 0, W, H], "style": "cardBack"},
            {"rect": [8, 8, W - 16, H - 16], "style": "cardBackPattern"},
            {"path": "M60 16 L92 45 L60 74 L28 45 Z", "style": "cardBackPattern"}]


def face(word, style):
    """A card face up: its word's picture over the word as the child reads it."""
    said = vocabulary.words()[word]["en"].rstrip(".")
    return [{"rect": [0, 0, W, H], "style": style},
            {"picture": word, "box": [36, 6, 48, 48]},
            {"text": said, "box": [2, 60, W - 4, 22], "style": style}]


def cards(r, d, own):
    """The page's card classes, each {"class", "keyField", "word"}: a card of
    the game reading that key field, its face showing the word's picture."""
    for i, entry in enumerate(r.list(d, "cards", "", required=False) or []):
        f = at("cards", i)
        if not isinstance(entry, dict):
            r.fail(f, "must be an object")
        r.keys(entry, f, {"class", "keyField", "word"})
        name = r.str(entry, "class", f)
        key_field = r.str(entry, "keyField", f)
        word = r.str(entry, "word", f)
        if word not in vocabulary.words():
            r.fail(join(f, "word"), "is no word of the vocabulary")
        if name in own:
            r.fail(join(f, "class"), "a symbol '%s' is defined twice" % name)
        caption = {"text": name, "box": [2, 2, W - 4, 12], "style": "flipCaption", "debug": True}
        own[name] = {"behaviour": "cardPairs.card", "params": {"keyField": key_field}, "frames": 3,
                     "drawings": [{"from": 1, "to": 1, "ops": back() + [caption]},
                                  {"from": 2, "to": 2, "ops": face(word, "cardFace") + [caption]},
                                  {"from": 3, "to": 3, "ops": face(word, "cardMatched") + [caption]}],
                     "placements": [{"symbol": "movie_carta_mc_70", "name": "movie_carta_mc", "x": 0, "y": 70}]}


def meter(coins):
    ops = [{"rect": [0, 0, 20 + 36 * COINS, 40], "style": "coinTray"}]
    for k in range(COINS):
        ops.append({"ellipse": [12 + 36 * k, 6, 28, 28], "style": "coin" if k < coins else "coinEmpty"})
    return ops + [{"text": "monedas %d" % coins, "box": [0, 42, 20 + 36 * COINS, 14], "style": "coinTray", "debug": True}]


def card_pairs_clips():
    return {
        "_note": "The card memory game's shared clips: the flip clip every card carries (its in and out runs), the "
                 "delay clip of a failed try, the overlay over the cards and the coin meter (frame k+1 shows k coins); "
                 "the styles of the cards the page draws.",
        "styles": STYLES,
        "symbols": {
            # The flip and the delay time the game; they show nothing of their own.
            "movie_carta_mc_70": {"behaviour": "cardPairs.flip", "frames": 15, "labels": {"in": 2, "out": 11},
                                  "drawings": [{"from": 2, "to": 15, "ops": [
                                      {"text": "gira ${frame}", "box": [4, -8, 112, 18], "style": "flipCaption",
                                       "debug": True}]}]},
            "movieCartas_mc_171": {"behaviour": "cardPairs.delay", "frames": 50, "labels": {"in": 2},
                                   "drawings": [{"from": 2, "to": 50, "ops": [
                                       {"text": "espera ${frame}", "box": [4, -6, 92, 18], "style": "flipCaption",
                                        "debug": True}]}]},
            # On, it lies over the cards as a faint veil that takes every click.
            "bloquea_botones_mc_174": {"behaviour": "cardPairs.overlay", "frames": 2,
                                       "drawings": [{"from": 2, "to": 2, "ops": [
                                           {"rect": [0, 0, 580, 350], "fill": "#ffffff", "alpha": 0.15}]}]},
            "premios": {"behaviour": "kit.rest", "frames": COINS + 1,
                        "drawings": [{"from": k + 1, "to": k + 1, "ops": meter(k)} for k in range(COINS + 1)]},
        },
    }


# The kind's declaration (kinds.py).
KINDS = ("cardPairs",)
SHARED = {"content/shared/card_pairs_clips.json": card_pairs_clips}
FIELD = "cards"
define = cards
