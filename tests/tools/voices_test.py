"""Tests of the voice maker's reading of cue sheets and of its audio check."""

import array
import math
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "voices"))
import voices  # noqa: E402


def cues(*entries):
    return {"tables": {"cues": [{"frame": f, "cues": c} for f, c in entries]}}


CLOSE, OPEN = "MouthClose", "MouthOpen"
CASP, PROFE = "casp.cara.boca", "profe.boca"


class TalkingSpans(unittest.TestCase):
    def test_forms_of_sheet(self):
        table = [
            ("empty sheet", cues(), []),
            ("closed on the stream's first frame, then turns",
             cues((3, [[CLOSE, CASP]]), (20, [[OPEN, CASP]]), (64, [[CLOSE, CASP]])), [(20, 64, "casp")]),
            ("talking as placed until the first close",
             cues((105, [[CLOSE, CASP]]), (130, [[OPEN, CASP]]), (150, [[CLOSE, CASP]])),
             [(3, 105, "casp"), (130, 150, "casp")]),
            ("a start pair on a talking mouth begins a new span; the last lasts to the stream's end",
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
            ("cues past the stream are cut at its end",
             cues((3, [[CLOSE, CASP]]), (190, [[OPEN, CASP]]), (300, [[CLOSE, CASP]]), (310, [[OPEN, CASP]])),
             [(190, 201, "casp")]),
        ]
        for name, pkg, want in table:
            with self.subTest(name):
                self.assertEqual(voices.talking_spans(pkg, 3, 200), want)


def tone(ms, rate=voices.RATE):
    n = int(ms * rate / 1000)
    return array.array("h", (int(8000 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(n)))


class Check(unittest.TestCase):
    """The check on files made here: tones where lines would speak."""

    def setUp(self):
        if voices.shutil.which("oggenc") is None or voices.shutil.which("oggdec") is None:
            self.skipTest("vorbis-tools is not installed")
        self.tmp = tempfile.TemporaryDirectory()
        self.out = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def job(self, ms, spans, fps=24.0):
        job = voices.Job("T/p", "s", ms)
        for a, b in spans:
            job.lines.append({"text": "x", "voice": "teacher", "start_ms": (a - 1) * 1000 / fps,
                              "close_ms": (b - 1) * 1000 / fps, "frames": (a, b)})
        return job

    def write(self, ms, voiced):
        track = array.array("h", bytes(2 * int(ms * voices.RATE / 1000)))
        for at, length in voiced:
            t = tone(length)
            i = int(at * voices.RATE / 1000)
            track[i:i + len(t)] = t
        os.makedirs(os.path.join(self.out, "T", "p"), exist_ok=True)
        wav = os.path.join(self.out, "t.wav")
        voices.write_wav(wav, track)
        subprocess.run(["oggenc", "-Q", "-o", os.path.join(self.out, "T", "p", "s.ogg"), wav], check=True)

    def test_placements(self):
        # Spans at frames 25-49 (1000-2000 ms) and 73-97 (3000-4000 ms).
        spans = [(25, 49), (73, 97)]
        table = [
            ("each line at its span", 5000, [(1000, 800), (3000, 900)], []),
            ("within a frame of its span", 5000, [(1030, 800), (2970, 900)], []),
            ("starting late", 5000, [(1100, 800), (3000, 900)], ["line 1 starts at 1100"]),
            ("running into the close", 5000, [(1000, 1000), (3000, 500)], ["line 1 ends at 2000"]),
            ("speaking between spans", 5000, [(1000, 500), (2300, 200), (3000, 500)], ["outside every talking span"]),
            ("a line missing", 5000, [(1000, 500)], ["line 2 is not heard"]),
            ("shorter than the sound", 4500, [(1000, 500), (3000, 500)], ["lasts 4500 ms, not its 5000 ms"]),
        ]
        for name, length, voiced, want in table:
            with self.subTest(name):
                self.write(length, voiced)
                problems = voices.check_job(self.job(5000, spans), 24.0, self.out)
                self.assertEqual(len(problems), len(want), problems)
                for p, w in zip(problems, want):
                    self.assertIn(w, p)

    def test_missing_file(self):
        self.assertEqual(voices.check_job(self.job(1000, [(2, 10)]), 24.0, self.out),
                         ["T/p sound 's' has no audio file"])


class Plan(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.voices = voices.load_json(os.path.join(os.path.dirname(voices.__file__), "voices.json"))

    def tearDown(self):
        self.tmp.cleanup()

    def plan(self, pkg, require=True):
        import json
        os.makedirs(os.path.join(self.tmp.name, "T"), exist_ok=True)
        with open(os.path.join(self.tmp.name, "T", "p.json"), "w") as f:
            json.dump(pkg, f)
        return voices.plan_movie(self.tmp.name, "T/p", self.voices, require)

    def narration(self, says):
        pkg = cues((3, [[CLOSE, CASP]]), (10, [[OPEN, CASP]]), (20, [[CLOSE, CASP]]),
                   (30, [["BodyPlay", "profe"], [OPEN, PROFE]]), (40, [["BodyStop", "profe"], [CLOSE, PROFE]]))
        pkg["sounds"] = {"n": {"ms": 2000, "says": says}}
        pkg["symbols"] = {"main": {"frames": 60, "sounds": [{"frame": 3, "id": "n", "stream": True, "to": 50}]}}
        return pkg

    def test_each_line_takes_its_talkers_voice_and_span(self):
        [(job, fps)] = self.plan(self.narration(["Hi!", "Hello."]))
        self.assertEqual([(l["voice"], l["frames"]) for l in job.lines], [("narrator", (10, 20)), ("teacher", (30, 40))])
        self.assertAlmostEqual(job.lines[0]["start_ms"], 7 * 1000 / 24)
        # An empty line leaves its span to the mouth alone.
        [(job, fps)] = self.plan(self.narration(["", "Hello."]))
        self.assertEqual([(l["text"], l["frames"]) for l in job.lines], [("Hello.", (30, 40))])

    def test_faults_name_the_sound(self):
        table = [
            ("a line too few", self.narration(["Hi!"]), "T/p sound 'n' has 1 lines for 2 talking spans"),
            ("nothing spoken", self.narration(["", " "]), "T/p sound 'n': `says` must hold texts, at least one of them spoken"),
            ("an empty line without spans", {"sounds": {"q": {"ms": 500, "says": ["Hi", ""]}}},
             "T/p sound 'q': an empty line needs a talking span"),
            ("no text", {"sounds": {"q": 500}}, "T/p sound 'q' says nothing"),
            ("an unknown voice", {"sounds": {"q": {"ms": 500, "says": "Hi", "voice": "robot"}}},
             "T/p sound 'q': unknown voice 'robot'"),
        ]
        for name, pkg, want in table:
            with self.subTest(name):
                with self.assertRaises(voices.VoiceError) as e:
                    self.plan(pkg)
                self.assertIn(want, str(e.exception))

    def test_sounds_without_text_are_left_when_making_the_whole_unit(self):
        self.assertEqual(self.plan({"sounds": {"q": 500}}, require=False), [])


class Make(unittest.TestCase):
    def test_a_line_longer_than_its_span_fails_naming_the_sound(self):
        if voices.shutil.which("text2wave") is None:
            self.skipTest("festival is not installed")
        with tempfile.TemporaryDirectory() as out:
            p = subprocess.run([sys.executable, voices.__file__, "make", "--content",
                                os.path.join(os.path.dirname(__file__), "voices", "content"), "--out", out,
                                "--cache", os.path.join(out, "cache"), "T/unfit"],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(p.returncode, 1, p.stdout)
            self.assertIn("T/unfit sound 'narracion' does not fit: line 1", p.stdout)
            self.assertFalse(os.path.exists(os.path.join(out, "T", "unfit", "narracion.ogg")))


if __name__ == "__main__":
    unittest.main()
