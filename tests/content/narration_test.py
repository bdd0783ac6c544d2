"""The generator's narration: talking spans read from a cue sheet, and each
line of `says` placed as its own stream on the frame where it belongs."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "content"))
import narration  # noqa: E402
from descriptor import DescriptorError, Reader  # noqa: E402


def cues(*entries):
    return [{"frame": f, "cues": c} for f, c in entries]


CLOSE, OPEN = "MouthClose", "MouthOpen"
CASP, PROFE = "casp.cara.boca", "profe.boca"


class TalkingSpans(unittest.TestCase):
    def test_forms_of_sheet(self):
        table = [
            ("empty sheet", cues(), []),
            ("closed on the narration's first frame, then turns",
             cues((3, [[CLOSE, CASP]]), (20, [[OPEN, CASP]]), (64, [[CLOSE, CASP]])), [(20, 64, "casp")]),
            ("talking as placed until the first close",
             cues((105, [[CLOSE, CASP]]), (130, [[OPEN, CASP]]), (150, [[CLOSE, CASP]])),
             [(3, 105, "casp"), (130, 150, "casp")]),
            ("a start pair on a talking mouth begins a new span; the last lasts to the narration's end",
             cues((40, [["BodyStop", "profe"], [CLOSE, PROFE]]), (60, [["BodyPlay", "profe"], [OPEN, PROFE]]),
                  (110, [["BodyPlay", "profe"], [OPEN, PROFE]])),
             [(3, 40, "profe"), (60, 110, "profe"), (110, 201, "profe")]),
            ("closes on a closed mouth and arm cues add nothing",
             cues((3, [[CLOSE, CASP]]), (10, [["ArmPose", "casp.brazo1", "celu"]]),
                  (17, [[OPEN, CASP], ["ArmPlay", "casp.brazo1", 2]]), (40, [[CLOSE, CASP]]), (41, [[CLOSE, CASP]])),
             [(17, 40, "casp")]),
            ("two mouths talking as placed at once speak no words there",
             cues((40, [[CLOSE, PROFE]]), (60, [[OPEN, PROFE]]), (80, [[CLOSE, PROFE]]), (120, [[CLOSE, CASP]]),
                  (150, [[OPEN, CASP]]), (170, [[CLOSE, CASP]])),
             [(60, 80, "profe"), (150, 170, "casp")]),
            ("cues past the narration are cut at its end",
             cues((3, [[CLOSE, CASP]]), (190, [[OPEN, CASP]]), (300, [[CLOSE, CASP]]), (310, [[OPEN, CASP]])),
             [(190, 201, "casp")]),
        ]
        for name, sheet, want in table:
            with self.subTest(name):
                self.assertEqual(narration.talking_spans(sheet, 3, 200), want)


SHEET = cues((3, [[CLOSE, CASP]]), (20, [[OPEN, CASP]]), (50, [[CLOSE, CASP]]),
             (80, [["BodyPlay", "profe"], [OPEN, PROFE]]), (120, [["BodyStop", "profe"], [CLOSE, PROFE]]))


class Lines(unittest.TestCase):
    def sounds(self, says, sheet=SHEET):
        return narration.sounds(Reader("L9P9.json"), {"says": says}, sheet, 3, 200)

    def test_each_line_is_a_stream_from_its_frame_to_the_next_line(self):
        lib, placed = self.sounds(["Hello!", {"frame": 60, "line": "Touch the dog."}, "Good morning.",
                                   {"frame": 150, "line": "Well done!"}])
        self.assertEqual([(p["id"], p["frame"], p["to"]) for p in placed],
                         [("narracion_1", 20, 49), ("narracion_2", 60, 79), ("narracion_3", 80, 119),
                          ("narracion_4", 150, 200)])
        self.assertTrue(all(p["stream"] for p in placed))
        self.assertEqual(lib["narracion_1"], {"ms": 1250, "says": "Hello!", "voice": "narrator"})
        self.assertEqual(lib["narracion_3"]["voice"], "teacher")
        self.assertEqual(lib["narracion_4"]["voice"], "narrator")
        # The room of a line is its sound's length: the frames of its stream.
        self.assertEqual(lib["narracion_4"]["ms"], round(51 * 1000 / 24))

    def test_a_line_placed_inside_a_span_cuts_the_span_short(self):
        _, placed = self.sounds(["Hello!", {"frame": 40, "line": "Look!"}, ""])
        self.assertEqual([(p["id"], p["frame"], p["to"]) for p in placed],
                         [("narracion_1", 20, 39), ("narracion_2", 40, 200)])

    def test_an_empty_line_leaves_its_span_silent(self):
        lib, placed = self.sounds(["", "Good morning."])
        self.assertEqual(list(lib), ["narracion_2"])
        self.assertEqual(placed[0]["frame"], 80)

    def test_a_question_is_asked_from_its_word(self):
        d = {"ask": "Touch the {} one.", "words": {"q1": "red", "q2": "dog"},
             "says": [{"ask": "=q1"}, "", {"frame": 60, "ask": "=q2", "as": "Where is the {}?"}, {"frame": 90, "ask": "cat"}]}
        lib, placed = narration.sounds(Reader("L9P9.json"), d, SHEET, 3, 200)
        self.assertEqual([(p["frame"], lib[p["id"]]["says"]) for p in placed],
                         [(20, "Touch the red one."), (60, "Where is the dog?"), (90, "Touch the cat one.")])

    def test_faults_name_the_line(self):
        table = [
            ("a text on a page without spans", (["Hi!"], []), "L9P9.json: says[0]: needs its frame"),
            ("fewer texts than spans", (["Hi!"], SHEET), "L9P9.json: says: has 1 lines for the 2 talking spans"),
            ("a frame before the narration", ([{"frame": 2, "line": "Hi!"}], []), "says[0].frame: must be at least 3"),
            ("a frame past the narration", ([{"frame": 201, "line": "Hi!"}], []), "says[0].frame: is past"),
            ("two lines on one frame", ([{"frame": 9, "line": "Hi!"}, {"frame": 9, "line": "Ho!"}], []),
             "says[1]: starts on frame 9 as line 1 does"),
            ("an unknown voice", ([{"frame": 9, "line": "Hi!", "voice": "robot"}], []), "says[0].voice: must be one of"),
            ("no text", ([{"frame": 9}], []), "says[0].line: is missing"),
            ("nothing spoken", (["", ""], SHEET), "L9P9.json: says: must hold a line that is spoken"),
            ("neither text nor line", ([7], []), "says[0]: must be a line of English"),
            ("a question of no word", ([{"frame": 9, "ask": "unicorn"}], []), "says[0].ask: is no word of the vocabulary"),
            ("a question of no entry of words", ([{"frame": 9, "ask": "=q9"}], []), "says[0].ask: names no entry"),
            ("a phrasing without its word", ([{"frame": 9, "ask": "dog", "as": "Touch it."}], []),
             "says[0].as: must hold one {}"),
            ("both a line and a question", ([{"frame": 9, "ask": "dog", "line": "Hi!"}], []), "not both"),
        ]
        for name, (says, sheet), want in table:
            with self.subTest(name):
                with self.assertRaises(DescriptorError) as e:
                    self.sounds(says, sheet)
                self.assertIn(want, str(e.exception))


if __name__ == "__main__":
    unittest.main()
