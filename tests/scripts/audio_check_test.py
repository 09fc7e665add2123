#!/usr/bin/env python3
"""The audio check holds on the committed music, fails on a copy whose loop was cut short and on a synthesis
changed since the files were made.

    tests/scripts/audio_check_test.py
"""
import json
import os
import subprocess
import sys
import tempfile

try:
    import numpy  # noqa: F401 (the synthesiser's; Debian's lives in the system's Python)
except ImportError:
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "synth_audio.py")
CONTENT = os.path.join(ROOT, "content")
TRACK = "Lab LOOP"


def start_check(content):
    return subprocess.Popen([sys.executable, SCRIPT, "--check", "--out", content, "--only", TRACK, "--jobs", "1"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def finish(proc):
    output = proc.communicate()[0]
    return proc.returncode, output


def main():
    passed = failed = 0

    def expect(ok, what, output):
        nonlocal passed, failed
        if ok:
            passed += 1
            print("ok   " + what)
        else:
            failed += 1
            print("FAIL " + what + "\n" + output)

    # Copies cut at the start of a page: still streams a decoder plays, only shorter. The seam check catches a
    # cut whose jump is larger than the track's typical step; one that lands on a matching sample by chance
    # is still caught by its length, so each copy fails, and at least one on its seam. The three checks run
    # side by side.
    with open(os.path.join(CONTENT, "bgm", TRACK + ".ogg"), "rb") as f:
        data = f.read()
    shares = (0.3, 0.8)
    with tempfile.TemporaryDirectory() as tmp:
        copies = []
        for share in shares:
            copy = os.path.join(tmp, f"cut{share}")
            os.makedirs(os.path.join(copy, "bgm"))
            cut = data.find(b"OggS", int(len(data) * share))
            with open(os.path.join(copy, "bgm", TRACK + ".ogg"), "wb") as f:
                f.write(data[:cut])
            copies.append(start_check(copy))
        whole = start_check(CONTENT)

        # A synthesis changed by one quiet hat is not the one the file was made from.
        sys.path.insert(0, os.path.dirname(SCRIPT))
        import synth_audio
        with open(synth_audio.LEVELS_FILE) as f:
            levels = json.load(f)["files"]
        render = synth_audio.Song.render

        def one_hat_more(song, *args, **kw):
            if song.name == TRACK:
                song.put(synth_audio.hat(synth_audio.gen("one more"), 0.05), 33.0, 0.05, 0.3, 0)
            return render(song, *args, **kw)

        synth_audio.Song.render = one_hat_more
        _, problems, _ = synth_audio.check_track(CONTENT, TRACK, levels)
        synth_audio.Song.render = render
        expect(any("the synthesis has changed" in p for p in problems), "a track changed by one quiet hat fails",
               "\n".join(problems))

        code, output = finish(whole)
        expect(code == 0, f"the committed '{TRACK}' passes", output)
        seams = 0
        for share, proc in zip(shares, copies):
            code, output = finish(proc)
            expect(code == 1, f"a copy with its loop cut short at {share:.0%} fails", output)
            expect("frames, the synthesis makes" in output, "... on its length", output)
            seams += "the loop's seam jumps" in output
        expect(seams >= 1, f"... and on its seam ({seams} of 2)", "")

    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
