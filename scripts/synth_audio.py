#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into content/sound/ and content/bgm/.

Everything is made here from oscillators, plucked strings, noise and filters, with nothing read from outside,
so the same run always writes the same files: mono, 22050 Hz, 16-bit WAV. Music loops wrap their note tails
and their reverb around the end of the loop, so each one repeats without a seam.

    scripts/synth_audio.py [--out CONTENT_DIR] [--only NAME ...]
"""
import argparse
import math
import os
import random
import sys
import wave
from array import array

SR = 22050
TAU = 2 * math.pi

# ---------------------------------------------------------------- pitch


NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """"A4" → 69, "C#5" → 73, "Bb3" → 58."""
    n = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def hz(note):
    m = note if isinstance(note, (int, float)) else midi(note)
    return 440.0 * 2 ** ((m - 69) / 12)


def chord(root, kind="maj"):
    """The notes of a triad as MIDI numbers."""
    r = midi(root)
    steps = {"maj": (0, 4, 7), "min": (0, 3, 7), "dim": (0, 3, 6), "sus4": (0, 5, 7), "maj7": (0, 4, 7, 11),
             "min7": (0, 3, 7, 10), "7": (0, 4, 7, 10)}[kind]
    return [r + s for s in steps]


def phrase(text):
    """ "A4:1 r:0.5 C5:0.5" → [(note or None, beats)]."""
    out = []
    for tok in text.split():
        note, beats = tok.split(":")
        out.append((None if note == "r" else note, float(beats)))
    return out


# ---------------------------------------------------------------- building blocks

_tables = {}


def table(shape, harmonics):
    """One cycle of a band-limited wave with that many harmonics, 2048 points."""
    key = (shape, harmonics)
    if key in _tables:
        return _tables[key]
    size = 2048
    t = [0.0] * size
    for h in range(1, harmonics + 1):
        if shape == "sine":
            a = 1.0 if h == 1 else 0.0
        elif shape == "saw":
            a = 1.0 / h
        elif shape == "square":
            a = 1.0 / h if h % 2 else 0.0
        elif shape == "tri":
            a = (1.0 / (h * h)) * (1 if (h // 2) % 2 == 0 else -1) if h % 2 else 0.0
        else:
            raise ValueError(shape)
        if a:
            for i in range(size):
                t[i] += a * math.sin(TAU * h * i / size)
    peak = max(abs(x) for x in t) or 1.0
    t = [x / peak for x in t]
    _tables[key] = t
    return t


def osc(shape, freq, n, vib_depth=0.0, vib_rate=5.0, vib_delay=0.0, glide_to=None):
    """n samples of an oscillator; vibrato in semitones after a delay; an optional exponential glide."""
    top = 1 if shape == "sine" else max(1, min(24, int(SR / 2 / (freq * 1.06))))
    t = table(shape, top)
    size = len(t)
    out = [0.0] * n
    phase = 0.0
    ratio = (glide_to / freq) ** (1.0 / max(1, n)) if glide_to else 1.0
    f = freq
    for i in range(n):
        fi = f
        if vib_depth:
            sec = i / SR
            if sec > vib_delay:
                depth = vib_depth * min(1.0, (sec - vib_delay) / 0.2)
                fi = f * 2 ** (depth * math.sin(TAU * vib_rate * sec) / 12)
        out[i] = t[int(phase) & 2047]
        phase += fi * size / SR
        f *= ratio
    return out


def env_adsr(n, attack, decay, sustain, release, hold):
    """An envelope of n samples: attack, decay to the sustain level, held until `hold` s, then released."""
    out = [0.0] * n
    a = max(1, int(attack * SR))
    d = max(1, int(decay * SR))
    h = int(hold * SR)
    r = max(1, int(release * SR))
    level = 0.0
    for i in range(n):
        if i < a:
            level = i / a
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / d
        elif i < h:
            level = sustain
        else:
            k = (i - max(h, a + d)) / r
            held = sustain if h >= a + d else level
            level = held * max(0.0, 1.0 - k) ** 2
        out[i] = level
    return out


def env_exp(n, attack, seconds):
    """A fast attack, then an exponential fall to -60 dB over `seconds`."""
    a = max(1, int(attack * SR))
    k = math.log(1000) / (seconds * SR)
    return [i / a if i < a else math.exp(-k * (i - a)) for i in range(n)]


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / SR)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, freq, q):
    """A two-pole resonator (constant peak gain)."""
    w = TAU * freq / SR
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


def mul(x, e, gain=1.0):
    return [a * b * gain for a, b in zip(x, e)]


def add_into(dst, src, at=0, gain=1.0):
    for i, v in enumerate(src):
        j = at + i
        if j >= len(dst):
            break
        dst[j] += v * gain


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


# ---------------------------------------------------------------- instruments (each returns samples)


def synth(freq, dur, shape="tri", attack=0.01, decay=0.1, sustain=0.7, release=0.15, cutoff=None, vib=0.0,
          vib_rate=5.0, detune=0.0):
    n = int((dur + release) * SR)
    x = osc(shape, freq, n, vib_depth=vib, vib_rate=vib_rate, vib_delay=0.15)
    if detune:
        y = osc(shape, freq * 2 ** (detune / 1200), n)
        x = [(a + b) * 0.5 for a, b in zip(x, y)]
    if cutoff:
        x = lowpass(lowpass(x, cutoff), cutoff)
    return mul(x, env_adsr(n, attack, decay, sustain, release, dur))


def pluck(freq, dur, rng, decay=0.996, bright=0.5, body=None):
    """A plucked string (Karplus-Strong): `decay` per period, `bright` the share of high partials."""
    n = int(dur * SR)
    # The loop's delay is the buffer, half a sample of averaging and a fractional all-pass, so high notes
    # stay in tune.
    total = SR / freq
    p = max(2, int(total - 0.6))
    frac = total - 0.5 - p
    c = (1 - frac) / (1 + frac)
    buf = lowpass(noise(p, rng), 400 + 6000 * bright)
    mean = sum(buf) / p
    buf = [v - mean for v in buf]
    out = [0.0] * n
    prev = ax = ay = 0.0
    for i in range(n):
        k = i % p
        v = buf[k]
        out[i] = v
        avg = decay * 0.5 * (v + prev)
        prev = v
        ay = c * avg + ax - c * ay
        ax = avg
        buf[k] = ay
    if body:
        out = lowpass(out, body)
    fade = min(n, int(0.01 * SR))
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    peak = max(abs(v) for v in out) or 1.0
    return [v / peak for v in out]


def bell(freq, dur, ratio=3.5, index=2.0, seconds=1.2):
    """An FM bell: the brightness dies away faster than the tone."""
    n = int(dur * SR)
    amp = env_exp(n, 0.002, seconds)
    out = [0.0] * n
    kb = math.log(1000) / (seconds * 0.4 * SR)
    for i in range(n):
        t = i / SR
        mod = index * math.exp(-kb * i) * math.sin(TAU * freq * ratio * t)
        out[i] = amp[i] * math.sin(TAU * freq * t + mod)
    return out


def marimba(freq, dur):
    n = int(dur * SR)
    e1 = env_exp(n, 0.002, 0.6)
    e4 = env_exp(n, 0.001, 0.12)
    return [e1[i] * math.sin(TAU * freq * i / SR) + 0.35 * e4[i] * math.sin(TAU * freq * 3.93 * i / SR)
            for i in range(n)]


def kick(rng, punch=1.0, low=45.0, seconds=0.35):
    n = int(seconds * SR)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = low + (150 * punch - low) * math.exp(-t / 0.03)
        phase += TAU * f / SR
        out[i] = math.sin(phase) * math.exp(-t / (seconds * 0.35))
    click = lowpass(noise(int(0.004 * SR), rng), 3000)
    add_into(out, click, 0, 0.3)
    return out


def snare(rng, tone=190.0, seconds=0.18, snap=1.0):
    n = int(seconds * SR)
    nz = highpass(noise(n, rng), 900)
    out = [0.0] * n
    for i in range(n):
        t = i / SR
        out[i] = snap * 0.8 * nz[i] * math.exp(-t / (seconds * 0.3)) + \
            0.5 * math.sin(TAU * tone * t) * math.exp(-t / 0.03)
    return out


def hat(rng, seconds=0.05, cutoff=6000):
    n = int(seconds * SR)
    nz = highpass(noise(n, rng), cutoff)
    return mul(nz, env_exp(n, 0.001, seconds))


def shaker(rng, seconds=0.07):
    n = int(seconds * SR)
    nz = bandpass(noise(n, rng), 5500, 1.2)
    e = env_adsr(n, 0.02, 0.03, 0.2, 0.02, seconds * 0.5)
    return mul(nz, e, 1.5)


def tom(freq, rng, seconds=0.4, skin=0.15):
    n = int(seconds * SR)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = freq * (1 + 0.5 * math.exp(-t / 0.02))
        phase += TAU * f / SR
        out[i] = math.sin(phase) * math.exp(-t / (seconds * 0.3))
    nz = lowpass(noise(int(0.03 * SR), rng), 2500)
    add_into(out, mul(nz, env_exp(len(nz), 0.001, 0.03)), 0, skin)
    return out


def woodblock(freq=800.0, seconds=0.06):
    n = int(seconds * SR)
    return [(math.sin(TAU * freq * i / SR) + 0.5 * math.sin(TAU * freq * 2.7 * i / SR)) * math.exp(-i / (0.012 * SR))
            for i in range(n)]


def crash(rng, seconds=1.4):
    n = int(seconds * SR)
    nz = highpass(noise(n, rng), 4000)
    return mul(nz, env_exp(n, 0.002, seconds), 0.7)


def clap(rng):
    n = int(0.2 * SR)
    nz = bandpass(noise(n, rng), 1500, 0.8)
    e = [0.0] * n
    for burst in (0.0, 0.009, 0.018):
        b = int(burst * SR)
        for i in range(b, n):
            e[i] = max(e[i], math.exp(-(i - b) / ((0.012 if burst < 0.018 else 0.06) * SR)))
    return mul(nz, e, 2.0)


# ---------------------------------------------------------------- effects


def finish(x, peak=0.7, fade_in=0.002, fade_out=0.02):
    """Normalised to the peak, with short fades so no click starts or ends a sound."""
    n = len(x)
    for i in range(min(n, int(fade_in * SR))):
        x[i] *= i / (fade_in * SR)
    fo = min(n, int(fade_out * SR))
    for i in range(fo):
        x[n - 1 - i] *= i / fo
    top = max(abs(v) for v in x) or 1.0
    return [v * peak / top for v in x]


def sfx_click(rng):
    n = int(0.05 * SR)
    x = [math.sin(TAU * 1900 * i / SR) * math.exp(-i / (0.006 * SR)) +
         0.4 * math.sin(TAU * 3100 * i / SR) * math.exp(-i / (0.003 * SR)) for i in range(n)]
    add_into(x, mul(highpass(noise(int(0.004 * SR), rng), 3000), env_exp(int(0.004 * SR), 0.0005, 0.004)), 0, 0.3)
    return finish(x, 0.55)


def sfx_hit(rng, low, crunch, seconds):
    n = int(seconds * SR)
    thump = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = low * (1 + 2.5 * math.exp(-t / 0.015))
        phase += TAU * f / SR
        thump[i] = math.sin(phase) * math.exp(-t / (seconds * 0.25))
    nz = lowpass(noise(n, rng), crunch)
    x = [a + 0.7 * b * math.exp(-i / (0.03 * SR)) for i, (a, b) in enumerate(zip(thump, nz))]
    return finish(x, 0.8)


def sfx_coin(first, second, shine):
    n = int(0.42 * SR)
    x = [0.0] * n
    add_into(x, bell(hz(first), 0.1, ratio=2.0, index=0.6, seconds=0.08), 0, 0.7)
    add_into(x, bell(hz(second), 0.36, ratio=2.0, index=0.6 + shine, seconds=0.3), int(0.065 * SR), 1.0)
    return finish(x, 0.6)


def sfx_getxp(rng):
    n = int(0.28 * SR)
    x = mul(osc("sine", hz("E6"), n, glide_to=hz("B6")), env_exp(n, 0.005, 0.25))
    add_into(x, mul(osc("sine", hz("B6"), n, glide_to=hz("E7")), env_exp(n, 0.03, 0.2)), 0, 0.4)
    add_into(x, mul(highpass(noise(n, rng), 7000), env_exp(n, 0.01, 0.15)), 0, 0.1)
    return finish(x, 0.45)


def sfx_arpeggio(notes, step, tail, index, peak):
    n = int((step * len(notes) + tail) * SR)
    x = [0.0] * n
    for k, note in enumerate(notes):
        add_into(x, bell(hz(note), tail + step * (len(notes) - k), ratio=3.0, index=index, seconds=tail),
                 int(k * step * SR), 0.8)
        add_into(x, synth(hz(note) / 2, step * 0.9, "tri", 0.005, 0.05, 0.5, 0.1), int(k * step * SR), 0.3)
    return finish(x, peak)


def sfx_lvup(rng):
    x = sfx_arpeggio(["C5", "E5", "G5", "C6"], 0.08, 0.2, 1.2, 1.0)
    n = int(1.1 * SR)
    out = [0.0] * n
    add_into(out, x, 0, 0.8)
    at = int(0.34 * SR)
    for note in ("C5", "E5", "G5", "C6", "E6"):
        add_into(out, synth(hz(note), 0.35, "saw", 0.02, 0.1, 0.6, 0.35, cutoff=2500, vib=0.15, vib_rate=6,
                            detune=7), at, 0.25)
    add_into(out, mul(highpass(noise(n - at, rng), 6000), env_exp(n - at, 0.05, 0.6)), at, 0.08)
    return finish(out, 0.7)


def sfx_voice(rng, f_start, f_end, formants, seconds, breath):
    """A short cry: a buzzing voice through three vowel formants, falling in pitch and fading."""
    n = int(seconds * SR)
    src = osc("saw", f_start, n, vib_depth=0.3, vib_rate=7.0, glide_to=f_end)
    nz = noise(n, rng)
    src = [a + breath * b for a, b in zip(src, nz)]
    x = [0.0] * n
    for freq, gain in formants:
        add_into(x, bandpass(src, freq, 6.0), 0, gain)
    e = env_adsr(n, 0.03, 0.08, 0.75, seconds * 0.55, seconds * 0.4)
    return finish(mul(x, e), 0.7, fade_out=0.05)


def sfx_squeak():
    n = int(0.26 * SR)
    x = [0.0] * n
    for at, (a, b, c) in ((0.0, (1900, 3300, 2500)), (0.12, (2100, 3600, 2700))):
        m = int(0.11 * SR)
        half = m // 2
        seg = osc("sine", a, half, glide_to=b) + osc("sine", b, m - half, glide_to=c)
        seg = [v + 0.2 * v * v for v in seg]  # a little second harmonic: a reedy chirp
        add_into(x, mul(seg, env_adsr(m, 0.01, 0.03, 0.8, 0.04, 0.07)), int(at * SR), 1.0 if at == 0 else 0.8)
    return finish(highpass(x, 120), 0.5)


def sfx_smith(rng):
    n = int(0.5 * SR)
    x = [0.0] * n
    for ratio, gain, sec in ((1.0, 1.0, 0.45), (2.76, 0.6, 0.3), (5.4, 0.4, 0.18), (8.93, 0.25, 0.1)):
        add_into(x, mul(osc("sine", 620 * ratio, n), env_exp(n, 0.0005, sec)), 0, gain)
    add_into(x, mul(highpass(noise(int(0.02 * SR), rng), 2000), env_exp(int(0.02 * SR), 0.0005, 0.02)), 0, 0.8)
    return finish(x, 0.6)


VOWELS = {  # (formant frequency, gain): "uh", "ah", "oh"
    "uh": [(640, 1.0), (1190, 0.5), (2390, 0.2)],
    "ah": [(730, 1.0), (1090, 0.6), (2440, 0.2)],
    "oh": [(500, 1.0), (850, 0.5), (2400, 0.15)],
}


def effects():
    """name → function(rng) → samples."""
    out = {
        "click": sfx_click,
        "hit1": lambda r: sfx_hit(r, 90, 2200, 0.18),
        "hit2": lambda r: sfx_hit(r, 110, 3200, 0.16),
        "hit3": lambda r: sfx_hit(r, 70, 1500, 0.28),
        "coin1": lambda r: sfx_coin("B5", "E6", 0.4),
        "coin2": lambda r: sfx_coin("C6", "G6", 0.6),
        "coin3": lambda r: sfx_coin("A5", "E6", 0.8),
        "getXp": sfx_getxp,
        "loot": lambda r: sfx_arpeggio(["G5", "B5", "D6", "G6"], 0.07, 0.3, 1.6, 0.6),
        "lvUp": sfx_lvup,
        "chick_squeak": lambda r: sfx_squeak(),
        "smith_hit": sfx_smith,
    }
    for k, vowel in enumerate(("uh", "ah", "oh")):
        out[f"male0_death{k}"] = (lambda v, k: lambda r: sfx_voice(r, 150 - 8 * k, 82, VOWELS[v], 0.6 + 0.05 * k,
                                                                    0.25))(vowel, k)
        out[f"female0_death{k}"] = (lambda v, k: lambda r: sfx_voice(
            r, 300 - 15 * k, 180, [(f * 1.17, g) for f, g in VOWELS[v]], 0.55 + 0.05 * k, 0.3))(vowel, k)
    return out


# ---------------------------------------------------------------- music


class Loop:
    """A loop of whole bars. Notes that ring past the end wrap to the beginning, so the loop has no seam."""

    def __init__(self, bpm, beats, seed):
        self.spb = 60.0 / bpm
        self.n = int(round(beats * self.spb * SR))
        self.dry = [0.0] * self.n
        self.wet = [0.0] * self.n
        self.rng = random.Random(seed)

    def at(self, beat):
        return int(round(beat * self.spb * SR)) % self.n

    def put(self, samples, beat, gain=1.0, reverb=0.2):
        start = self.at(beat)
        n = self.n
        for i, v in enumerate(samples):
            j = (start + i) % n
            self.dry[j] += v * gain
            if reverb:
                self.wet[j] += v * gain * reverb

    def seconds(self, beats):
        return beats * self.spb

    def render(self, room=0.5):
        """Dry plus a small room reverb run twice round the loop, so its tail is the loop's own."""
        n = self.n
        combs = [(int(SR * d), room) for d in (0.0297, 0.0371, 0.0411, 0.0437)]
        out = [0.0] * n
        for delay, fb in combs:
            buf = [0.0] * delay
            k = 0
            damp = 0.0
            for rounds in range(2):
                for i in range(n):
                    y = buf[k]
                    damp = 0.6 * y + 0.4 * damp
                    buf[k] = self.wet[i] + damp * fb
                    k = (k + 1) % delay
                    if rounds == 1:
                        out[i] += y * 0.25
        for d in (0.005, 0.0017):
            delay = int(SR * d)
            buf = [0.0] * delay
            k = 0
            res = [0.0] * n
            for rounds in range(2):
                for i in range(n):
                    bv = buf[k]
                    x = out[i]
                    y = -0.5 * x + bv
                    buf[k] = x + 0.5 * y
                    k = (k + 1) % delay
                    if rounds == 1:
                        res[i] = y
            out = res
        mixed = [a + b for a, b in zip(self.dry, out)]
        # Every track at the same loudness; the few peaks above full scale are rounded off, not clipped.
        rms = math.sqrt(sum(v * v for v in mixed) / n) or 1.0
        gain = 0.2 / rms
        return [0.9 * math.tanh(v * gain) for v in mixed]

    # helpers that place instruments along a phrase
    def melody(self, text, start, voice, gain, reverb=0.25):
        beat = start
        for note, beats in phrase(text):
            if note:
                self.put(voice(hz(note), self.seconds(beats)), beat, gain, reverb)
            beat += beats
        return beat


