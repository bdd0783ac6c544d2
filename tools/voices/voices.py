#!/usr/bin/env python3
"""Makes the course's spoken audio from what its packages' sounds say, and checks it.

  voices.py make  --content DIR --out DIR [--cache DIR] [--jobs N] [MOVIE ...]
  voices.py check --content DIR --out DIR MOVIE ...
  voices.py plan  --content DIR [MOVIE ...]

`make` speaks every sound that carries `says` with the speech synthesiser,
one voice per character, fits it to the sound's `ms` and writes it as Ogg
Vorbis to OUT/<movie>/<sound id>.ogg, where the course looks for it. A
narration line is its own stream on the page's main timeline, from the frame
the line belongs to up to the frame before the next line (the generator
places it): its voice starts with the file and ends a frame before the
stream's last frame is over, sped up when needed. Work is cached by a hash of
text, voice and timing, so only what changed is spoken again. A line that
cannot be fitted fails the run naming its sound.

`check` reads the files back and fails unless every sound of the movies has
its text and its file, the file lasts the sound's `ms`, and each narration
line's voice starts within one frame of its stream's first frame and ends
before the stream's room is over.

`plan` speaks nothing: it fails unless every sound of the movies says what it
speaks, a narration line one text.

With no MOVIE, `make` and `plan` take every package of the content folder.
"""

import argparse
import array
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unicodedata
import wave
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 44100
DEFAULT_FPS = 24.0
# Faster than this a child no longer follows the words.
MAX_TEMPO = 1.6
# Between the lines of a sound that says several (never a narration line).
GAP_MS = 400
# A sample louder than this is voice (16-bit); quieter is the silence around it.
VOICE_LEVEL = 300
# A line begins where its voice is clearly louder than the silence: a breathy
# onset that hovers about VOICE_LEVEL comes out of the encoder partly below it,
# so the line would be heard a frame or more after its mouth opens.
ONSET_LEVEL = 2 * VOICE_LEVEL
# Long enough to spare the cut onset a click, too short to be heard as a fade.
FADE_IN_MS = 3
# Bumped whenever the way a file is made changes, so the cache makes it anew.
MAKER_VERSION = "2"
SYNTH = "festival-cmu_us_slt_arctic_hts"
TOOLS = {"text2wave": "festival festvox-us-slt-hts", "sox": "sox", "oggenc": "vorbis-tools",
         "oggdec": "vorbis-tools"}


class VoiceError(Exception):
    pass


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise VoiceError(f"{path}: cannot read: {e}") from e


