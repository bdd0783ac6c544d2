"""Clips that pages of several kinds, or narrated pages of none, define alike:
a page names them in "clips" (or writes "clip" for a symbol of that name)
instead of writing them."""
import figures


def board():
    """The teacher's board greeting the class, on the narrated greeting pages."""
    return {"draw": [{"rect": [0, 0, 300, 180], "style": "teacher"},
                     {"text": "Good morning!", "box": [0, 70, 300, 30], "style": "teacher"}]}


# The module's declaration (kinds.py): the clips of no one kind.
KINDS = ()
SHARED = {}
CLIPS = {"cabeza_resting": figures.resting_head, "pizarra_mc": board}