def track_playful():
    # Town, no melody: a bouncing bass, plucked off-beat chords, wood and shaker.
    L = Loop(112, 16, 11)
    prog = [("C3", "maj"), ("A2", "min"), ("F2", "maj"), ("G2", "maj")]
    for bar, (root, kind) in enumerate(prog):
        b = bar * 4
        notes = chord(root, kind)
        r, fifth = notes[0], notes[2]
        for beat, m, dur in ((0, r, 0.5), (1.5, fifth, 0.4), (2, r, 0.5), (3, r + 12, 0.25), (3.5, fifth, 0.4)):
            L.put(synth(hz(m), L.seconds(dur), "tri", 0.005, 0.08, 0.6, 0.08), b + beat, 0.55, 0.05)
        for beat in (0.5, 1.5, 2.5, 3.5):
            for m in notes:
                L.put(pluck(hz(m + 12), 0.35, L.rng, decay=0.99, bright=0.7, body=3000), b + beat, 0.14, 0.3)
        for beat in (0, 2):
            L.put(kick(L.rng, 0.8, 50, 0.25), b + beat, 0.5, 0.0)
        for beat in (1, 3):
            L.put(woodblock(900 if beat == 1 else 760), b + beat, 0.25, 0.2)
        for k in range(8):
            L.put(shaker(L.rng), b + k * 0.5, 0.2 if k % 2 else 0.1, 0.05)
        L.put(woodblock(1300, 0.04), b + 3.75, 0.12, 0.2)
    return L.render(0.45)


