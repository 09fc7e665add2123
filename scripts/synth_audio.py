#!/usr/bin/env python3
"""Synthesises the game's sound effects and music into content/sound/ and content/bgm/, and checks them.

Everything is made here from oscillators, struck and plucked partials, noise and filters, with nothing read from
outside, so the same run always makes the same sound. Effects are mono 16-bit WAV; music tracks are stereo Ogg
Vorbis (encoded by oggenc with a fixed stream serial), all at 44100 Hz. Each track is a loop of a few minutes in
sections that come back varied; its note tails and its reverb wrap round the end, so the loop has no seam.

Every sound is mastered to a loudness measured as ITU-R BS.1770 does (K-weighting, 400 ms blocks, gating):
music tracks to one integrated loudness, effects to one lower reference on their loudest 400 ms, and nothing
above the true-peak ceiling. The figures are printed and kept in scripts/audio_levels.json with the length of
each file, its mastering gain and a hash of the samples the synthesis made.

    scripts/synth_audio.py [--out CONTENT_DIR] [--only NAME ...]   make (and print the loudness table)
    scripts/synth_audio.py --check [--out CONTENT_DIR]              check the committed files, make nothing

The check synthesises everything again in memory and fails when a committed file is not what the synthesis
makes (effects to the last bit or one step of rounding; tracks decoded and compared with the synthesis, since
Vorbis is lossy: the match must be as close as when the file was made), when a loop's seam jumps (the step
across the wrap larger than the track's typical step), or when a loudness or peak figure is off its target.
A hash of the synthesis's samples that differs from the recorded one is reported: on the machine that made the
files it means the synthesis changed; elsewhere a maths library may round a last bit otherwise.
"""
import argparse
import hashlib
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib

try:
    import numpy as np
except ImportError:  # pragma: no cover
    # Debian's numpy lives in the system's Python, which another python3 on the path may not be.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("synth_audio: needs numpy (Debian package python3-numpy; scripts/setup.sh installs it)")

SR = 44100
TAU = 2 * math.pi

MUSIC_LUFS = -18.0        # integrated loudness of every track (the mix keeps room for the effects)
EFFECT_LUFS = -21.0       # loudest 400 ms of every effect: 3 LU under the music
TRUE_PEAK_CEILING = -1.0  # dBTP, nothing louder (measured on the decoded file)
MUSIC_TOLERANCE = 1.0     # LU either side of MUSIC_LUFS, as decoded
EFFECT_TOLERANCE = 0.5    # LU either side of EFFECT_LUFS
OGG_QUALITY = "0"
OGG_SERIAL = 20261226     # the same stream serial every time, so the same samples make the same file
MATCH_SNR_DB = 12.0       # a decoded track against its synthesis; a different piece scores near 0
SNR_DRIFT_DB = 0.02       # how far that match, second by second, may move from when the file was made
LEVELS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "audio_levels.json")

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


CHORDS = {"maj": (0, 4, 7), "min": (0, 3, 7), "dim": (0, 3, 6), "sus4": (0, 5, 7), "maj7": (0, 4, 7, 11),
          "min7": (0, 3, 7, 10), "7": (0, 4, 7, 10), "sus2": (0, 2, 7)}
SCALES = {"major": (0, 2, 4, 5, 7, 9, 11), "minor": (0, 2, 3, 5, 7, 8, 10), "dorian": (0, 2, 3, 5, 7, 9, 10),
          "penta_minor": (0, 3, 5, 7, 10), "penta_major": (0, 2, 4, 7, 9), "harmonic": (0, 2, 3, 5, 7, 8, 11)}


def chord(root, kind="maj"):
    """The notes of a chord as MIDI numbers, root first."""
    r = midi(root)
    return [r + s for s in CHORDS[kind]]


def scale_notes(tonic, kind, lo, hi):
    """Every MIDI note of the scale between lo and hi."""
    t = midi(tonic) % 12
    return [m for m in range(lo, hi + 1) if (m - t) % 12 in SCALES[kind]]


def phrase(text):
    """ "A4:1 r:0.5 C5:0.5" → [(note or None, beats)]."""
    out = []
    for tok in text.split():
        note, beats = tok.split(":")
        out.append((None if note == "r" else note, float(beats)))
    return out


# ---------------------------------------------------------------- building blocks (numpy, mono)


def seed_of(text):
    return zlib.crc32(text.encode())


def gen(text):
    """A noise generator seeded by a name: the bit stream of PCG64 is the same on every machine."""
    return np.random.Generator(np.random.PCG64(seed_of(text)))


def secs(n):
    return np.arange(n) / SR


_tables = {}


def table(shape, harmonics):
    """One cycle of a band-limited wave with that many harmonics, 4096 points."""
    key = (shape, harmonics)
    if key not in _tables:
        size = 4096
        ph = np.arange(size) / size
        t = np.zeros(size)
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
                t += a * np.sin(TAU * h * ph)
        _tables[key] = t / (np.max(np.abs(t)) or 1.0)
    return _tables[key]


def osc(shape, freq, n, vib=0.0, vib_rate=5.0, vib_delay=0.15, glide_to=None):
    """n samples of an oscillator; vibrato in semitones after a delay; an optional exponential glide."""
    t = secs(n)
    f = np.full(n, float(freq)) if not glide_to else freq * (glide_to / freq) ** (np.arange(n) / max(1, n))
    if vib:
        depth = vib * np.clip((t - vib_delay) / 0.2, 0, 1)
        f = f * 2 ** (depth * np.sin(TAU * vib_rate * t) / 12)
    top = 1 if shape == "sine" else max(1, min(40, int(SR / 2 / (np.max(f) * 1.05))))
    tab = table(shape, top)
    size = len(tab)
    phase = (np.cumsum(f) - f[0]) / SR * size
    i = np.floor(phase)
    frac = phase - i
    i = i.astype(np.int64) % size
    return tab[i] * (1 - frac) + tab[(i + 1) % size] * frac


def env_adsr(n, attack, decay, sustain, release, hold):
    """Attack, decay to the sustain level, held until `hold` s, then released over `release` s."""
    i = np.arange(n, dtype=np.float64)
    a = max(1, int(attack * SR))
    d = max(1, int(decay * SR))
    h = max(1, int(hold * SR))
    r = max(1, int(release * SR))
    level = np.where(i < a, i / a, np.where(i < a + d, 1.0 - (1.0 - sustain) * (i - a) / d, sustain))
    held = level[min(h, n - 1)] if n else 0.0
    rel = held * np.clip(1.0 - (i - h) / r, 0, 1) ** 2
    return np.where(i < h, level, rel)


def env_exp(n, attack, seconds):
    """A fast attack, then an exponential fall to -60 dB over `seconds`."""
    i = np.arange(n, dtype=np.float64)
    a = max(1, int(attack * SR))
    return np.where(i < a, i / a, np.exp(-math.log(1000) / (seconds * SR) * (i - a)))


def _spectral(x, gain_of):
    """x through a zero-phase filter given by its gain at each frequency."""
    n = len(x)
    if n == 0:
        return x
    size = 1 << max(4, (n + 256 - 1).bit_length())
    spec = np.fft.rfft(x, size)
    f = np.fft.rfftfreq(size, 1 / SR)
    return np.fft.irfft(spec * gain_of(f), size)[:n]


def lowpass(x, cutoff, order=2):
    return _spectral(x, lambda f: 1 / np.sqrt(1 + (f / cutoff) ** (2 * order)))


def highpass(x, cutoff, order=2):
    return _spectral(x, lambda f: 1 / np.sqrt(1 + (cutoff / np.maximum(f, 1e-3)) ** (2 * order)))


def bandpass(x, freq, q):
    def gain(f):
        f = np.maximum(f, 1e-3)
        return 1 / np.sqrt(1 + q * q * (f / freq - freq / f) ** 2)
    return _spectral(x, gain)


def noise(n, g):
    return g.uniform(-1.0, 1.0, n)


def fade_ends(x, fade_in=0.002, fade_out=0.01):
    n = len(x)
    a = min(n, max(1, int(fade_in * SR)))
    b = min(n, max(1, int(fade_out * SR)))
    x = x.copy()
    x[:a] *= np.arange(a) / a
    x[n - b:] *= np.arange(b)[::-1] / b
    return x


def peak1(x):
    return x / (np.max(np.abs(x)) or 1.0)


# ---------------------------------------------------------------- instruments (each returns mono samples)

_cache = {}


def cached(fn):
    """Tuned notes are the same every time they sound: made once."""
    def wrapper(*args, **kw):
        key = (fn.__name__, args, tuple(sorted(kw.items())))
        if key not in _cache:
            _cache[key] = fn(*args, **kw)
        return _cache[key]
    return wrapper


@cached
def synth(freq, dur, shape="tri", attack=0.01, decay=0.1, sustain=0.7, release=0.15, cutoff=None, vib=0.0,
          vib_rate=5.0, detune=0.0):
    n = int((dur + release) * SR)
    x = osc(shape, freq, n, vib=vib, vib_rate=vib_rate)
    if detune:
        x = 0.5 * (x + osc(shape, freq * 2 ** (detune / 1200), n, vib=vib, vib_rate=vib_rate * 1.1))
    if cutoff:
        x = lowpass(x, cutoff)
    return x * env_adsr(n, attack, decay, sustain, release, dur)