def need_tools(names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        pkgs = sorted({TOOLS[n] for n in missing})
        raise VoiceError("missing " + ", ".join(missing) + " (Debian: " + " ".join(pkgs) +
                         "; tools/install-deps.sh installs them)")


def run(cmd):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if p.returncode != 0:
        raise VoiceError(" ".join(cmd[:1]) + " failed: " + p.stderr.strip()[-400:])


# ---------------------------------------------------------------- reading packages

def all_movies(content):
    movies = []
    for root, dirs, files in os.walk(content):
        dirs[:] = sorted(d for d in dirs if d != "shared")
        for f in sorted(files):
            if f.endswith(".json"):
                rel = os.path.relpath(os.path.join(root, f), content)
                movies.append(rel[:-len(".json")].replace(os.sep, "/"))
    return movies


def movie_sounds(content, movie, pkg):
    """The sounds a movie sees: its own and those of the shared files it uses."""
    sounds = {}
    for name in pkg.get("uses", []):
        shared = load_json(os.path.join(content, "shared", name + ".json"))
        for sid, s in shared.get("sounds", {}).items():
            sounds[sid] = s
    for sid, s in pkg.get("sounds", {}).items():
        sounds[sid] = s
    return {sid: (s if isinstance(s, dict) else {"ms": s}) for sid, s in sounds.items()}


def says_lines(sound):
    says = sound.get("says")
    if says is None:
        return None
    return [says] if isinstance(says, str) else list(says)


def stream_on_main(pkg, sound_id):
    """(first, last) frames of the main timeline's stream that carries the sound, or None."""
    main = pkg.get("symbols", {}).get(pkg.get("main", "main"), {})
    for s in main.get("sounds", []):
        if s.get("id") == sound_id and s.get("stream"):
            return s.get("frame", 1), s.get("to", main.get("frames", 1))
    return None


class Job:
    """One sound to make: its lines, each with a voice and where it must sit."""

    def __init__(self, movie, sid, ms):
        self.movie, self.sid, self.ms = movie, sid, float(ms)
        self.lines = []  # dicts: text, voice, start_ms, close_ms (None: sequential)
        self.spans = None  # frames of the talking spans, for messages

    @property
    def name(self):
        return f"{self.movie} sound '{self.sid}'"


def plan_movie(content, movie, voices, require_says):
    pkg = load_json(os.path.join(content, movie + ".json"))
    fps = float(pkg.get("frameRate", DEFAULT_FPS)) or DEFAULT_FPS
    jobs = []
    for sid, sound in sorted(movie_sounds(content, movie, pkg).items()):
        job = Job(movie, sid, sound.get("ms", 0))
        lines = says_lines(sound)
        if lines is None:
            if require_says:
                raise VoiceError(f"{job.name} says nothing (no `says`)")
            continue
        if not isinstance(lines, list) or any(not isinstance(t, str) for t in lines) or \
                not any(t.strip() for t in lines):
            raise VoiceError(f"{job.name}: `says` must hold texts, at least one of them spoken")
        stream = stream_on_main(pkg, sid)
        voice = sound.get("voice", voices["default"])
        if stream:
            # A narration line: its own stream on the main timeline, heard from
            # its first frame and done a frame before the next line begins.
            if len(lines) != 1 or not lines[0].strip():
                raise VoiceError(f"{job.name}: a line on the main timeline says one text")
            a, to = stream
            job.spans = [(a, to + 1)]
            job.lines.append({"text": lines[0], "voice": voice, "start_ms": 0.0,
                              "close_ms": (to + 1 - a) * 1000.0 / fps, "frames": (a, to + 1)})
        else:
            if not all(t.strip() for t in lines):
                raise VoiceError(f"{job.name}: every line must say something")
            for text in lines:
                job.lines.append({"text": text, "voice": voice, "start_ms": None, "close_ms": None})
        for line in job.lines:
            if line["voice"] not in voices["voices"]:
                raise VoiceError(f"{job.name}: unknown voice '{line['voice']}'")
        jobs.append((job, fps))
    return jobs


# ---------------------------------------------------------------- audio

def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise VoiceError(f"{path}: not 16-bit mono")
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            data.byteswap()
        return data, w.getframerate()


def write_wav(path, samples):
    out = array.array("h", samples)
    if sys.byteorder == "big":
        out.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(out.tobytes())


def voiced_bounds(samples):
    """The first sample of a clear onset and one past the last sample louder
    than the silence, or None."""
    n = len(samples)
    start = next((i for i in range(n) if abs(samples[i]) > ONSET_LEVEL), None)
    if start is None:
        return None
    end = next(i for i in range(n - 1, -1, -1) if abs(samples[i]) > VOICE_LEVEL) + 1
    return start, max(end, start + 1)


def fade_in(samples):
    n = min(len(samples), int(RATE * FADE_IN_MS / 1000))
    for i in range(n):
        samples[i] = int(samples[i] * i / n)
    return samples


def partial(path):
    """A file to write before renaming it to path: two sounds alike may be made at once."""
    return f"{path}.{os.getpid()}-{threading.get_ident()}.part"


def key(*parts):
    return hashlib.sha256(json.dumps(parts, sort_keys=True).encode()).hexdigest()[:32]


class Maker:
    def __init__(self, voices, cache, jobs):
        self.voices, self.cache, self.jobs = voices, cache, jobs
        os.makedirs(os.path.join(cache, "lines"), exist_ok=True)
        os.makedirs(os.path.join(cache, "sounds"), exist_ok=True)

    def line(self, text, voice, tempo=1.0):
        """The line spoken in its voice at the tempo, silence trimmed: a cached 44.1 kHz wav."""
        params = self.voices["voices"][voice]
        k = key(MAKER_VERSION, SYNTH, params, text, round(tempo, 4))
        path = os.path.join(self.cache, "lines", k + ".wav")
        if os.path.exists(path):
            return path
        spoken = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()
        with tempfile.TemporaryDirectory() as tmp:
            txt, raw, shaped = (os.path.join(tmp, n) for n in ("t.txt", "raw.wav", "shaped.wav"))
            with open(txt, "w", encoding="ascii") as f:
                f.write(spoken + "\n")
            run(["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", txt, "-o", raw])
            effects = []
            if params.get("pitch"):
                effects += ["pitch", str(params["pitch"])]
            if abs(tempo - 1.0) > 1e-4:
                effects += ["tempo", "-s", f"{tempo:.4f}"]
            run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", shaped] + effects)
            samples, _ = read_wav(shaped)
            bounds = voiced_bounds(samples)
            if bounds is None:
                raise VoiceError(f"the synthesiser said nothing for \"{text}\"")
            tmp_out = partial(path)
            write_wav(tmp_out, fade_in(samples[bounds[0]:bounds[1]]))
            os.replace(tmp_out, path)
        return path

    def fitted(self, job, texts, voice, room_ms, what):
        """The texts spoken one after the other (with gaps), sped up to last at
        most room_ms. Returns the samples."""
        if room_ms <= 0:
            raise VoiceError(f"{job.name} does not fit: {what} has no room")
        tempo, natural = 1.0, None
        for _ in range(5):
            parts = [read_wav(self.line(t, voice, tempo))[0] for t in texts]
            gap = array.array("h", bytes(2 * int(GAP_MS * RATE / 1000)))
            joined = array.array("h")
            for i, p in enumerate(parts):
                if i:
                    joined.extend(gap)
                joined.extend(p)
            length_ms = len(joined) * 1000.0 / RATE
            natural = natural or length_ms
            if length_ms <= room_ms:
                return joined
            if tempo >= MAX_TEMPO:
                break
            tempo = min(MAX_TEMPO, tempo * length_ms / room_ms * 1.02)
        raise VoiceError(f"{job.name} does not fit: {what} lasts {natural / 1000:.2f} s, its span holds "
                         f"{room_ms / 1000:.2f} s even spoken {MAX_TEMPO}x faster")

    def make(self, job, fps):
        voices = self.voices["voices"]
        k = key(MAKER_VERSION, SYNTH, job.ms, fps,
                [[l["text"], voices[l["voice"]], l["start_ms"], l["close_ms"]] for l in job.lines])
        path = os.path.join(self.cache, "sounds", k + ".ogg")
        if os.path.exists(path):
            return path
        total = int(round(job.ms * RATE / 1000))
        track = array.array("h", bytes(2 * total))
        frame_ms = 1000.0 / fps
        if job.lines[0]["start_ms"] is None:
            voice = job.lines[0]["voice"]
            samples = self.fitted(job, [l["text"] for l in job.lines], voice, job.ms - frame_ms, "its text")
            placed = [(0, samples)]
        else:
            placed = []
            for n, l in enumerate(job.lines, 1):
                a, b = l["frames"]
                # Ends a frame before the mouth closes, so the close never cuts a word.
                room = l["close_ms"] - l["start_ms"] - frame_ms
                samples = self.fitted(job, [l["text"]], l["voice"], room,
                                      f"line {n} \"{l['text']}\" (frames {a}-{b})")
                placed.append((int(round(l["start_ms"] * RATE / 1000)), samples))
        for at, samples in placed:
            end = min(total, at + len(samples))
            track[at:end] = samples[:end - at]
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "track.wav")
            write_wav(wav, track)
            part = partial(path)
            run(["oggenc", "-Q", "-q", "4", "-o", part, wav])
            os.replace(part, path)
        return path