def track_tavern():
    # Tavern jig in 6/8 (the beat here is an eighth): fiddle tune, lute oom-pa-pa, frame drum.
    L = Loop(300, 48, 12)
    prog = [("D3", "maj"), ("G2", "maj"), ("D3", "maj"), ("A2", "maj"),
            ("D3", "maj"), ("G2", "maj"), ("A2", "maj"), ("D3", "maj")]
    tune = ("A4:1 F#4:1 A4:1 D5:1 A4:1 F#4:1 G4:1 B4:1 D5:1 G5:2 F#5:1 E5:1 D5:1 C#5:1 D5:2 A4:1 "
            "C#5:1 B4:1 A4:1 E5:2 C#5:1 D5:1 F#5:1 A5:1 F#5:1 E5:1 D5:1 B4:1 D5:1 G5:1 B5:2 G5:1 "
            "A5:1 G5:1 F#5:1 E5:1 C#5:1 A4:1 D5:3 D4:2 r:1")

    def fiddle(f, d):
        return synth(f, d * 0.92, "saw", 0.015, 0.05, 0.8, 0.06, cutoff=2600, vib=0.12, vib_rate=6.0)

    L.melody(tune, 0, fiddle, 0.35, 0.3)
    for bar, (root, kind) in enumerate(prog):
        b = bar * 6
        notes = chord(root, kind)
        for beat, what in ((0, "bass"), (1, "chord"), (2, "chord"), (3, "fifth"), (4, "chord"), (5, "chord")):
            if what == "bass":
                L.put(pluck(hz(notes[0] - 12 if notes[0] > 48 else notes[0]), 0.5, L.rng, 0.994, 0.4), b + beat, 0.5)
            elif what == "fifth":
                L.put(pluck(hz(notes[2] - 12), 0.5, L.rng, 0.994, 0.4), b + beat, 0.45)
            else:
                for m in notes:
                    L.put(pluck(hz(m + 12), 0.25, L.rng, 0.985, 0.6), b + beat, 0.12)
        L.put(tom(70, L.rng, 0.3, 0.3), b, 0.6, 0.1)
        L.put(tom(90, L.rng, 0.2, 0.4), b + 3, 0.45, 0.1)
        for beat in (2, 5):
            L.put(tom(140, L.rng, 0.1, 0.6), b + beat, 0.2, 0.1)
    return L.render(0.5)


