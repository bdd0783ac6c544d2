"""What a kind's descriptor field adds to a page (kinds.py)."""


class Expansion:
    """What a kind's field adds to a page: placements on the main timeline, the
    activity it hosts (its name and table), cue rows merged into the page's
    sheet, and sounds beside the narration."""

    def __init__(self, scene=(), activity=None, cues=(), sounds=None):
        self.scene = list(scene)
        self.activity = activity
        self.cues = list(cues)
        self.sounds = sounds or {}
