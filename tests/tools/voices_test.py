"""Tests of the voice maker's plan of a package's sounds and of its audio check."""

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

    def narration(self, *lines):
        """A page whose narration lines are streams on its main timeline, as the generator writes them."""
        pkg = {"sounds": {}, "symbols": {"main": {"frames": 60, "sounds": []}}}
        for n, (frame, to, says, voice) in enumerate(lines, 1):
            pkg["sounds"]["narracion_%d" % n] = dict({"ms": 1000, "says": says}, **({"voice": voice} if voice else {}))
            pkg["symbols"]["main"]["sounds"].append({"frame": frame, "id": "narracion_%d" % n, "stream": True, "to": to})
        return pkg

    def test_each_line_is_heard_from_its_first_frame_to_before_its_room_ends(self):
        jobs = self.plan(self.narration((10, 19, "Hi!", None), (30, 39, "Hello.", "teacher")))
        self.assertEqual([(j.lines[0]["voice"], j.lines[0]["frames"]) for j, _ in jobs],
                         [("narrator", (10, 20)), ("teacher", (30, 40))])
        for job, fps in jobs:
            self.assertEqual(job.lines[0]["start_ms"], 0)
            self.assertAlmostEqual(job.lines[0]["close_ms"], 10 * 1000 / 24)

    def test_faults_name_the_sound(self):
        table = [
            ("two texts on one line", self.narration((10, 19, ["Hi!", "Hello."], None)),
             "T/p sound 'narracion_1': a line on the main timeline says one text"),
            ("nothing spoken", self.narration((10, 19, ["", " "], None)),
             "T/p sound 'narracion_1': `says` must hold texts, at least one of them spoken"),
            ("an empty text beside a spoken one", {"sounds": {"q": {"ms": 500, "says": ["Hi", ""]}}},
             "T/p sound 'q': every line must say something"),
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
            self.assertIn("T/unfit sound 'narracion_1' does not fit: line 1", p.stdout)
            self.assertFalse(os.path.exists(os.path.join(out, "T", "unfit", "narracion_1.ogg")))

    def test_a_second_make_leaves_only_the_sounds(self):
        if voices.shutil.which("text2wave") is None:
            self.skipTest("festival is not installed")
        content = os.path.join(os.path.dirname(__file__), "voices", "content")
        with tempfile.TemporaryDirectory() as out:
            audio = os.path.join(out, "audio")
            for _ in range(2):
                p = subprocess.run([sys.executable, voices.__file__, "make", "--content", content, "--out", audio,
                                    "--cache", os.path.join(out, "cache"), "T/talk"],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                self.assertEqual(p.returncode, 0, p.stdout)
            made = sorted(os.listdir(os.path.join(audio, "T", "talk")))
            self.assertEqual(made, ["narracion_%d.ogg" % n for n in range(1, 6)] + ["tick.ogg"])


if __name__ == "__main__":
    unittest.main()