def track_city():
    # Upbeat city: four-on-the-floor, syncopated electric piano, octave bass, a bell tune.
    L = Loop(124, 16, 13)
    prog = [("F3", "maj7"), ("D3", "min7"), ("Bb2", "maj7"), ("C3", "7")]
    tune = ("C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 C5:1 D5:0.5 F5:0.5 A5:0.5 C6:1 A5:0.5 F5:1 "
            "Bb4:0.5 D5:0.5 F5:1 G5:0.5 F5:0.5 D5:1 E5:0.5 G5:0.5 C6:1 Bb5:0.5 G5:0.5 E5:1")
    L.melody(tune, 0, lambda f, d: bell(f, d + 0.5, ratio=1.0, index=1.5, seconds=0.9), 0.3, 0.35)
    for bar, (root, kind) in enumerate(prog):
        b = bar * 4
        notes = chord(root, kind)
        for beat, dur in ((0, 1.2), (1.5, 0.9), (2.5, 1.3)):
            for m in notes:
                L.put(bell(hz(m + 12), L.seconds(dur) + 0.3, ratio=1.0, index=0.8, seconds=0.7), b + beat, 0.09,
                      0.3)
        for k in range(8):
            m = notes[0] - 12 + (12 if k % 2 else 0)
            L.put(synth(hz(m), L.seconds(0.4), "square", 0.005, 0.1, 0.5, 0.05, cutoff=900), b + k * 0.5, 0.3,
                  0.0)
        for beat in range(4):
            L.put(kick(L.rng), b + beat, 0.7, 0.0)
            L.put(hat(L.rng, 0.04), b + beat + 0.25, 0.08, 0.0)
            L.put(hat(L.rng, 0.16 if beat % 2 else 0.05, 7000), b + beat + 0.5, 0.18, 0.05)
        for beat in (1, 3):
            L.put(clap(L.rng), b + beat, 0.4, 0.3)
    return L.render(0.45)


