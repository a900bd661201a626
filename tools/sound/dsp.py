"""Signal building blocks shared by the music and the effects.

Buffers are plain lists of floats at SR. The inner loops are written as list
comprehensions, map() and itertools.accumulate so that as much of the work as
the standard library allows runs in C; per-sample Python loops are kept for the
few recursive filters that cannot be split into chunks.
"""

import math
import random
import struct
import wave
import zlib
from array import array
from itertools import accumulate, repeat
from operator import add, mul

SR = 44100
TAU = 2.0 * math.pi


def samples(seconds):
    return int(round(seconds * SR))


def rng_for(*key):
    """A generator seeded from the key alone, so every sound is reproducible
    no matter in which order (or in which process) the sounds are rendered."""
    return random.Random(zlib.crc32(repr(key).encode("utf-8")))


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def gain_to_db(gain):
    return 20.0 * math.log10(gain) if gain > 0 else -math.inf


# --- envelopes -------------------------------------------------------------

def decay_env(n, tau, peak=1.0):
    """Exponential decay with time constant tau seconds."""
    if n <= 0:
        return []
    r = math.exp(-1.0 / (tau * SR))
    return list(accumulate(repeat(r, n - 1), mul, initial=peak))


def linear_ramp(n, start, end):
    if n <= 1:
        return [end] * n
    step = (end - start) / (n - 1)
    return [start + step * i for i in range(n)]


def adsr(n, attack, decay_tau, sustain, release, peak=1.0):
    """Attack ramp, exponential fall to the sustain level, linear release over
    the last `release` seconds of the n samples."""
    a = min(n, max(1, samples(attack)))
    r = min(n - a, samples(release))
    body = n - a - r
    env = linear_ramp(a, 0.0, peak)
    if body > 0:
        if decay_tau > 0:
            falling = decay_env(body, decay_tau, peak - sustain * peak)
            env += [sustain * peak + v for v in falling]
        else:
            env += [sustain * peak] * body
    if r > 0:
        level = env[-1] if env else peak
        env += linear_ramp(r + 1, level, 0.0)[1:]
    return env


