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

    with tempfile.TemporaryDirectory() as copy:
        os.makedirs(os.path.join(copy, "bgm"))
        with open(os.path.join(CONTENT, "bgm", TRACK + ".ogg"), "rb") as f:
            data = f.read()
        # Cut at the start of a page half way in: still a stream a decoder plays, half as long.
        cut = data.find(b"OggS", len(data) // 2)
        with open(os.path.join(copy, "bgm", TRACK + ".ogg"), "wb") as f:
            f.write(data[:cut])
        code, output = check(copy)
        expect(code == 1, "a copy with its loop cut short fails", output)
        expect("the loop's seam jumps" in output, "... on its seam", output)
        expect("frames, the synthesis makes" in output, "... and on its length", output)

    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