def track_jungle():
    # Jungle: marimba ostinato over a pentatonic tune, toms and shakers, a low drone.
    L = Loop(100, 16, 14)
    ost = [["A3", "E4", "A4", "C5", "E4", "A4", "C5", "E5"], ["G3", "D4", "G4", "B4", "D4", "G4", "B4", "D5"],
           ["F3", "C4", "F4", "A4", "C4", "F4", "A4", "C5"], ["E3", "B3", "E4", "G4", "B3", "E4", "G4", "B4"]]
    roots = ["A2", "G2", "F2", "E2"]
    tune = "r:2 E5:1 G5:1 A5:1.5 G5:0.5 E5:2 r:2 D5:1 E5:1 C5:1.5 A4:0.5 B4:2"

    def flute(f, d):
        return synth(f, d * 0.95, "sine", 0.05, 0.1, 0.8, 0.2, vib=0.2, vib_rate=5.5)

    L.melody(tune, 0, flute, 0.3, 0.4)
    for bar in range(4):
        b = bar * 4
        for k, note in enumerate(ost[bar]):
            L.put(marimba(hz(note), 0.6), b + k * 0.5, 0.28 if k % 2 == 0 else 0.2, 0.25)
        L.put(synth(hz(roots[bar]), L.seconds(4) - 0.1, "tri", 0.3, 0.2, 0.8, 0.3, cutoff=600), b, 0.3, 0.1)
        for beat, f, g in ((0, 80, 0.6), (1.5, 80, 0.45), (2.5, 120, 0.4), (3, 160, 0.35), (3.75, 160, 0.25)):
            L.put(tom(f, L.rng, 0.35), b + beat, g, 0.15)
        for k in range(16):
            L.put(shaker(L.rng, 0.05), b + k * 0.25, 0.16 if k % 4 == 2 else 0.08, 0.05)
        L.put(woodblock(1500, 0.03), b + 1, 0.1, 0.3)
    return L.render(0.55)