@cached
def pluck(freq, dur, bright=0.5, ring=1.0, body=None):
    """A plucked string as decaying partials: higher ones die sooner; `ring` the fundamental's -60 dB time."""
    n = int(dur * SR)
    t = secs(n)
    out = np.zeros(n)
    top = int(min(SR * 0.45, 9000) / freq)
    for h in range(1, max(2, top) + 1):
        fh = freq * h * math.sqrt(1 + 0.00008 * h * h)
        if fh >= SR * 0.45:
            break
        amp = (1.0 / h) ** (2.1 - 1.5 * bright) * abs(math.sin(math.pi * h * 0.18))
        tau = ring / 6.9 / (1 + 0.25 * (h - 1) * (0.4 + fh / 1500))
        out += amp * np.exp(-t / tau) * np.sin(TAU * fh * t + 0.7 * h)
    if body:
        out = lowpass(out, body)
    return fade_ends(peak1(out), 0.001, 0.01)


@cached
def bell(freq, dur, ratio=3.5, index=2.0, seconds=1.2):
    """An FM bell: the brightness dies away faster than the tone."""
    n = int(dur * SR)
    t = secs(n)
    kb = math.log(1000) / (seconds * 0.4)
    mod = index * np.exp(-kb * t) * np.sin(TAU * freq * ratio * t)
    return fade_ends(env_exp(n, 0.002, seconds) * np.sin(TAU * freq * t + mod), 0.002, 0.01)


@cached
def marimba(freq, dur):
    n = int(dur * SR)
    t = secs(n)
    x = env_exp(n, 0.002, 0.6) * np.sin(TAU * freq * t) + 0.35 * env_exp(n, 0.001, 0.12) * np.sin(
        TAU * freq * 3.93 * t)
    return fade_ends(x, 0.001, 0.01)


@cached
def pad(freq, dur, cutoff=1200, attack=0.6):
    return synth(freq, dur, "saw", attack, 0.3, 0.8, 0.8, cutoff=cutoff, detune=9, vib=0.05, vib_rate=0.7)


def kick(g, punch=1.0, low=45.0, seconds=0.35):
    n = int(seconds * SR)
    t = secs(n)
    f = low + (150 * punch - low) * np.exp(-t / 0.03)
    x = np.sin(TAU * np.cumsum(f) / SR) * np.exp(-t / (seconds * 0.35))
    c = int(0.004 * SR)
    x[:c] += 0.3 * lowpass(noise(c, g), 3000)
    return fade_ends(x, 0.0005, 0.01)


def snare(g, tone=190.0, seconds=0.18, snap=1.0):
    n = int(seconds * SR)
    t = secs(n)
    x = snap * 0.8 * highpass(noise(n, g), 900) * np.exp(-t / (seconds * 0.3)) + 0.5 * np.sin(
        TAU * tone * t) * np.exp(-t / 0.03)
    return fade_ends(x, 0.0005, 0.01)


def hat(g, seconds=0.05, cutoff=6000):
    n = int(seconds * SR)
    return fade_ends(highpass(noise(n, g), cutoff) * env_exp(n, 0.001, seconds), 0.0005, 0.005)


def shaker(g, seconds=0.07):
    n = int(seconds * SR)
    return fade_ends(1.5 * bandpass(noise(n, g), 5500, 1.2) * env_adsr(n, 0.02, 0.03, 0.2, 0.02, seconds * 0.5))


def tom(freq, g, seconds=0.4, skin=0.15):
    n = int(seconds * SR)
    t = secs(n)
    f = freq * (1 + 0.5 * np.exp(-t / 0.02))
    x = np.sin(TAU * np.cumsum(f) / SR) * np.exp(-t / (seconds * 0.3))
    m = int(0.03 * SR)
    x[:m] += skin * lowpass(noise(m, g), 2500) * env_exp(m, 0.001, 0.03)
    return fade_ends(x, 0.0005, 0.01)


@cached
def woodblock(freq=800.0, seconds=0.06):
    n = int(seconds * SR)
    t = secs(n)
    x = (np.sin(TAU * freq * t) + 0.5 * np.sin(TAU * freq * 2.7 * t)) * np.exp(-t / 0.012)
    return fade_ends(x, 0.0005, 0.005)


def crash(g, seconds=1.4):
    n = int(seconds * SR)
    return fade_ends(0.7 * highpass(noise(n, g), 4000) * env_exp(n, 0.002, seconds), 0.001, 0.05)


def clap(g):
    n = int(0.2 * SR)
    i = np.arange(n)
    e = np.zeros(n)
    for burst in (0.0, 0.009, 0.018):
        b = int(burst * SR)
        k = np.where(i >= b, np.exp(-np.maximum(i - b, 0) / ((0.012 if burst < 0.018 else 0.06) * SR)), 0)
        e = np.maximum(e, k)
    return fade_ends(2.0 * bandpass(noise(n, g), 1500, 0.8) * e, 0.0005, 0.01)


# ---------------------------------------------------------------- loudness (ITU-R BS.1770 style)


