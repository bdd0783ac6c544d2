"""The continue clip the click-to-continue pages place (m4): a round button
whose own timeline loops freely, pulsing so the child sees it is waiting."""
from figures import text


def continue_clip():
    def look(r, dx):
        return [{"ellipse": [r, r, 2 * (40 - r), 2 * (40 - r)], "style": "continue"},
                {"path": "M%d 26 L%d 40 L%d 54 Z" % (34 + dx, 50 + dx, 34 + dx), "style": "continueArrow"},
                text("sigue", [0, 82, 80, 18], "continue", debug=True)]
    return {
        "_note": "The continue clip m4 (class m4_mc_116) of the click-to-continue pages: it loops freely and "
                 "each pass through its frame 1 binds its click, which plays the page on.",
        "styles": {
            "continue": {"fill": "#c6efce", "line": "#2e7d32", "lineWidth": 3, "color": "#2e7d32", "size": 14,
                         "bold": True},
            "continueArrow": {"fill": "#2e7d32", "line": "#1b5e20"},
        },
        "symbols": {
            "m4_mc_116": {
                "behaviour": "clickContinue.continueClip",
                "frames": 12,
                "drawings": [
                    {"from": 1, "to": 6, "ops": look(0, 0)},
                    {"from": 7, "to": 12, "ops": look(4, 4)},
                ],
            },
        },
    }


# The kind's declaration (kinds.py).
# The continue clip is placed by narrated pages of no one kind.
KINDS = ()
SHARED = {"content/shared/continue_clip.json": continue_clip}