def track_lab():
    # Lab: a filtered square arpeggio in sixteenths, a slow pad, a pulsing bass and ticks.
    L = Loop(110, 16, 15)
    prog = [("E3", "min"), ("C3", "maj"), ("A2", "min"), ("B2", "maj")]
    for bar, (root, kind) in enumerate(prog):
        b = bar * 4
        notes = chord(root, kind)
        arp = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[0] + 24]
        arp = arp + arp[-2:0:-1]
        for k in range(16):
            m = arp[k % len(arp)]
            L.put(synth(hz(m), L.seconds(0.2), "square", 0.003, 0.06, 0.3, 0.05, cutoff=1400 + 600 * (k % 4 == 0)),
                  b + k * 0.25, 0.12, 0.35)
        for m in notes:
            L.put(synth(hz(m + 12), L.seconds(4), "saw", 0.6, 0.3, 0.7, 0.5, cutoff=900, detune=9), b, 0.1, 0.5)
        for k in range(8):
            L.put(synth(hz(notes[0] - 12), L.seconds(0.35), "tri", 0.01, 0.1, 0.5, 0.05), b + k * 0.5, 0.35, 0.0)
        L.put(kick(L.rng, 0.7, 45, 0.3), b, 0.45, 0.0)
        L.put(kick(L.rng, 0.7, 45, 0.3), b + 2.5, 0.35, 0.0)
        for k in range(16):
            L.put(hat(L.rng, 0.02, 8000), b + k * 0.25, 0.09 if k % 2 else 0.05, 0.1)
        L.put(bell(hz(notes[2] + 36), 0.5, ratio=7.1, index=3.0, seconds=0.4), b + 3.25, 0.06, 0.6)
    return L.render(0.6)