def apply_env(x, env):
    return list(map(mul, x, env))


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Raised-cosine ramps at both ends so nothing starts or stops with a click."""
    x = list(x)
    n = len(x)
    fi = min(n // 2, samples(fade_in))
    fo = min(n // 2, samples(fade_out))
    for i in range(fi):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return x


# --- oscillators -----------------------------------------------------------

def phases_for(freqs):
    """Running phase (radians) of an oscillator whose frequency changes per sample."""
    k = TAU / SR
    return list(accumulate((f * k for f in freqs), initial=0.0))[:-1]


def sine_from_phases(phases, amp=1.0):
    sin = math.sin
    return [amp * sin(p) for p in phases]


def glide(f0, f1, n, shape=1.0):
    """Exponential frequency glide from f0 to f1; shape > 1 arrives early."""
    if n <= 1:
        return [f1] * n
    ratio = f1 / f0
    return [f0 * ratio ** ((i / (n - 1)) ** (1.0 / shape)) for i in range(n)]


TABLE_BITS = 13
TABLE_SIZE = 1 << TABLE_BITS
_tables = {}


def wavetable(harmonics):
    """One cycle of a sum of harmonics, amplitudes given from the fundamental up."""
    key = tuple(harmonics)
    table = _tables.get(key)
    if table is None:
        table = [0.0] * TABLE_SIZE
        for k, a in enumerate(key, start=1):
            if a:
                w = TAU * k / TABLE_SIZE
                table = list(map(add, table, [a * math.sin(w * i) for i in range(TABLE_SIZE)]))
        _tables[key] = table
    return table


def band_limited(harmonics, freq, limit=9000.0):
    """Drops the harmonics that would sit above `limit` Hz at this pitch."""
    keep = max(1, int(limit // freq))
    return tuple(harmonics[:keep])


def table_osc(table, freq, n):
    inc = freq * TABLE_SIZE / SR
    m = TABLE_SIZE - 1
    return [table[int(inc * i) & m] for i in range(n)]


def table_osc_freqs(table, freqs):
    scale = TABLE_SIZE / SR
    m = TABLE_SIZE - 1
    pos = accumulate((f * scale for f in freqs), initial=0.0)
    return [table[int(p) & m] for p in pos][:-1] if freqs else []


def partials(freq, n, modes):
    """Sum of decaying sine partials; each mode is (ratio, amplitude, tau seconds)."""
    out = [0.0] * n
    sin = math.sin
    for ratio, amp, tau in modes:
        f = freq * ratio
        if f >= SR * 0.45 or amp == 0:
            continue
        length = min(n, samples(tau * math.log(max(amp, 1e-9) / 1e-5))) if tau > 0 else n
        if length <= 0:
            continue
        w = TAU * f / SR
        env = decay_env(length, tau, amp)
        part = [e * sin(w * i) for i, e in enumerate(env)]
        out[:length] = map(add, out[:length], part)
    return out


def noise(n, rng):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


# --- filters ---------------------------------------------------------------

def onepole_coef(cutoff):
    return 1.0 - math.exp(-TAU * cutoff / SR)


def lowpass(x, cutoff, state=0.0):
    a = onepole_coef(cutoff)
    return list(accumulate(x, lambda y, v: y + a * (v - y), initial=state))[1:]


def highpass(x, cutoff):
    return list(map(lambda v, l: v - l, x, lowpass(x, cutoff)))


def svf(x, cutoff, q=0.7, mode="bp"):
    """Chamberlin state-variable filter; cutoff may be a number or one per sample."""
    damp = 1.0 / q
    out = []
    low = band = 0.0
    push = out.append
    if isinstance(cutoff, (int, float)):
        cutoff = repeat(cutoff)
    sin = math.sin
    pi_sr = math.pi / SR
    for v, fc in zip(x, cutoff):
        f = 2.0 * sin(pi_sr * min(fc, SR / 6.0))
        low += f * band
        high = v - low - damp * band
        band += f * high
        push(band if mode == "bp" else low if mode == "lp" else high)
    return out


# --- circular processing for seamless loops ---------------------------------

def circular(process, x, warm):
    """Runs a stateful process over a loop as if it had always been playing:
    the tail of the loop is fed first so the filter state at the start matches
    the state at the end."""
    warm = min(warm, len(x))
    return process(x[len(x) - warm:] + x)[warm:]


def comb(x, delay, feedback):
    """y[n] = x[n] + g*y[n-D], computed a delay-length chunk at a time."""
    y = list(x[:delay])
    n = len(x)
    for s in range(delay, n, delay):
        e = min(n, s + delay)
        y.extend(map(add, x[s:e], [feedback * v for v in y[s - delay:e - delay]]))
    return y


def allpass(x, delay, g):
    """Schroeder all-pass: y[n] = -g*x[n] + x[n-D] + g*y[n-D]."""
    y = [-g * v for v in x[:delay]]
    n = len(x)
    for s in range(delay, n, delay):
        e = min(n, s + delay)
        y.extend([-g * a + b + g * c for a, b, c in zip(x[s:e], x[s - delay:e - delay], y[s - delay:e - delay])])
    return y


# --- levels ----------------------------------------------------------------

def peak(x):
    return max(max(x), -min(x)) if x else 0.0


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


# --- output ----------------------------------------------------------------

def to_pcm16(x):
    out = array("h", [0]) * len(x)
    for i, v in enumerate(x):
        s = int(round(v * 32767.0))
        out[i] = 32767 if s > 32767 else -32768 if s < -32768 else s
    return out


def write_wav(path, channels):
    """Writes 16-bit PCM; channels is a list of equally long float lists."""
    pcm = [to_pcm16(c) for c in channels]
    if len(pcm) == 1:
        data = pcm[0]
    else:
        data = array("h", [0]) * (len(pcm[0]) * len(pcm))
        for i, c in enumerate(pcm):
            data[i::len(pcm)] = c
    if struct.pack("=h", 1) != struct.pack("<h", 1):
        data.byteswap()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())