def deliver(src, dest):
    """Links (or copies) the made file into place; a file that is already the
    made one is left alone, since replacing a link by a link to the same file
    would leave the temporary name behind."""
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    if os.path.exists(dest) and os.path.samefile(src, dest):
        return
    tmp = dest + ".part"
    if os.path.exists(tmp):
        os.remove(tmp)
    try:
        os.link(src, tmp)
    except OSError:
        shutil.copyfile(src, tmp)
    os.replace(tmp, dest)


def cmd_make(args):
    need_tools(["text2wave", "sox", "oggenc"])
    voices = load_json(args.voices)
    movies = args.movies or all_movies(args.content)
    work = []
    for movie in movies:
        work += plan_movie(args.content, movie, voices, require_says=bool(args.movies))
    maker = Maker(voices, args.cache, args.jobs)
    made = {}
    errors = []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [(job, pool.submit(maker.make, job, fps)) for job, fps in work]
        for job, fut in futures:
            try:
                made[(job.movie, job.sid)] = fut.result()
            except VoiceError as e:
                errors.append(str(e))
            except OSError as e:
                errors.append(f"{job.name}: {e}")
    for (movie, sid), src in made.items():
        deliver(src, os.path.join(args.out, movie, sid + ".ogg"))
    if not args.movies:
        # A sound that no longer speaks must not go on playing its old file.
        wanted = {os.path.join(args.out, m, s + ".ogg") for m, s in made}
        for root, _, files in os.walk(args.out):
            for f in files:
                p = os.path.join(root, f)
                if (f.endswith(".ogg") and p not in wanted) or f.endswith(".ogg.part"):
                    os.remove(p)
    for e in errors:
        print("voices: " + e, file=sys.stderr)
    print(f"voices: {len(made)} sounds in {args.out}" + (f", {len(errors)} failed" if errors else ""))
    return 1 if errors else 0


# ---------------------------------------------------------------- checking