def track_learning():
    # Learning: a music-box tune over a soft pad, plucked bass, a quiet clock tick.
    L = Loop(96, 16, 16)
    prog = [("G2", "maj"), ("E2", "min"), ("C3", "maj"), ("D3", "maj")]
    tune = ("D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 E5:0.5 G5:0.5 B5:1 G5:1 E5:1 "
            "C5:0.5 E5:0.5 G5:1 A5:0.5 G5:0.5 E5:1 F#5:1 A5:1 D5:1 F#5:1")
    L.melody(tune, 0, lambda f, d: bell(f * 2, d + 0.8, ratio=5.0, index=0.8, seconds=1.0), 0.3, 0.4)
    for bar, (root, kind) in enumerate(prog):
        b = bar * 4
        notes = chord(root, kind)
        for m in notes:
            L.put(synth(hz(m + 12), L.seconds(4), "tri", 0.4, 0.3, 0.7, 0.4), b, 0.1, 0.4)
        for beat, m in ((0, notes[0]), (2, notes[2] - 12 if notes[2] - 12 > 36 else notes[2])):
            L.put(pluck(hz(m), 0.9, L.rng, 0.996, 0.3, body=1500), b + beat, 0.45, 0.2)
        for beat in range(4):
            L.put(woodblock(1200 if beat % 2 == 0 else 1000, 0.03), b + beat, 0.05, 0.3)
    return L.render(0.55)


def track_combat():
    # Combat drums: taiko patterns, snare rolls into the turnarounds, low brass stabs, a string ostinato.
    L = Loop(150, 32, 17)
    prog = [("D3", "min"), ("D3", "min"), ("Bb2", "maj"), ("C3", "maj"),
            ("D3", "min"), ("D3", "min"), ("Bb2", "maj"), ("A2", "maj")]
    for bar, (root, kind) in enumerate(prog):
        b = bar * 4
        notes = chord(root, kind)
        for beat, g in ((0, 0.8), (0.75, 0.4), (1.5, 0.55), (2, 0.8), (3, 0.6), (3.5, 0.4)):
            L.put(tom(55, L.rng, 0.6, 0.25), b + beat, g, 0.2)
        for beat in (1, 3):
            L.put(snare(L.rng, 200, 0.2), b + beat, 0.35, 0.25)
        if bar % 4 == 3:
            for k in range(8):
                L.put(snare(L.rng, 220, 0.08, 0.8), b + 2 + k * 0.25, 0.12 + 0.03 * k, 0.2)
        for k in range(8):
            L.put(synth(hz(notes[0] - 12), L.seconds(0.45), "saw", 0.01, 0.1, 0.6, 0.05, cutoff=700),
                  b + k * 0.5, 0.25, 0.1)
        for beat, dur in ((0, 1.0), (2.5, 0.5), (3, 0.9)):
            for m in notes:
                L.put(synth(hz(m), L.seconds(dur), "saw", 0.04, 0.15, 0.7, 0.2, cutoff=1300, detune=8),
                      b + beat, 0.12, 0.35)
        if bar % 4 == 0:
            L.put(crash(L.rng), b, 0.25, 0.3)
    return L.render(0.5)


