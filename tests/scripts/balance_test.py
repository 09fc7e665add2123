#!/usr/bin/env python3
"""kolva balance end to end: the same arguments write byte-identical reports at one job and at two, the report
holds its charts and CSV files, and bad arguments are usage errors (exit 2 with a message)."""
import filecmp
import os
import subprocess
import sys
import tempfile

kolva = sys.argv[1]
env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


with tempfile.TemporaryDirectory() as tmp:
    outs = []
    for jobs in ("1", "2"):
        out = os.path.join(tmp, "jobs" + jobs)
        r = subprocess.run([kolva, "--seed", "3", "balance", "--runs", "2", "--hours", "0.01", "--jobs", jobs, "--out", out],
                           capture_output=True, text=True, env=env, timeout=600)
        check(r.returncode == 0, f"--jobs {jobs} exits 0 (got {r.returncode}: {r.stderr.strip()[-300:]})")
        check("careers done" in r.stderr, f"--jobs {jobs} shows its progress on standard error")
        outs.append((out, r.stdout.replace(out, "OUT")))
    (a, table_a), (b, table_b) = outs
    names = sorted(os.listdir(a))
    for name in ("report.html", "arena_steps.csv", "dungeons.csv", "progress.csv", "currency.csv", "drops.csv",
                 "arena_tries.csv", "deaths.csv", "careers.csv"):
        check(name in names, f"the report has {name}")
    check(names == sorted(os.listdir(b)), "both reports have the same files")
    match, mismatch, errors = filecmp.cmpfiles(a, b, names, shallow=False)
    check(not mismatch and not errors, f"the reports are byte-identical whatever --jobs (differ: {mismatch + errors})")
    check(table_a == table_b, "the tables are identical whatever --jobs")
    check("2 careers of 0.01 game hours" in table_a, "the table says what it played")
    with open(os.path.join(a, "report.html"), encoding="utf-8") as f:
        html = f.read()
    check(html.count("<svg") >= 8, "the page draws its charts inline")
    check("<script" not in html and "src=" not in html and "href=" not in html, "the page fetches nothing")
    with open(os.path.join(a, "careers.csv"), encoding="utf-8") as f:
        check(len(f.read().strip().splitlines()) == 3, "careers.csv has a line a career")

for args, said in ((["balance", "--runs", "0"], "--runs"), (["balance", "--hours", "x"], "--hours"),
                   (["balance", "--jobs", "-1"], "--jobs"), (["balance", "--frobnicate"], "--frobnicate")):
    r = subprocess.run([kolva] + args, capture_output=True, text=True, env=env, timeout=60)
    check(r.returncode == 2, f"{' '.join(args)} exits 2 (got {r.returncode})")
    check(said in r.stderr, f"{' '.join(args)} names {said} on standard error")

r = subprocess.run([kolva, "--help"], capture_output=True, text=True, env=env, timeout=60)
check("balance" in r.stdout and "--jobs J" in r.stdout, "--help tells of balance")
sys.exit(1 if failures else 0)