def ogg_samples(path):
    """The decoded samples of an Ogg Vorbis file, mixed to mono, and its rate."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "d.wav")
        run(["oggdec", "-Q", "-o", wav, path])
        run(["sox", wav, "-c", "1", "-b", "16", os.path.join(tmp, "m.wav")])
        return read_wav(os.path.join(tmp, "m.wav"))


def voiced_runs(samples, rate, window_ms=5):
    """Stretches of voice as [start ms, end ms], to the sample; a stretch goes
    on across quiet shorter than window_ms."""
    step = max(1, int(rate * window_ms / 1000))
    runs = []
    for i in range(0, len(samples), step):
        window = samples[i:i + step]
        loud = [j for j, x in enumerate(window) if abs(x) > VOICE_LEVEL]
        if not loud:
            continue
        a, b = (i + loud[0]) * 1000.0 / rate, (i + loud[-1] + 1) * 1000.0 / rate
        if runs and runs[-1][1] >= a - window_ms:
            runs[-1][1] = b
        else:
            runs.append([a, b])
    return runs


def check_job(job, fps, out):
    path = os.path.join(out, job.movie, job.sid + ".ogg")
    if not os.path.exists(path):
        return [f"{job.name} has no audio file"]
    samples, rate = ogg_samples(path)
    frame_ms = 1000.0 / fps
    length_ms = len(samples) * 1000.0 / rate
    problems = []
    if abs(length_ms - job.ms) > frame_ms:
        problems.append(f"{job.name} lasts {length_ms:.0f} ms, not its {job.ms:.0f} ms")
    runs = voiced_runs(samples, rate)
    if not runs:
        return problems + [f"{job.name} is silent"]
    if job.lines[0]["start_ms"] is None:
        if runs[-1][1] > job.ms:
            problems.append(f"{job.name} speaks past its end")
        return problems
    # Each stretch of voice belongs to the last line begun (give or take a frame) when it starts.
    heard = [[] for _ in job.lines]
    for r in runs:
        n = max((i for i, l in enumerate(job.lines) if l["start_ms"] - frame_ms <= r[0]), default=None)
        if n is None or r[0] >= job.lines[n]["close_ms"]:
            problems.append(f"{job.name} speaks at {r[0]:.0f}-{r[1]:.0f} ms, outside every talking span")
            continue
        heard[n].append(r)
    for n, (l, rs) in enumerate(zip(job.lines, heard), 1):
        a, b = l["frames"]
        if not rs:
            problems.append(f"{job.name}: line {n} is not heard in its talking span (frames {a}-{b})")
            continue
        if abs(rs[0][0] - l["start_ms"]) > frame_ms:
            problems.append(f"{job.name}: line {n} starts at {rs[0][0]:.0f} ms, its span at "
                            f"{l['start_ms']:.0f} ms (frame {a})")
        if rs[-1][1] >= l["close_ms"]:
            problems.append(f"{job.name}: line {n} ends at {rs[-1][1]:.0f} ms, not before its span "
                            f"closes at {l['close_ms']:.0f} ms (frame {b})")
    return problems


def cmd_check(args):
    need_tools(["oggdec", "sox"])
    voices = load_json(args.voices)
    work = []
    for movie in args.movies:
        work += plan_movie(args.content, movie, voices, require_says=True)
    if not work:
        print("voices: the movies have no sounds to check", file=sys.stderr)
        return 1
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda w: check_job(w[0], w[1], args.out), work))
    problems = [p for r in results for p in r]
    for p in problems:
        print("voices: " + p, file=sys.stderr)
    print(f"voices: {len(work)} sounds checked, {len(problems)} problems")
    return 1 if problems else 0


def cmd_plan(args):
    voices = load_json(args.voices)
    movies = args.movies or all_movies(args.content)
    problems, sounds, lines = [], 0, 0
    for movie in movies:
        try:
            work = plan_movie(args.content, movie, voices, require_says=True)
        except VoiceError as e:
            problems.append(str(e))
            continue
        sounds += len(work)
        lines += sum(len(job.lines) for job, _ in work)
    for p in problems:
        print("voices: " + p, file=sys.stderr)
    print(f"voices: {len(movies)} movies, {sounds} sounds, {lines} lines to speak, {len(problems)} problems")
    return 1 if problems else 0


def main(argv):
    cache_home = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    for name in ("make", "check", "plan"):
        p = sub.add_parser(name)
        p.add_argument("--content", required=True, help="the content folder")
        p.add_argument("--out", required=name != "plan", help="the audio folder the course reads")
        p.add_argument("--voices", default=os.path.join(HERE, "voices.json"))
        p.add_argument("--cache", default=os.path.join(cache_home, "course-voices"))
        p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
        p.add_argument("movies", nargs="*", help="movie paths such as U1/L1P3")
    args = ap.parse_args(argv)
    if args.command == "check" and not args.movies:
        ap.error("check needs the movies to check")
    try:
        return {"make": cmd_make, "check": cmd_check, "plan": cmd_plan}[args.command](args)
    except VoiceError as e:
        print("voices: " + str(e), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