def track_harp():
    # Harp and pizzicato: rolling harp arpeggios, a pizzicato bass walking in quarters and answering notes.
    L = Loop(108, 16, 18)
    prog = [("Eb3", "maj"), ("C3", "min"), ("Ab2", "maj"), ("Bb2", "maj")]
    answers = ["G5:1 Bb5:0.5 G5:0.5 Eb5:2", "Eb5:1 G5:0.5 Eb5:0.5 C5:2", "C5:1 Eb5:0.5 C5:0.5 Ab4:2",
               "D5:1 F5:0.5 Bb5:0.5 F5:2"]
    for bar, (root, kind) in enumerate(prog):
        b = bar * 4
        notes = chord(root, kind)
        up = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[0] + 24, notes[1] + 24, notes[2] + 24,
              notes[1] + 24, notes[0] + 24]
        for k, m in enumerate(up):
            L.put(pluck(hz(m), 1.4, L.rng, 0.997, 0.45), b + k * 0.5, 0.2, 0.45)
        walk = [notes[0], notes[2] - 12, notes[0] + 12, notes[2] - 12]
        for k, m in enumerate(walk):
            L.put(pluck(hz(m), 0.3, L.rng, 0.98, 0.35, body=1200), b + k, 0.55, 0.2)
        L.melody(answers[bar], b, lambda f, d: pluck(f, 0.35, L.rng, 0.985, 0.5, body=2500),
                 0.3, 0.3)
    return L.render(0.55)


def track_sea():
    # Sea battle in 6/8 (the beat is an eighth): galloping low strings, brass tune, snare march, timpani.
    L = Loop(330, 48, 19)
    prog = [("D3", "min"), ("Bb2", "maj"), ("C3", "maj"), ("A2", "maj"),
            ("D3", "min"), ("G2", "min"), ("A2", "maj"), ("A2", "maj")]
    tune = ("D5:3 A4:2 D5:1 F5:2 D5:1 Bb4:3 C5:2 E5:1 G5:3 E5:2 C#5:1 A4:3 "
            "A5:3 F5:2 D5:1 Bb5:2 G5:1 D5:3 C#5:2 E5:1 A5:3 G5:1 F5:1 E5:1 C#5:3")

    def brass(f, d):
        return synth(f, d * 0.95, "saw", 0.04, 0.1, 0.75, 0.12, cutoff=1800, vib=0.1, vib_rate=5.0, detune=6)

    L.melody(tune, 0, brass, 0.3, 0.35)
    for bar, (root, kind) in enumerate(prog):
        b = bar * 6
        notes = chord(root, kind)
        for k, m in enumerate([notes[0], notes[0], notes[2], notes[0], notes[0], notes[2]]):
            L.put(synth(hz(m - 12), L.seconds(0.9), "saw", 0.008, 0.08, 0.5, 0.05, cutoff=800),
                  b + k, 0.25 if k % 3 == 0 else 0.17, 0.1)
        L.put(tom(hz(notes[0] - 12), L.rng, 0.7, 0.1), b, 0.55, 0.2)
        L.put(tom(hz(notes[2] - 24), L.rng, 0.5, 0.1), b + 3, 0.35, 0.2)
        for k in (0, 2, 3, 5):
            L.put(snare(L.rng, 210, 0.12, 0.9), b + k, 0.2 if k in (0, 3) else 0.12, 0.2)
        L.put(snare(L.rng, 210, 0.08, 0.7), b + 5.5, 0.08, 0.2)
        if bar % 4 == 0:
            L.put(crash(L.rng, 1.6), b, 0.22, 0.3)
    return L.render(0.5)


TRACKS = {
    "Playful LOOP NO MELODY": track_playful,
    "Tavern LOOP LIVELY": track_tavern,
    "Upbeat City LOOP": track_city,
    "Jungle LOOP": track_jungle,
    "Lab LOOP": track_lab,
    "Learning LOOP": track_learning,
    "Combat Drums 2 Loop": track_combat,
    "Harp and Pizz LOOP": track_harp,
    "Sea Battle LOOP": track_sea,
}


# ---------------------------------------------------------------- output


def write_wav(path, samples):
    pcm = array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content"), help="the content folder")
    ap.add_argument("--only", nargs="*", help="only these sounds or tracks")
    args = ap.parse_args()
    for name, make in effects().items():
        if not args.only or name in args.only:
            # Each sound draws its own noise, so one sound's change leaves the others as they were.
            write_wav(os.path.join(args.out, "sound", name + ".wav"), make(random.Random(name)))
            print("sound/" + name)
    for name, make in TRACKS.items():
        if not args.only or name in args.only:
            write_wav(os.path.join(args.out, "bgm", name + ".wav"), make())
            print("bgm/" + name)


if __name__ == "__main__":
    main()