def _biquad_response(b, a, f):
    z = np.exp(-1j * TAU * f / SR)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_weighting(f):
    """The complex gain of the K-weighting (high shelf, then the low cut) at these frequencies."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / SR)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = _biquad_response(((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0),
                             (1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0), f)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / SR)
    a0 = 1 + k / q + k * k
    low = _biquad_response((1, -2, 1), (1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0), f)
    return shelf * low


_k_cache = {}


def _k_of_size(size):
    if size not in _k_cache:
        _k_cache.clear()
        _k_cache[size] = k_weighting(np.fft.rfftfreq(size, 1 / SR))
    return _k_cache[size]


def _weighted(channels, loop):
    """Each channel K-weighted: round the loop for a loop (its steady state), else with silence after it."""
    out = []
    for x in channels:
        n = len(x)
        size = n if loop else 1 << (n + SR).bit_length()
        spec = np.fft.rfft(x, size)
        out.append(np.fft.irfft(spec * _k_of_size(size), size)[:n if loop else size])
    return out


def _block_powers(weighted, loop, hop):
    """Mean square summed over channels, in 400 ms blocks every `hop` seconds (round the end for a loop)."""
    total = sum(w * w for w in weighted)
    n = len(total)
    block = int(0.4 * SR)
    step = max(1, int(hop * SR))
    if loop:
        ext = np.concatenate([total, total[:block]])
    else:
        ext = np.concatenate([total, np.zeros(max(0, block - n))])
        n = max(1, len(ext) - block + 1)
    csum = np.concatenate([[0.0], np.cumsum(ext)])
    starts = np.arange(0, n, step)
    return (csum[starts + block] - csum[starts]) / block


def lufs(power):
    return -0.691 + 10 * math.log10(power) if power > 0 else -float("inf")


def integrated_loudness(channels, loop):
    """Gated integrated loudness: 400 ms blocks with 75 % overlap, gates at -70 LUFS and 10 LU under."""
    z = _block_powers(_weighted(channels, loop), loop, 0.1)
    z = z[z > 10 ** ((-70 + 0.691) / 10)]
    if len(z) == 0:
        return -float("inf")
    rel = lufs(np.mean(z)) - 10
    z = z[z > 10 ** ((rel + 0.691) / 10)]
    return lufs(np.mean(z))


def momentary_max(channels):
    """The loudest 400 ms of a short sound (blocks every 10 ms, silence round it)."""
    return lufs(np.max(_block_powers(_weighted(channels, False), False, 0.01)))


_phases = []


def _interpolators():
    """Four phases of a windowed-sinc filter, 24 taps each: the samples a quarter, a half and three quarters on."""
    if not _phases:
        k = np.arange(-11, 13)
        for p in range(4):
            x = k - p / 4
            w = np.kaiser(len(k) + 1, 6.0)[:len(k)] if p else None
            _phases.append(np.sinc(x) * (w if w is not None else 1))
    return _phases


def true_peak(channels, loop):
    """dBTP: the highest peak of the signal upsampled four times (polyphase windowed-sinc interpolation)."""
    top = 0.0
    for x in channels:
        pad = 12
        ext = np.concatenate([x[-pad:], x, x[:pad]]) if loop else np.concatenate([np.zeros(pad), x, np.zeros(pad)])
        top = max(top, float(np.max(np.abs(x))))
        for h in _interpolators()[1:]:
            y = np.convolve(ext, h[::-1], mode="valid")
            top = max(top, float(np.max(np.abs(y))))
    return 20 * math.log10(top) if top > 0 else -float("inf")


def seam_steps(channels):
    """The step across the loop's wrap and the track's typical step (the 99th percentile of its steps)."""
    wrap = max(abs(float(x[0] - x[-1])) for x in channels)
    typical = min(float(np.percentile(np.abs(np.diff(x)), 99)) for x in channels)
    return wrap, typical


# ---------------------------------------------------------------- mastering


def soft_limit(x, ceiling):
    """Peaks over 70 % of the ceiling are rounded off towards it; everything under stays as it was."""
    knee = 0.7 * ceiling
    over = np.abs(x) > knee
    y = x.copy()
    room = ceiling - knee
    y[over] = np.sign(x[over]) * (knee + room * np.tanh((np.abs(x[over]) - knee) / room))
    return y


def master(channels, target, loop, measure, gain=None):
    """(samples, gain): gain to the target loudness with the peaks limited under the ceiling; a few rounds,
    since limiting takes a little loudness away. A gain found before (kept in the levels file) is used as it
    is, so a check makes the same samples without measuring again."""
    ceiling = 10 ** ((TRUE_PEAK_CEILING - 1.6) / 20)  # headroom for the codec and inter-sample peaks
    if gain is not None:
        return [soft_limit(x * gain, ceiling) for x in channels], gain
    gain = 1.0
    out = channels
    for _ in range(6):
        out = [soft_limit(x * gain, ceiling) for x in channels]
        level = measure(out)
        if abs(level - target) < 0.05:
            break
        gain *= 10 ** ((target - level) / 20)
    return out, gain


# ---------------------------------------------------------------- effects


def sfx_click(g):
    n = int(0.08 * SR)
    t = secs(n)
    x = np.sin(TAU * 1900 * t) * np.exp(-t / 0.012) + 0.4 * np.sin(TAU * 3100 * t) * np.exp(-t / 0.005) + \
        0.3 * np.sin(TAU * 950 * t) * np.exp(-t / 0.02)
    m = int(0.004 * SR)
    x[:m] += 0.3 * highpass(noise(m, g), 3000) * env_exp(m, 0.0005, 0.004)
    return fade_ends(x, 0.001, 0.02)


def sfx_hit(g, low, crunch, seconds):
    n = int(seconds * SR)
    t = secs(n)
    f = low * (1 + 2.5 * np.exp(-t / 0.015))
    thump = np.sin(TAU * np.cumsum(f) / SR) * np.exp(-t / (seconds * 0.25))
    x = thump + 0.7 * lowpass(noise(n, g), crunch) * np.exp(-t / 0.03)
    return fade_ends(x, 0.001, 0.02)


def sfx_coin(first, second, shine):
    n = int(0.42 * SR)
    x = np.zeros(n)
    a = bell(hz(first), 0.1, ratio=2.0, index=0.6, seconds=0.08)
    b = bell(hz(second), 0.36, ratio=2.0, index=0.6 + shine, seconds=0.3)
    x[:len(a)] += 0.7 * a
    at = int(0.065 * SR)
    x[at:at + len(b)] += b[:n - at]
    return fade_ends(x, 0.001, 0.02)


def sfx_getxp(g):
    n = int(0.28 * SR)
    x = osc("sine", hz("E6"), n, glide_to=hz("B6")) * env_exp(n, 0.005, 0.25)
    x += 0.4 * osc("sine", hz("B6"), n, glide_to=hz("E7")) * env_exp(n, 0.03, 0.2)
    x += 0.1 * highpass(noise(n, g), 7000) * env_exp(n, 0.01, 0.15)
    return fade_ends(x, 0.002, 0.02)


def sfx_arpeggio(notes, step, tail, index):
    n = int((step * len(notes) + tail) * SR)
    x = np.zeros(n)
    for k, note in enumerate(notes):
        at = int(k * step * SR)
        b = 0.8 * bell(hz(note), tail + step * (len(notes) - k), ratio=3.0, index=index, seconds=tail)
        s = 0.3 * synth(hz(note) / 2, step * 0.9, "tri", 0.005, 0.05, 0.5, 0.1)
        for part in (b, s):
            m = min(len(part), n - at)
            x[at:at + m] += part[:m]
    return fade_ends(x, 0.001, 0.02)


def sfx_lvup(g):
    arp = sfx_arpeggio(["C5", "E5", "G5", "C6"], 0.08, 0.2, 1.2)
    n = int(1.1 * SR)
    out = np.zeros(n)
    out[:len(arp)] += 0.8 * peak1(arp)
    at = int(0.34 * SR)
    for note in ("C5", "E5", "G5", "C6", "E6"):
        s = synth(hz(note), 0.35, "saw", 0.02, 0.1, 0.6, 0.35, cutoff=2500, vib=0.15, vib_rate=6, detune=7)
        m = min(len(s), n - at)
        out[at:at + m] += 0.25 * s[:m]
    out[at:] += 0.08 * highpass(noise(n - at, g), 6000) * env_exp(n - at, 0.05, 0.6)
    return fade_ends(out, 0.002, 0.02)


def sfx_voice(g, f_start, f_end, formants, seconds, breath):
    """A short cry: a buzzing voice through three vowel formants, falling in pitch and fading."""
    n = int(seconds * SR)
    src = osc("saw", f_start, n, vib=0.3, vib_rate=7.0, glide_to=f_end) + breath * noise(n, g)
    x = sum(gain * bandpass(src, freq, 6.0) for freq, gain in formants)
    return fade_ends(x * env_adsr(n, 0.03, 0.08, 0.75, seconds * 0.55, seconds * 0.4), 0.002, 0.05)


def sfx_squeak(g):
    n = int(0.26 * SR)
    x = np.zeros(n)
    for at, (a, b, c), gain in ((0.0, (1900, 3300, 2500), 1.0), (0.12, (2100, 3600, 2700), 0.8)):
        m = int(0.11 * SR)
        half = m // 2
        seg = np.concatenate([osc("sine", a, half, glide_to=b), osc("sine", b, m - half, glide_to=c)])
        seg = seg + 0.2 * seg * seg  # a little second harmonic: a reedy chirp
        s = int(at * SR)
        x[s:s + m] += gain * seg * env_adsr(m, 0.01, 0.03, 0.8, 0.04, 0.07)
    return fade_ends(highpass(x, 120), 0.002, 0.02)


def sfx_smith(g):
    n = int(0.5 * SR)
    t = secs(n)
    x = np.zeros(n)
    for ratio, gain, sec in ((1.0, 1.0, 0.45), (2.76, 0.6, 0.3), (5.4, 0.4, 0.18), (8.93, 0.25, 0.1)):
        x += gain * np.sin(TAU * 620 * ratio * t) * env_exp(n, 0.0005, sec)
    m = int(0.02 * SR)
    x[:m] += 0.8 * highpass(noise(m, g), 2000) * env_exp(m, 0.0005, 0.02)
    return fade_ends(x, 0.0005, 0.02)


VOWELS = {  # (formant frequency, gain): "uh", "ah", "oh"
    "uh": [(640, 1.0), (1190, 0.5), (2390, 0.2)],
    "ah": [(730, 1.0), (1090, 0.6), (2440, 0.2)],
    "oh": [(500, 1.0), (850, 0.5), (2400, 0.15)],
}


def effects():
    """name → function(noise generator) → mono samples."""
    out = {
        "click": sfx_click,
        "hit1": lambda g: sfx_hit(g, 90, 2200, 0.18),
        "hit2": lambda g: sfx_hit(g, 110, 3200, 0.16),
        "hit3": lambda g: sfx_hit(g, 70, 1500, 0.28),
        "coin1": lambda g: sfx_coin("B5", "E6", 0.4),
        "coin2": lambda g: sfx_coin("C6", "G6", 0.6),
        "coin3": lambda g: sfx_coin("A5", "E6", 0.8),
        "getXp": sfx_getxp,
        "loot": lambda g: sfx_arpeggio(["G5", "B5", "D6", "G6"], 0.07, 0.3, 1.6),
        "lvUp": sfx_lvup,
        "chick_squeak": sfx_squeak,
        "smith_hit": sfx_smith,
    }
    for k, vowel in enumerate(("uh", "ah", "oh")):
        out[f"male0_death{k}"] = (lambda v, k: lambda g: sfx_voice(g, 150 - 8 * k, 82, VOWELS[v], 0.6 + 0.05 * k,
                                                                    0.25))(vowel, k)
        out[f"female0_death{k}"] = (lambda v, k: lambda g: sfx_voice(
            g, 300 - 15 * k, 180, [(f * 1.17, gn) for f, gn in VOWELS[v]], 0.55 + 0.05 * k, 0.3))(vowel, k)
    return out


# ---------------------------------------------------------------- music: a song of sections round a loop


def _add_wrapped(buf, x, start):
    n = len(buf)
    pos = 0
    m = len(x)
    while pos < m:
        s = (start + pos) % n
        k = min(m - pos, n - s)
        buf[s:s + k] += x[pos:pos + k]
        pos += k


def impulse(g, seconds, bright):
    """A stereo room: decorrelated noise tails falling to -60 dB over `seconds`, darker as they die."""
    m = int(seconds * SR)
    t = secs(m)
    out = []
    for _ in range(2):
        nz = noise(m, g)
        ir = lowpass(nz * np.exp(-6.9 * t / (seconds * 0.5)), bright) * 0.6 + \
            lowpass(nz * np.exp(-6.9 * t / seconds), bright * 0.4)
        ir[:int(0.012 * SR)] = 0  # pre-delay
        out.append(ir / math.sqrt(float(np.sum(ir * ir))))
    return out


class Song:
    """A loop of whole bars in named sections. Notes that ring past the end wrap to the beginning and the
    reverb runs round the loop, so the end flows into the start without a seam."""

    def __init__(self, name, bpm, meter, form):
        self.name = name
        self.spb = 60.0 / bpm
        self.meter = meter  # beats in a bar
        self.form = form    # [(label, [(root, kind) for each bar])]
        self.bars = sum(len(p) for _, p in form)
        self.n = int(round(self.bars * meter * self.spb * SR))
        self.dry = [np.zeros(self.n), np.zeros(self.n)]
        self.wet = [np.zeros(self.n), np.zeros(self.n)]
        self.rng = random.Random(name)  # choices of notes and variations
        self.g = gen(name)              # noise of the drums

    def seconds(self, beats):
        return beats * self.spb

    def sections(self):
        """(label, first beat, progression, index of the label's repeat)."""
        beat = 0
        seen = {}
        for label, prog in self.form:
            base = label.rstrip("0123456789'")
            k = seen.get(base, 0)
            seen[base] = k + 1
            yield label, beat, prog, k
            beat += len(prog) * self.meter

    def put(self, x, beat, gain=1.0, pan=0.0, reverb=0.2):
        start = int(round(beat * self.spb * SR)) % self.n
        angle = (max(-1.0, min(1.0, pan)) + 1) * math.pi / 4
        gl, gr = math.cos(angle) * math.sqrt(2), math.sin(angle) * math.sqrt(2)
        for ch, gch in ((0, gl), (1, gr)):
            _add_wrapped(self.dry[ch], x * (gain * gch), start)
            if reverb:
                _add_wrapped(self.wet[ch], x * (gain * gch * reverb), start)

    def line(self, notes, first, voice, gain, pan=0.0, reverb=0.25):
        """Notes [(beat, midi or None, beats)] from the beat `first`, each made by voice(freq, seconds)."""
        for beat, m, beats in notes:
            if m is not None:
                self.put(voice(hz(m), self.seconds(beats)), first + beat, gain, pan, reverb)

    def render(self, room=1.4, bright=5000, wet=0.5):
        n = self.n
        irs = impulse(gen(self.name + "/room"), room, bright)
        out = []
        for ch in range(2):
            m = len(irs[ch])
            size = 1 << (n + m).bit_length()
            y = np.fft.irfft(np.fft.rfft(self.wet[ch], size) * np.fft.rfft(irs[ch], size), size)
            tail = y[:n].copy()
            tail[:m] += y[n:n + m]  # what rings past the end, round to the start
            mix = self.dry[ch] + wet * tail
            spec = np.fft.rfft(mix)  # the loop as one period: no rumble under 30 Hz
            f = np.fft.rfftfreq(n, 1 / SR)
            out.append(np.fft.irfft(spec / np.sqrt(1 + (30 / np.maximum(f, 1e-3)) ** 4), n))
        return out


# ---------------------------------------------------------------- music: lines and their variations


def compose_line(rng, prog, meter, pool, rhythms, start, rest=0.08, strong=(0,)):
    """A tune over a progression: chord tones on the strong beats, steps of the scale between them."""
    notes = []
    prev = start
    for bar, (root, kind) in enumerate(prog):
        tones = {m % 12 for m in chord(root, kind)}
        pos = 0.0
        rhythm = rng.choice(rhythms)
        for dur in rhythm:
            if pos > 0 and rng.random() < rest:
                notes.append((bar * meter + pos, None, dur))
                pos += dur
                continue
            if pos in strong or bar == len(prog) - 1 and pos + dur >= meter:
                cands = [m for m in pool if m % 12 in tones and abs(m - prev) <= 7] or \
                    sorted((m for m in pool if m % 12 in tones), key=lambda m: abs(m - prev))[:2]
                weights = [1.0 / (1 + abs(m - prev)) for m in cands]
                new = rng.choices(cands, weights)[0]
            else:
                i = min(range(len(pool)), key=lambda k: abs(pool[k] - prev))
                middle = len(pool) // 2
                step = rng.choice([-2, -1, -1, 1, 1, 2])
                if (i > middle + 3 and step > 0) or (i < middle - 3 and step < 0):
                    step = -step
                new = pool[max(0, min(len(pool) - 1, i + step))]
            notes.append((bar * meter + pos, new, dur))
            prev = new
            pos += dur
    return notes


def vary(rng, notes, pool, amount):
    """The same tune told again: some notes turn into a neighbour and back, some move a step, some leap an
    octave; the rhythm of the bars stays, so it is still the same tune."""
    out = []
    for beat, m, dur in notes:
        r = rng.random()
        if m is None:
            out.append((beat, m, dur))
        elif r < amount * 0.3 and dur >= 1:
            i = min(range(len(pool)), key=lambda k: abs(pool[k] - m))
            nb = pool[min(len(pool) - 1, i + 1)]
            out += [(beat, nb, dur / 2), (beat + dur / 2, m, dur / 2)]
        elif r < amount * 0.55:
            i = min(range(len(pool)), key=lambda k: abs(pool[k] - m))
            out.append((beat, pool[max(0, min(len(pool) - 1, i + rng.choice([-1, 1])))], dur))
        elif r < amount * 0.65 and m + 12 <= pool[-1]:
            out.append((beat, m + 12, dur))
        else:
            out.append((beat, m, dur))
    return out


def bars_of(prog, times):
    return [c for c in prog for _ in range(times)] if times > 1 else list(prog) * 1


def chords_of(text):
    """ "C:maj Am Fmaj7 G7" → [("C3", "maj"), ...]: roots in octave 3 (F and above in octave 2)."""
    out = []
    for tok in text.split():
        root = tok[0] + (tok[1] if len(tok) > 1 and tok[1] in "#b" else "")
        kind = tok[len(root):] or "maj"
        kind = {"m": "min", "m7": "min7"}.get(kind, kind)
        octave = 2 if NOTE_INDEX[root[0]] >= 5 else 3
        out.append((root + str(octave), kind))
    return out


# ---------------------------------------------------------------- music: the nine tracks


def tunes(song, bases, pool, rhythms, start, rest=0.08, strong=(0,)):
    """One tune per section kind (by its letter), told again varied at each repeat: {label: notes}."""
    made = {}
    out = {}
    for label, _, prog, k in song.sections():
        base = label[0]
        if base not in bases:
            continue
        if base not in made:
            made[base] = compose_line(song.rng, prog, song.meter, pool, rhythms, start, rest, strong)
        out[label] = made[base] if k == 0 else vary(song.rng, made[base], pool, min(0.8, 0.3 + 0.2 * k))
    return out


def track_playful():
    # Town, no melody: a bouncing bass, plucked off-beat chords, marimba stabs, wood, shaker and claps.
    A, B, C = chords_of("C Am F G C Am Dm G"), chords_of("F G Em Am F G C C"), chords_of("Am F C G Am F D7 G")
    S = Song("Playful LOOP NO MELODY", 112, 4, [("A", A), ("A1", A), ("B", B), ("A2", A), ("C", C), ("A3", A)])
    basses = [((0, 0, 0.5), (1.5, 7, 0.4), (2, 0, 0.5), (3, 12, 0.25), (3.5, 7, 0.4)),
              ((0, 0, 0.75), (1, 12, 0.25), (1.5, 7, 0.5), (2.5, 0, 0.5), (3.5, 4, 0.4)),
              ((0, 0, 0.5), (0.75, 0, 0.25), (2, 7, 0.5), (3, 9, 0.5), (3.5, 11, 0.4))]
    for label, first, prog, k in S.sections():
        part = label[0]
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 4
            notes = chord(root, kind)
            last = bar == len(prog) - 1
            pattern = basses[(k + (1 if part == "B" else 0) + (bar % 4 == 3)) % len(basses)]
            if part == "C" and bar < 4:
                pattern = ((0, 0, 1.5), (2, 7, 1.5))
            for beat, step, dur in pattern:
                S.put(synth(hz(notes[0] + step), S.seconds(dur), "tri", 0.005, 0.08, 0.6, 0.08), b + beat, 0.55, 0,
                      0.05)
            offs = (0.5, 1.5, 2.5, 3.5) if part != "B" else (0.5, 1.5, 2.5, 3.25, 3.5)
            for beat in offs:
                for m in notes[:3]:
                    S.put(pluck(hz(m + 12), 0.35, 0.7, 0.5, 3000), b + beat, 0.13, -0.35, 0.3)
            if part in "BC" or k >= 1:  # marimba stabs answer the chords, a chord tone each, no tune
                for beat in ((3.5,) if part != "B" else (1.75, 3.5)):
                    m = notes[(bar + k) % 3] + 24
                    S.put(marimba(hz(m), 0.5), b + beat, 0.22, 0.4, 0.3)
            if not (part == "C" and bar < 4):
                for beat in (0, 2) if not (k >= 2 and bar % 2) else (0, 1.5, 2):
                    S.put(kick(S.g, 0.8, 50, 0.25), b + beat, 0.5, 0, 0)
            for beat in (1, 3):
                S.put(woodblock(900 if beat == 1 else 760), b + beat, 0.25, 0.2, 0.2)
                if part != "A" or k >= 2:
                    S.put(clap(S.g), b + beat, 0.22, -0.1, 0.3)
            for j in range(8):
                S.put(shaker(S.g), b + j * 0.5, 0.2 if j % 2 else 0.1, 0.45, 0.05)
            if last:  # a fill of wood into the next section
                for j, beat in enumerate((2.5, 2.83, 3.17, 3.5, 3.75)):
                    S.put(woodblock(1300 - 80 * j, 0.04), b + beat, 0.16, -0.3 + 0.15 * j, 0.2)
            else:
                S.put(woodblock(1300, 0.04), b + 3.75, 0.12, 0.3, 0.2)
    return S.render(0.9, 5000, 0.35)


def track_tavern():
    # Tavern jig in 6/8 (the beat is an eighth): fiddle tune, lute oom-pa-pa, frame drum, tambourine.
    A = chords_of("D G D A D G A D D G D A Bm G A D")
    B = chords_of("Bm G D A Bm G Em A Bm G D A G A D D")
    C = chords_of("G A D Bm G A D D G A Bm F#m G A D D")
    S = Song("Tavern LOOP LIVELY", 300, 6, [("A", A), ("A1", A), ("B", B), ("A2", A), ("C", C), ("A3", A)])
    pool = scale_notes("D4", "major", midi("D4"), midi("B5"))
    lines = tunes(S, "AB", pool, [(1, 1, 1, 1, 1, 1), (2, 1, 2, 1), (1, 1, 1, 3), (2, 1, 1, 1, 1), (3, 2, 1)],
                  midi("A4"), 0.03, (0, 3))
    whistle_line = compose_line(S.rng, C, 6, scale_notes("D5", "major", midi("D5"), midi("D6")),
                                [(3, 3), (2, 1, 3), (1, 1, 1, 3)], midi("F#5"), 0.1, (0, 3))

    def fiddle(f, d):
        return synth(f, d * 0.92, "saw", 0.015, 0.05, 0.8, 0.06, cutoff=2600, vib=0.12, vib_rate=6.0)

    def whistle(f, d):
        return synth(f, d * 0.9, "sine", 0.03, 0.05, 0.85, 0.1, vib=0.15, vib_rate=5.5)

    for label, first, prog, k in S.sections():
        if label in lines:
            S.line(lines[label], first, fiddle, 0.33, 0.15, 0.3)
        else:
            S.line(whistle_line, first, whistle, 0.3, 0.2, 0.35)
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 6
            notes = chord(root, kind)
            low = notes[0] - 12 if notes[0] > 50 else notes[0]
            for beat, what in ((0, "bass"), (1, "chord"), (2, "chord"), (3, "fifth"), (4, "chord"), (5, "chord")):
                if what == "bass":
                    S.put(pluck(hz(low), 0.5, 0.4, 0.9), b + beat, 0.5, -0.05, 0.15)
                elif what == "fifth":
                    S.put(pluck(hz(low + 7), 0.5, 0.4, 0.9), b + beat, 0.45, -0.05, 0.15)
                elif not (k >= 1 and beat == 5 and bar % 2):
                    for m in notes:
                        S.put(pluck(hz(m + 12), 0.25, 0.6, 0.35), b + beat, 0.11, -0.4, 0.25)
            S.put(tom(70, S.g, 0.3, 0.3), b, 0.6, 0, 0.1)
            S.put(tom(90, S.g, 0.2, 0.4), b + 3, 0.45, 0, 0.1)
            for beat in (2, 5) if k == 0 else (1, 2, 4, 5):
                S.put(shaker(S.g, 0.08), b + beat, 0.2 if beat in (2, 5) else 0.1, 0.4, 0.1)
            if bar == len(prog) - 1:
                for j in range(6):
                    S.put(tom(120 + 10 * j, S.g, 0.12, 0.5), b + j, 0.18 + 0.03 * j, -0.2, 0.1)
    return S.render(1.0, 4500, 0.4)


def track_city():
    # Upbeat city: four-on-the-floor, syncopated electric piano, octave bass, a bell tune; a breakdown.
    A, B, C = (chords_of("Fmaj7 Dm7 Bbmaj7 C7 Fmaj7 Dm7 Gm7 C7"), chords_of("Bbmaj7 C7 Am7 Dm7 Gm7 Am7 Bbmaj7 C7"),
               chords_of("Dm7 Bbmaj7 Fmaj7 C7 Dm7 Bbmaj7 Gm7 C7"))
    S = Song("Upbeat City LOOP", 124, 4, [("A", A), ("A1", A), ("B", B), ("A2", A), ("C", C), ("B1", B),
                                          ("A3", A)])
    pool = scale_notes("F4", "major", midi("C5"), midi("F6"))
    lines = tunes(S, "AB", pool, [(0.5, 0.5, 1, 0.5, 0.5, 1), (1, 0.5, 0.5, 2), (0.5, 1, 0.5, 1, 1), (1.5, 0.5, 2)],
                  midi("A5"), 0.1, (0, 2))
    comps = [((0, 1.2), (1.5, 0.9), (2.5, 1.3)), ((0, 0.4), (0.75, 0.6), (2, 0.4), (2.75, 1.0)),
             ((0.5, 0.9), (1.5, 0.5), (2.5, 0.4), (3.5, 0.4))]
    for label, first, prog, k in S.sections():
        part = label[0]
        if label in lines:
            S.line(lines[label], first, lambda f, d: bell(f, d + 0.5, ratio=1.0, index=1.5, seconds=0.9), 0.3,
                   0.1, 0.35)
        breakdown = part == "C"
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 4
            notes = chord(root, kind)
            for beat, dur in comps[(k + bar // 4 + (part == "B")) % len(comps)]:
                for m in notes:
                    S.put(bell(hz(m + 12), S.seconds(dur) + 0.3, ratio=1.0, index=0.8, seconds=0.7), b + beat, 0.08,
                          -0.3, 0.3)
            if breakdown:
                for m in notes:
                    S.put(pad(hz(m + 12), S.seconds(4), 1500, 0.4), b, 0.07, 0.2, 0.5)
                if bar >= 4:
                    for beat in range(4):
                        S.put(kick(S.g, 0.6, 50, 0.2), b + beat, 0.25 + 0.05 * (bar - 4), 0, 0)
                continue
            for j in range(8):
                m = notes[0] - 12 + (12 if j % 2 else 0)
                if k >= 1 and j == 7:
                    m = notes[2] - 12
                S.put(synth(hz(m), S.seconds(0.4), "square", 0.005, 0.1, 0.5, 0.05, cutoff=900), b + j * 0.5, 0.3, 0,
                      0)
            for beat in range(4):
                S.put(kick(S.g), b + beat, 0.7, 0, 0)
                S.put(hat(S.g, 0.04), b + beat + 0.25, 0.08, 0.35, 0)
                S.put(hat(S.g, 0.16 if beat % 2 else 0.05, 7000), b + beat + 0.5, 0.18, 0.35, 0.05)
                if part == "B" and beat % 2:
                    S.put(hat(S.g, 0.03), b + beat + 0.75, 0.06, 0.4, 0)
            for beat in (1, 3):
                S.put(clap(S.g), b + beat, 0.4, -0.05, 0.3)
            if bar == len(prog) - 1:
                for j in range(4):
                    S.put(snare(S.g, 230, 0.1, 0.8), b + 3 + j * 0.25, 0.12 + 0.04 * j, -0.15, 0.2)
        if part == "A" and k == 0:
            S.put(crash(S.g), first, 0.2, 0.3, 0.3)
    return S.render(1.2, 5500, 0.35)


def track_jungle():
    # Jungle: marimba ostinato over a pentatonic flute, toms and shakers, a low drone, bird calls.
    A, B, C = chords_of("Am G F Em Am G F Em"), chords_of("F G Am Am F G Em Em"), chords_of("Dm Am Dm Em Dm Am F Em")
    S = Song("Jungle LOOP", 100, 4, [("A", A), ("A1", A), ("B", B), ("A2", A), ("C", C), ("A3", A)])
    pool = scale_notes("A4", "penta_minor", midi("A4"), midi("E6"))
    lines = tunes(S, "AB", pool, [(2, 1, 1), (1.5, 0.5, 2), (1, 1, 1.5, 0.5), (4,), (0.5, 0.5, 1, 2)], midi("E5"),
                  0.15, (0, 2))
    osts = [(0, 7, 12, 15, 7, 12, 15, 19), (0, 12, 7, 15, 12, 19, 15, 12), (0, 7, 15, 12, 19, 12, 7, 15)]

    def flute(f, d):
        return synth(f, d * 0.95, "sine", 0.05, 0.1, 0.8, 0.2, vib=0.2, vib_rate=5.5)

    for label, first, prog, k in S.sections():
        part = label[0]
        if label in lines:
            S.line(lines[label], first, flute, 0.3, 0.15, 0.45)
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 4
            notes = chord(root, kind)
            base = notes[0] + 12
            ost = osts[(k + (part == "B")) % len(osts)]
            for j, step in enumerate(ost):
                if part == "C" and j % 2:
                    continue
                step = step if kind != "maj" or step % 12 != 3 else step + 1  # major chords: the major third
                S.put(marimba(hz(base + step), 0.6), b + j * 0.5, 0.26 if j % 2 == 0 else 0.18, -0.3, 0.25)
            S.put(synth(hz(notes[0] - 12), S.seconds(4) - 0.1, "tri", 0.3, 0.2, 0.8, 0.3, cutoff=600), b, 0.3, 0, 0.1)
            toms = ((0, 80, 0.6), (1.5, 80, 0.45), (2.5, 120, 0.4), (3, 160, 0.35), (3.75, 160, 0.25))
            if k % 2 == 1 or part == "B":
                toms = ((0, 80, 0.6), (0.75, 120, 0.3), (1.5, 80, 0.45), (2, 100, 0.3), (2.5, 120, 0.4),
                        (3.25, 160, 0.3), (3.5, 160, 0.25))
            if part != "C" or bar >= 4:
                for beat, f, gn in toms:
                    S.put(tom(f, S.g, 0.35), b + beat, gn, 0.1 * (f - 120) / 40, 0.15)
            for j in range(16):
                S.put(shaker(S.g, 0.05), b + j * 0.25, 0.16 if j % 4 == 2 else 0.08, 0.45, 0.05)
            S.put(woodblock(1500, 0.03), b + 1, 0.1, -0.4, 0.3)
            if part == "C" and bar % 2 == 0:  # birds in the canopy
                f0 = 2200 + 300 * (bar % 3)
                call = osc("sine", f0, int(0.18 * SR), glide_to=f0 * 1.4) * env_adsr(int(0.18 * SR), 0.01, 0.05,
                                                                                        0.7, 0.05, 0.12)
                S.put(call, b + 2.5, 0.08, 0.6 if bar % 4 else -0.6, 0.6)
                S.put(call[::-1].copy(), b + 2.75, 0.06, 0.6 if bar % 4 else -0.6, 0.6)
            if bar == len(prog) - 1:
                for j in range(6):
                    S.put(tom(100 + 15 * j, S.g, 0.2), b + 2.5 + j * 0.25, 0.25 + 0.04 * j, -0.3 + 0.12 * j, 0.15)
    return S.render(1.6, 4500, 0.45)


def track_lab():
    # Lab: a filtered square arpeggio in sixteenths, a slow pad, a pulsing bass, ticks and blips.
    A, B, C = chords_of("Em C Am B Em C Am B"), chords_of("C D Bm Em C D B B"), chords_of("Am Em C B Am Em C B")
    S = Song("Lab LOOP", 110, 4, [("A", A), ("A1", A), ("B", B), ("A2", A), ("C", C), ("A3", A)])
    pool = scale_notes("E4", "harmonic", midi("E5"), midi("E6"))
    lines = tunes(S, "B", pool, [(1, 1, 2), (0.5, 0.5, 1, 2), (2, 2)], midi("B5"), 0.2, (0, 2))
    shapes = [(0, 1, 2, 3, 2, 1), (0, 2, 1, 3), (3, 2, 1, 0, 1, 2), (0, 1, 2, 3)]
    for label, first, prog, k in S.sections():
        part = label[0]
        if label in lines:
            S.line(lines[label], first, lambda f, d: synth(f, d * 0.9, "square", 0.02, 0.1, 0.6, 0.2, cutoff=1800,
                                                          vib=0.1, vib_rate=5), 0.18, 0.2, 0.45)
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 4
            notes = chord(root, kind)
            arp = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[0] + 24]
            shape = shapes[(k + bar // 2 + (part == "C")) % len(shapes)]
            for j in range(16):
                m = arp[shape[j % len(shape)]] + (12 if part == "A" and k >= 2 and j % 8 == 7 else 0)
                cut = 1400 + 600 * (j % 4 == 0) + 150 * k
                S.put(synth(hz(m), S.seconds(0.2), "square", 0.003, 0.06, 0.3, 0.05, cutoff=cut), b + j * 0.25, 0.11,
                      -0.3 if j % 2 else 0.3, 0.35)
            for m in notes:
                S.put(pad(hz(m + 12), S.seconds(4), 900), b, 0.09, 0, 0.5)
            if part != "C" or bar >= 4:
                for j in range(8):
                    S.put(synth(hz(notes[0] - 12), S.seconds(0.35), "tri", 0.01, 0.1, 0.5, 0.05), b + j * 0.5, 0.35, 0,
                          0)
                S.put(kick(S.g, 0.7, 45, 0.3), b, 0.45, 0, 0)
                S.put(kick(S.g, 0.7, 45, 0.3), b + 2.5, 0.35, 0, 0)
                if k >= 1 or part == "B":
                    S.put(snare(S.g, 300, 0.06, 0.6), b + 3, 0.12, 0.1, 0.3)
            for j in range(16):
                S.put(hat(S.g, 0.02, 8000), b + j * 0.25, 0.09 if j % 2 else 0.05, 0.4, 0.1)
            blip = notes[2] + 36 if bar % 2 == 0 else notes[0] + 36
            S.put(bell(hz(blip), 0.5, ratio=7.1, index=3.0, seconds=0.4), b + 3.25, 0.06, -0.5 + 0.25 * (bar % 5),
                  0.6)
    return S.render(1.4, 5000, 0.45)


def track_learning():
    # Learning: a music-box tune over a soft pad, plucked bass, a quiet clock tick.
    A, B = chords_of("G Em C D G Em Am D"), chords_of("C D Bm Em C Am D D")
    S = Song("Learning LOOP", 96, 4, [("A", A), ("A1", A), ("B", B), ("A2", A), ("B1", B)])
    pool = scale_notes("G4", "major", midi("D5"), midi("D6"))
    lines = tunes(S, "AB", pool, [(0.5, 0.5, 1, 0.5, 0.5, 1), (1, 1, 2), (0.5, 0.5, 1, 2), (1, 0.5, 0.5, 1, 1)],
                  midi("G5"), 0.05, (0, 2))
    for label, first, prog, k in S.sections():
        part = label[0]
        voice = (lambda f, d: bell(f * 2, d + 0.8, ratio=5.0, index=0.8, seconds=1.0)) if part == "A" else \
            (lambda f, d: pluck(f, d + 0.6, 0.6, 1.2))
        S.line(lines[label], first, voice, 0.3 if part == "A" else 0.32, 0.1, 0.4)
        if k >= 1 and part == "A":  # an echo of the tune a sixth under, softer
            S.line([(bt + 0.5, m - 9 if m else None, d) for bt, m, d in lines[label]], first,
                   lambda f, d: bell(f, d + 0.5, ratio=3.0, index=0.5, seconds=0.8), 0.1, -0.4, 0.5)
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 4
            notes = chord(root, kind)
            for m in notes:
                S.put(synth(hz(m + 12), S.seconds(4), "tri", 0.4, 0.3, 0.7, 0.4), b, 0.09, -0.2, 0.4)
            walk = ((0, notes[0]), (2, notes[2] - 12 if notes[2] - 12 > 36 else notes[2]))
            if k >= 1:
                walk += ((3, notes[1]),)
            for beat, m in walk:
                S.put(pluck(hz(m), 0.9, 0.3, 1.4, 1500), b + beat, 0.45, 0, 0.2)
            for beat in range(4):
                S.put(woodblock(1200 if beat % 2 == 0 else 1000, 0.03), b + beat, 0.05, 0.35, 0.3)
            if part == "B" and bar % 2 == 1:
                S.put(bell(hz(notes[0] + 36), 1.2, ratio=2.0, index=0.4, seconds=1.0), b + 3.5, 0.07, 0.5, 0.6)
    return S.render(1.6, 5000, 0.45)


def track_combat():
    # Combat drums: taiko patterns, snare rolls into the turnarounds, low brass, a string ostinato.
    A, B, C = (chords_of("Dm Dm Bb C Dm Dm Bb A"), chords_of("Gm Dm Bb A Gm Dm Bb A"),
               chords_of("Dm C Bb A Dm C Bb A"))
    S = Song("Combat Drums 2 Loop", 150, 4, [("A", A), ("A1", A), ("B", B), ("B1", B), ("A2", A), ("C", C),
                                             ("A3", A), ("B2", B)])
    pool = scale_notes("D4", "harmonic", midi("A3"), midi("D5"))
    lines = tunes(S, "B", pool, [(1.5, 1.5, 1), (2, 1, 1), (3, 1), (1, 0.5, 0.5, 2)], midi("D4"), 0.05, (0, 2))
    taiko = [((0, 0.8), (0.75, 0.4), (1.5, 0.55), (2, 0.8), (3, 0.6), (3.5, 0.4)),
             ((0, 0.8), (1, 0.5), (1.5, 0.5), (2, 0.8), (2.75, 0.45), (3.25, 0.5), (3.5, 0.45)),
             ((0, 0.9), (2, 0.9), (2.5, 0.5), (3, 0.6))]

    def brass(f, d):
        return synth(f, d * 0.95, "saw", 0.04, 0.15, 0.75, 0.2, cutoff=1300, vib=0.08, vib_rate=5.0, detune=8)

    for label, first, prog, k in S.sections():
        part = label[0]
        if label in lines:
            S.line(lines[label], first, brass, 0.22, 0.0, 0.35)
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 4
            notes = chord(root, kind)
            pattern = taiko[2] if part == "C" and bar < 4 else taiko[(k + bar // 2) % 2]
            for beat, gn in pattern:
                S.put(tom(55, S.g, 0.6, 0.25), b + beat, gn, 0, 0.2)
            if part != "C" or bar >= 4:
                for beat in (1, 3):
                    S.put(snare(S.g, 200, 0.2), b + beat, 0.33, 0.1, 0.25)
            if k >= 1:
                for j in range(4):
                    S.put(tom(110 + 30 * (j % 2), S.g, 0.25, 0.3), b + 0.5 + j, 0.15, -0.4 if j % 2 else 0.4, 0.2)
            if bar % 4 == 3:
                for j in range(8):
                    S.put(snare(S.g, 220, 0.08, 0.8), b + 2 + j * 0.25, 0.12 + 0.03 * j, -0.1, 0.2)
            for j in range(8):
                step = (0, 0, 12, 0, 7, 0, 12, 10)[j] if k % 2 else 0
                S.put(synth(hz(notes[0] - 12 + step), S.seconds(0.45), "saw", 0.01, 0.1, 0.6, 0.05, cutoff=700),
                      b + j * 0.5, 0.22, -0.25, 0.1)
            if part != "B":
                for beat, dur in ((0, 1.0), (2.5, 0.5), (3, 0.9)):
                    for m in notes:
                        S.put(brass(hz(m), S.seconds(dur)), b + beat, 0.1, 0.25, 0.35)
            else:
                for m in notes:
                    S.put(pad(hz(m + 12), S.seconds(4), 1400, 0.2), b, 0.07, 0.3, 0.4)
            if bar % 4 == 0:
                S.put(crash(S.g), b, 0.22, 0.35, 0.3)
    return S.render(1.3, 4500, 0.4)


def track_harp():
    # Harp and pizzicato: rolling harp arpeggios, a pizzicato bass walking in quarters, answering pizzicato.
    A, B, C = (chords_of("Eb Cm Ab Bb Eb Cm Fm Bb"), chords_of("Ab Bb Gm Cm Ab Fm Bb Bb"),
               chords_of("Cm Gm Ab Eb Cm Fm Ab Bb"))
    S = Song("Harp and Pizz LOOP", 108, 4, [("A", A), ("A1", A), ("B", B), ("A2", A), ("C", C), ("A3", A)])
    pool = scale_notes("Eb4", "major", midi("Bb4"), midi("Bb5"))
    lines = tunes(S, "ABC", pool, [(1, 0.5, 0.5, 2), (0.5, 0.5, 1, 1, 1), (2, 1, 1), (1, 1, 2)], midi("G5"), 0.12,
                  (0, 2))
    rolls = [(0, 1, 2, 3, 4, 5, 4, 3), (0, 2, 4, 3, 5, 4, 2, 1), (5, 4, 3, 2, 1, 0, 1, 2)]
    for label, first, prog, k in S.sections():
        part = label[0]
        answer_at = 0 if part == "C" else 0.5
        S.line(lines[label], first + answer_at, lambda f, d: pluck(f, 0.35, 0.5, 0.5, 2500), 0.3, 0.3, 0.3)
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 4
            notes = chord(root, kind)
            up = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[0] + 24, notes[1] + 24, notes[2] + 24]
            roll = rolls[(k + (part == "B")) % len(rolls)]
            step = 0.5 if part != "C" or bar % 2 else 0.25
            for j in range(int(4 / step)):
                m = up[roll[j % len(roll)]]
                S.put(pluck(hz(m), 1.4, 0.45, 1.6), b + j * step, 0.18 if step == 0.5 else 0.12, -0.35, 0.45)
            walk = [notes[0], notes[2] - 12, notes[0] + 12, notes[2] - 12]
            if k >= 1 and bar % 2 == 1:
                walk = [notes[0], notes[1], notes[2], notes[1] - 12]
            for j, m in enumerate(walk):
                S.put(pluck(hz(m), 0.3, 0.35, 0.3, 1200), b + j, 0.55, 0.05, 0.2)
    return S.render(1.8, 5000, 0.5)


def track_sea():
    # Sea battle in 6/8 (the beat is an eighth): galloping low strings, a brass tune, snare march, timpani.
    A = chords_of("Dm Bb C A Dm Gm A A Dm Bb C A Dm Gm A Dm")
    B = chords_of("F C Dm A F C Bb A F C Dm A Gm Bb A A")
    C = chords_of("Bb C Dm Dm Bb C A A Gm A Dm Dm Gm Bb A A")
    S = Song("Sea Battle LOOP", 330, 6, [("A", A), ("A1", A), ("B", B), ("A2", A), ("C", C), ("A3", A)])
    pool = scale_notes("D4", "harmonic", midi("A4"), midi("D6"))
    lines = tunes(S, "ABC", pool, [(3, 2, 1), (2, 1, 3), (3, 3), (1, 1, 1, 3), (6,)], midi("D5"), 0.03, (0, 3))

    def brass(f, d):
        return synth(f, d * 0.95, "saw", 0.04, 0.1, 0.75, 0.12, cutoff=1800, vib=0.1, vib_rate=5.0, detune=6)

    def horn(f, d):
        return synth(f, d * 0.95, "tri", 0.06, 0.1, 0.8, 0.15, vib=0.1, vib_rate=5.0)

    for label, first, prog, k in S.sections():
        part = label[0]
        S.line(lines[label], first, brass if part != "C" else horn, 0.28 if part != "C" else 0.34, 0.1, 0.35)
        for bar, (root, kind) in enumerate(prog):
            b = first + bar * 6
            notes = chord(root, kind)
            gallop = [notes[0], notes[0], notes[2], notes[0], notes[0], notes[2]]
            if k % 2 == 1:
                gallop = [notes[0], notes[2], notes[0] + 12, notes[0], notes[2], notes[1]]
            for j, m in enumerate(gallop):
                S.put(synth(hz(m - 12), S.seconds(0.9), "saw", 0.008, 0.08, 0.5, 0.05, cutoff=800), b + j,
                      0.25 if j % 3 == 0 else 0.17, -0.3, 0.1)
            S.put(tom(hz(notes[0] - 12), S.g, 0.7, 0.1), b, 0.55, 0.1, 0.2)
            S.put(tom(hz(notes[2] - 24), S.g, 0.5, 0.1), b + 3, 0.35, 0.1, 0.2)
            if part != "C" or bar >= 8:
                for j in (0, 2, 3, 5):
                    S.put(snare(S.g, 210, 0.12, 0.9), b + j, 0.2 if j in (0, 3) else 0.12, 0.25, 0.2)
                S.put(snare(S.g, 210, 0.08, 0.7), b + 5.5, 0.08, 0.25, 0.2)
            if part == "B" or k >= 2:
                for m in notes:
                    S.put(pad(hz(m + 12), S.seconds(6), 1600, 0.3), b, 0.05, -0.1, 0.4)
            if bar % 4 == 0:
                S.put(crash(S.g, 1.6), b, 0.2, 0.35, 0.3)
            if bar == len(prog) - 1:
                for j in range(12):
                    S.put(snare(S.g, 220, 0.06, 0.8), b + j * 0.5, 0.08 + 0.015 * j, 0.2, 0.2)
    return S.render(1.4, 4500, 0.4)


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


# ---------------------------------------------------------------- making, writing, reading


def to_pcm(channels):
    """Interleaved 16-bit samples."""
    frames = np.stack([np.clip(np.round(x * 32767), -32767, 32767) for x in channels], axis=1)
    return frames.astype("<i2")


def from_pcm(pcm):
    return [pcm[:, c].astype(np.float64) / 32767 for c in range(pcm.shape[1])]


def make_effect(name, make, gain=None):
    """(samples, mastering gain)."""
    x = make(gen(name))
    # Measured as it sounds at the middle of the screen: the same samples in both speakers.
    out, gain = master([x], EFFECT_LUFS, False, lambda ch: momentary_max([ch[0], ch[0]]), gain)
    return to_pcm(out), gain


def make_track(name, make, gain=None):
    out, gain = master(make(), MUSIC_LUFS, True, lambda ch: integrated_loudness(ch, True), gain)
    return to_pcm(out), gain


def figures(pcm, music):
    ch = from_pcm(pcm)
    if music:
        wrap, typical = seam_steps(ch)
        return {"seconds": round(len(pcm) / SR, 3), "frames": len(pcm), "channels": pcm.shape[1],
                "lufs": round(integrated_loudness(ch, True), 2), "true_peak": round(true_peak(ch, True), 2),
                "seam_step": round(wrap, 5), "typical_step": round(typical, 5)}
    both = [ch[0], ch[0]]
    return {"seconds": round(len(pcm) / SR, 3), "frames": len(pcm), "channels": pcm.shape[1],
            "lufs": round(momentary_max(both), 2), "true_peak": round(true_peak(both, False), 2)}


def write_wav(path, pcm):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError("not 16-bit")
        rate, chans = w.getframerate(), w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, chans)
    return rate, data


def need(tool):
    if not shutil.which(tool):
        sys.exit(f"synth_audio: needs {tool} (Debian package vorbis-tools; scripts/setup.sh installs it)")


def write_ogg(path, pcm):
    need("oggenc")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["oggenc", "-Q", "-r", "-B", "16", "-C", str(pcm.shape[1]), "-R", str(SR), "--raw-endianness",
                    "0", "-q", OGG_QUALITY, "-s", str(OGG_SERIAL), "-o", path, "-"], input=pcm.tobytes(), check=True)


def read_ogg(path):
    """The decoded samples of an Ogg Vorbis file (rate, frames × channels)."""
    need("oggdec")
    with open(path, "rb") as f:
        head = f.read(64)
    # The identification header sits in the first page: channels and rate right after "\x01vorbis" + version.
    at = head.find(b"\x01vorbis")
    if at < 0:
        raise ValueError("not an Ogg Vorbis file")
    chans = head[at + 11]
    rate = int.from_bytes(head[at + 12:at + 16], "little")
    raw = subprocess.run(["oggdec", "-Q", "-R", "-b", "16", "-e", "0", "-s", "1", "-o", "-", path],
                         capture_output=True, check=True).stdout
    return rate, np.frombuffer(raw, dtype="<i2").reshape(-1, chans)


def sha(pcm):
    return hashlib.sha256(pcm.tobytes()).hexdigest()


def snr_db(reference, other):
    a = reference.astype(np.float64)
    b = other.astype(np.float64)
    err = float(np.sum((a - b) ** 2))
    return 10 * math.log10(float(np.sum(a * a)) / err) if err > 0 else float("inf")


def match_profile(reference, other):
    """The match of a decoded file with its synthesis second by second (dB): a note changed anywhere moves the
    second it sounds in, while a last bit rounded otherwise moves nothing."""
    a = reference.astype(np.float64)
    b = other.astype(np.float64)
    out = []
    for start in range(0, len(a), SR):
        sig = float(np.sum(a[start:start + SR] ** 2))
        err = float(np.sum((a[start:start + SR] - b[start:start + SR]) ** 2))
        out.append(round(10 * math.log10((sig + 1.0) / (err + 1.0)), 3))
    return out


def selected(names, only):
    return [n for n in names if not only or n in only]


def print_table(rows):
    print(f"{'file':34} {'seconds':>8} {'loudness':>9} {'true peak':>10} {'seam':>8} {'typical':>8}")
    for name, fig in rows:
        seam = f"{fig['seam_step']:8.4f} {fig['typical_step']:8.4f}" if "seam_step" in fig else ""
        unit = "LUFS" if name.startswith("bgm/") else "LUFS-M"
        print(f"{name:34} {fig['seconds']:8.2f} {fig['lufs']:6.2f} {unit:6} {fig['true_peak']:5.2f} dBTP {seam}")


def _effect_job(name, gain=None):
    return make_effect(name, effects()[name], gain)


def _track_job(name, gain=None):
    return make_track(name, TRACKS[name], gain)


def _make_track_job(args):
    out, name = args
    pcm, gain = _track_job(name)
    key = "bgm/" + name + ".ogg"
    path = os.path.join(out, key)
    write_ogg(path, pcm)
    old = os.path.join(out, "bgm", name + ".wav")
    if os.path.exists(old):
        os.remove(old)
    _, decoded = read_ogg(path)
    return key, dict(figures(decoded, True), gain=gain, pcm_sha256=sha(pcm),
                     match_snr_db=round(snr_db(pcm, decoded), 3), match_by_second_db=match_profile(pcm, decoded))


def _pool(jobs):
    import multiprocessing
    return multiprocessing.get_context("fork").Pool(jobs)


def make_all(out, only, jobs, levels_path):
    levels = {}
    if os.path.exists(levels_path):
        with open(levels_path) as f:
            levels = json.load(f).get("files", {})
    rows = []
    for name in selected(list(effects()), only):
        pcm, gain = _effect_job(name)
        key = "sound/" + name + ".wav"
        write_wav(os.path.join(out, key), pcm)
        levels[key] = dict(figures(pcm, False), gain=gain, pcm_sha256=sha(pcm))
        rows.append((key, levels[key]))
        print("made " + key, flush=True)
    with _pool(jobs) as pool:
        for key, rec in pool.imap(_make_track_job, [(out, n) for n in selected(list(TRACKS), only)]):
            levels[key] = rec
            rows.append((key, rec))
            print("made " + key, flush=True)
    with open(levels_path, "w") as f:
        json.dump({"music_lufs": MUSIC_LUFS, "effect_lufs": EFFECT_LUFS, "true_peak_ceiling": TRUE_PEAK_CEILING,
                   "files": dict(sorted(levels.items()))}, f, indent=1)
        f.write("\n")
    print_table(rows)


def _close(problems, name, what, got, want, tol):
    if abs(got - want) > tol:
        problems.append(f"{name}: {what} is {got:.2f}, should be {want:.2f} ± {tol:g}")


def check_effect(out, name, levels):
    """(table row or None, problems) for one effect."""
    problems = []
    key = "sound/" + name + ".wav"
    try:
        rate, got = read_wav(os.path.join(out, key))
    except (OSError, ValueError, EOFError, wave.Error) as e:
        return None, [f"{key}: cannot be read ({e})"]
    fresh, _ = _effect_job(name, levels.get(key, {}).get("gain"))
    if rate != SR or got.shape != fresh.shape:
        return None, [f"{key}: {rate} Hz {got.shape} is not the synthesis's {SR} Hz {fresh.shape}"]
    diff = int(np.max(np.abs(got.astype(np.int32) - fresh.astype(np.int32))))
    if diff > 1:  # one step of rounding may differ between machines' maths libraries
        problems.append(f"{key}: differs from the synthesis by up to {diff} steps: run scripts/synth_audio.py")
    fig = figures(got, False)
    _close(problems, key, "loudness (LUFS, loudest 400 ms)", fig["lufs"], EFFECT_LUFS, EFFECT_TOLERANCE)
    if fig["true_peak"] >= TRUE_PEAK_CEILING:
        problems.append(f"{key}: true peak {fig['true_peak']:.2f} dBTP is not under {TRUE_PEAK_CEILING} dBTP")
    if key not in levels:
        problems.append(f"{key}: missing from the levels file")
    return (key, fig), problems


def check_track(out, name, levels):
    """(table row or None, problems, notes) for one music track."""
    problems = []
    notes = []
    key = "bgm/" + name + ".ogg"
    if os.path.exists(os.path.join(out, "bgm", name + ".wav")):
        problems.append(f"bgm/{name}.wav: a left-over; the track is the .ogg")
    try:
        rate, got = read_ogg(os.path.join(out, key))
    except (OSError, ValueError, subprocess.CalledProcessError) as e:
        return None, problems + [f"{key}: cannot be read ({e})"], notes
    fig = figures(got, True)
    if rate != SR or fig["channels"] != 2:
        problems.append(f"{key}: {rate} Hz, {fig['channels']} channels; should be {SR} Hz stereo")
    if not 90 <= fig["seconds"] <= 180:
        problems.append(f"{key}: lasts {fig['seconds']:.1f} s; a track lasts 90 to 180 s")
    if fig["seam_step"] > fig["typical_step"]:
        problems.append(f"{key}: the loop's seam jumps by {fig['seam_step']:.4f}, more than the track's typical "
                        f"step {fig['typical_step']:.4f}")
    _close(problems, key, "integrated loudness (LUFS)", fig["lufs"], MUSIC_LUFS, MUSIC_TOLERANCE / 2)
    if fig["true_peak"] >= TRUE_PEAK_CEILING:
        problems.append(f"{key}: true peak {fig['true_peak']:.2f} dBTP is not under {TRUE_PEAK_CEILING} dBTP")
    fresh, _ = _track_job(name, levels.get(key, {}).get("gain"))
    if fresh.shape != got.shape:
        problems.append(f"{key}: {len(got)} frames, the synthesis makes {len(fresh)}")
    else:
        snr = snr_db(fresh, got)
        rec = levels.get(key, {})
        if snr < MATCH_SNR_DB:
            problems.append(f"{key}: is not what the synthesis makes (decoded against it: {snr:.1f} dB, "
                            f"needs {MATCH_SNR_DB:g} dB): run scripts/synth_audio.py")
        elif rec.get("pcm_sha256") != sha(fresh):
            # Another machine's maths library may round a last bit otherwise, which leaves the match with the
            # decoded file where it was; a changed note, however quiet, moves the second it sounds in.
            was = rec.get("match_by_second_db", [])
            now = match_profile(fresh, got)
            moved = [k for k, (x, y) in enumerate(zip(now, was)) if abs(x - y) > SNR_DRIFT_DB]
            if len(was) != len(now) or moved:
                at = f" from {moved[0]} s" if moved else ""
                problems.append(f"{key}: the synthesis has changed since the file was made (its match with the "
                                f"decoded file moved{at}): run scripts/synth_audio.py")
            else:
                notes.append(f"note: {key}: the synthesis's samples differ in their last bits from the recorded ones")
    if key not in levels:
        problems.append(f"{key}: missing from the levels file")
    return (key, fig), problems, notes


def _check_job(args):
    kind, out, name, levels = args
    if kind == "sound":
        row, problems = check_effect(out, name, levels)
        return row, problems, []
    return check_track(out, name, levels)


def check_all(out, only, jobs, levels_path):
    """Every problem found, as lines; empty when the committed audio is what this script makes."""
    try:
        with open(levels_path) as f:
            levels = json.load(f)["files"]
    except (OSError, ValueError, KeyError) as e:
        return [f"{os.path.basename(levels_path)}: cannot be read ({e})"]
    work = [("bgm", out, n, levels) for n in selected(list(TRACKS), only)] + \
        [("sound", out, n, levels) for n in selected(list(effects()), only)]
    rows, problems = [], []
    with _pool(jobs) as pool:
        for row, found, notes in pool.imap(_check_job, work):
            if row:
                rows.append(row)
            problems += found
            for line in notes:
                print(line)
    loudness = {k: fig["lufs"] for k, fig in rows if k.startswith("bgm/")}
    if len(loudness) > 1 and max(loudness.values()) - min(loudness.values()) > MUSIC_TOLERANCE:
        problems.append(f"music tracks are not within ±{MUSIC_TOLERANCE:g} LU of each other: {loudness}")
    print_table(rows)
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content"), help="the content folder")
    ap.add_argument("--only", nargs="*", help="only these sounds or tracks")
    ap.add_argument("--check", action="store_true", help="check the files in the content folder; write nothing")
    ap.add_argument("--levels", default=LEVELS_FILE, help="the file of figures (scripts/audio_levels.json)")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="tracks made at once (4)")
    args = ap.parse_args()
    if args.check:
        problems = check_all(args.out, args.only, max(1, args.jobs), args.levels)
        for p in problems:
            print("FAIL " + p)
        print("audio check: " + ("ok" if not problems else f"{len(problems)} problem(s)"))
        return 1 if problems else 0
    make_all(args.out, args.only, max(1, args.jobs), args.levels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
