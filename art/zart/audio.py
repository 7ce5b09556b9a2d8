"""A tiny deterministic synthesiser (standard library only): oscillators,
envelopes, one-pole and state-variable filters, and 16-bit WAV output.

Buffers are plain lists of floats at 44100 Hz. Noise comes from
random.Random with a fixed seed, so every run writes the same samples."""

import math
import random
import struct
import wave

SR = 44100
TAU = 2 * math.pi


def buf(seconds):
    return [0.0] * int(round(seconds * SR))


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((n + (octave - 4) * 12) / 12)


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    """Mix src into dst starting at `at` seconds (wrapping around the end
    when wrap is set, which is how loops are made seamless)."""
    start = int(round(at * SR))
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def tone(seconds, f0, f1=None, partials=((1, 1.0),), attack=0.005, decay=0.2, curve="exp",
         vibrato=(0.0, 0.0), phase=0.0):
    """A tone gliding (exponentially) from f0 to f1, made of (ratio, gain)
    partials, with an attack ramp and an exponential (or linear) decay of
    time constant `decay`."""
    n = int(round(seconds * SR))
    f1 = f0 if f1 is None else f1
    out = [0.0] * n
    phases = [phase] * len(partials)
    ratio = (f1 / f0) if f0 > 0 else 1.0
    vib_hz, vib_depth = vibrato
    att = max(1, int(attack * SR))
    for i in range(n):
        t = i / SR
        f = f0 * ratio ** (i / max(1, n - 1))
        if vib_depth:
            f *= 1 + vib_depth * math.sin(TAU * vib_hz * t)
        s = 0.0
        for k, (r, g) in enumerate(partials):
            phases[k] += TAU * f * r / SR
            # higher partials die away faster: brighter start, soft tail
            s += g * math.sin(phases[k]) * math.exp(-t * (r - 1) * 3.0 / max(decay, 1e-3))
        if curve == "exp":
            env = math.exp(-t / decay)
        else:
            env = max(0.0, 1 - t / seconds)
        if i < att:
            env *= i / att
        # short fade at the very end so nothing clicks
        tail = n - i
        if tail < 64:
            env *= tail / 64
        out[i] = s * env
    return out


def noise(seconds, seed, attack=0.002, decay=0.1):
    rng = random.Random(seed)
    n = int(round(seconds * SR))
    att = max(1, int(attack * SR))
    out = []
    for i in range(n):
        env = math.exp(-(i / SR) / decay)
        if i < att:
            env *= i / att
        if n - i < 64:
            env *= (n - i) / 64
        out.append((rng.random() * 2 - 1) * env)
    return out


def lowpass(x, hz):
    a = 1 - math.exp(-TAU * hz / SR)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, hz):
    lp = lowpass(x, hz)
    return [a - b for a, b in zip(x, lp)]


def bandsweep(x, f0, f1, q=2.0):
    """State-variable band-pass whose centre glides from f0 to f1."""
    low = band = 0.0
    out = []
    n = len(x)
    r = f1 / f0
    for i, v in enumerate(x):
        f = f0 * r ** (i / max(1, n - 1))
        g = 2 * math.sin(math.pi * min(f, SR / 6) / SR)
        high = v - low - band / q
        band += g * high
        low += g * band
        out.append(band)
    return out


def gain(x, g):
    return [v * g for v in x]


def fade(x, fin=0.005, fout=0.02):
    n = len(x)
    a, b = int(fin * SR), int(fout * SR)
    y = list(x)
    for i in range(min(a, n)):
        y[i] *= i / a
    for i in range(min(b, n)):
        y[n - 1 - i] *= i / b
    return y


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def normalise(x, db):
    p = peak(x)
    if p == 0:
        return x
    g = 10 ** (db / 20) / p
    return [v * g for v in x]


def rms_db(x):
    if not x:
        return -200.0
    s = sum(v * v for v in x) / len(x)
    return 10 * math.log10(s) if s > 0 else -200.0


def write_wav(path, channels, sr=SR):
    """channels: one list (mono) or a pair of equal-length lists (stereo)."""
    if isinstance(channels, list) and channels and isinstance(channels[0], float):
        channels = [channels]
    channels = list(channels)
    n = len(channels[0])
    frames = bytearray()
    for i in range(n):
        for ch in channels:
            v = max(-1.0, min(1.0, ch[i]))
            frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(bytes(frames))
