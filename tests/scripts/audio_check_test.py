#!/usr/bin/env python3
"""The audio check holds on the committed music and fails on a copy whose loop was cut short.

    tests/scripts/audio_check_test.py
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "synth_audio.py")
CONTENT = os.path.join(ROOT, "content")
TRACK = "Lab LOOP"


def check(content):
    r = subprocess.run([sys.executable, SCRIPT, "--check", "--out", content, "--only", TRACK, "--jobs", "1"],
                       capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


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

    code, output = check(CONTENT)
    expect(code == 0, f"the committed '{TRACK}' passes", output)

    # Copies cut at the start of a page: still streams a decoder plays, only shorter. The seam check catches a
    # cut whose jump is larger than the track's typical step; one that lands on a matching sample by chance
    # is still caught by its length, so each copy fails, and at least one on its seam.
    with open(os.path.join(CONTENT, "bgm", TRACK + ".ogg"), "rb") as f:
        data = f.read()
    seams = 0
    for share in (0.3, 0.8):
        with tempfile.TemporaryDirectory() as copy:
            os.makedirs(os.path.join(copy, "bgm"))
            cut = data.find(b"OggS", int(len(data) * share))
            with open(os.path.join(copy, "bgm", TRACK + ".ogg"), "wb") as f:
                f.write(data[:cut])
            code, output = check(copy)
            expect(code == 1, f"a copy with its loop cut short at {share:.0%} fails", output)
            expect("frames, the synthesis makes" in output, "... on its length", output)
            seams += "the loop's seam jumps" in output
    expect(seams >= 1, f"... and on its seam ({seams} of 2)", "")

    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
