"""Instrument voices. Every voice renders one note into a new buffer whose
peak is about 1, so the arrangement sets the balance with plain gains. Notes
are cached: melodies and grooves repeat, and a repeated note costs nothing."""

import math
from functools import lru_cache
from itertools import accumulate
from operator import add

from dsp import (SR, TAU, adsr, apply_env, band_limited, decay_env, fade_edges, glide, highpass,
                 lowpass, noise, partials, peak, phases_for, rng_for, samples, sine_from_phases, svf,
                 table_osc, table_osc_freqs, wavetable)


def _normalised(x):
    p = peak(x)
    return [v / p for v in x] if p > 0 else x


# --- plucked strings (Karplus-Strong) ---------------------------------------

@lru_cache(maxsize=None)
def pluck(freq, dur, t60=1.5, bright=0.6, vib=0.0, vib_rate=5.0, vib_delay=0.25, release=0.08):
    """A plucked string. The delay line only takes whole samples, so the string
    is tuned a little flat and the result resampled up to the exact pitch;
    that also gives the guzheng-style vibrato for free."""
    n = samples(dur)
    period = max(2, int(SR / freq - 0.5))
    rate = freq / (SR / (period + 0.5))
    rng = rng_for("pluck", freq, dur, t60, bright)
    # The string starts in the shape of a finger pull (a triangle peaking a
    # fifth of the way along) roughened with a little filtered noise: all
    # noise would make the onset a burst of hiss, far louder than the tone.
    size = period + 1
    apex = max(1, size // 5)
    shape = [i / apex if i < apex else (size - i) / (size - apex) for i in range(size)]
    cutoff = 200.0 + 12000.0 * bright * bright
    rough = lowpass(lowpass(noise(size, rng), cutoff), cutoff * 1.5)
    shape = lowpass(lowpass(shape, cutoff * 2.0), cutoff * 2.0)
    excite = [a + 0.35 * b for a, b in zip(shape, rough)]
    mean = sum(excite) / len(excite)
    y = [v - mean for v in excite]
    g = 0.5 * 10.0 ** (-3.0 / (t60 * freq))
    need = int(n * rate * (1.0 + 2.0 * vib)) + period + 4
    while len(y) < need:
        s = len(y)
        e = min(need, s + period)
        y.extend([g * (a + b) for a, b in zip(y[s - period:e - period], y[s - period - 1:e - period - 1])])
    if vib > 0:
        d0 = samples(vib_delay)
        w = TAU * vib_rate / SR
        rates = [rate * (1.0 + vib * min(1.0, max(0.0, (i - d0) / SR / 0.3)) * math.sin(w * i))
                 for i in range(n)]
        pos = list(accumulate(rates, initial=0.0))[:-1]
    else:
        pos = [i * rate for i in range(n)]
    out = [(a := y[(i := int(t))]) + (y[i + 1] - a) * (t - i) for t in pos]
    out = _normalised(out)
    # Soft strings get a gentler onset so the pick noise does not click.
    return fade_edges(out, 0.0015 + 0.006 * (1.0 - bright), release)


# --- struck bars, bells and pans (decaying partials) -------------------------

@lru_cache(maxsize=None)
def modal(freq, dur, modes, attack=0.0015, release=0.04):
    out = partials(freq, samples(dur), modes)
    out = _normalised(out)
    return fade_edges(out, attack, release)


def marimba(freq, dur):
    low = max(0.3, min(1.0, 300.0 / freq))
    modes = ((1.0, 1.0, 0.55 * low + 0.15), (3.99, 0.22, 0.09), (9.85, 0.05, 0.025))
    return modal(freq, max(dur, 0.6), modes, attack=0.002)


def steel_pan(freq, dur):
    modes = ((1.0, 1.0, 0.8), (2.003, 0.6, 0.42), (2.997, 0.18, 0.22), (4.01, 0.07, 0.1))
    return modal(freq, max(dur, 0.9), modes, attack=0.003, release=0.1)


def glockenspiel(freq, dur):
    modes = ((1.0, 1.0, 1.0), (2.76, 0.3, 0.3), (5.40, 0.1, 0.1), (8.93, 0.04, 0.04))
    return modal(freq, max(dur, 1.2), modes, attack=0.001, release=0.15)


def music_box(freq, dur):
    modes = ((1.0, 1.0, 1.1), (2.0, 0.06, 0.4), (5.04, 0.14, 0.09), (9.7, 0.05, 0.03))
    return modal(freq, max(dur, 1.4), modes, attack=0.001, release=0.2)


def rhodes(freq, dur):
    modes = ((1.0, 1.0, 1.2), (2.0, 0.22, 0.4), (3.0, 0.05, 0.25), (7.1, 0.03, 0.04))
    return modal(freq, dur, modes, attack=0.004, release=0.12)


def piano(freq, dur):
    stretch = 0.0004
    tone = (262.0 / freq) ** 0.5
    modes = tuple((k * math.sqrt(1.0 + stretch * k * k), 1.0 / k ** 1.25, 1.1 * tone / k ** 0.7)
                 for k in range(1, 9))
    return modal(freq, dur, modes, attack=0.002, release=0.08)


def chime(freq, dur):
    modes = ((1.0, 1.0, 0.9), (2.0, 0.32, 0.45), (3.0, 0.16, 0.3), (4.2, 0.1, 0.18), (5.4, 0.05, 0.1))
    return modal(freq, dur, modes, attack=0.001, release=0.1)


# --- sustained voices (wavetables) -------------------------------------------

ORGAN = (1.0, 0.7, 0.45, 0.3, 0.0, 0.18, 0.0, 0.1)
ACCORDION = (1.0, 0.75, 0.55, 0.45, 0.35, 0.28, 0.22, 0.18, 0.14, 0.11, 0.08, 0.06)
BRASS = (1.0, 0.85, 0.62, 0.46, 0.33, 0.23, 0.15, 0.1, 0.06)
SQUARE = (1.0, 0.0, 0.3, 0.0, 0.16, 0.0, 0.09, 0.0, 0.05)
ROUND_BASS = (1.0, 0.35, 0.12, 0.04)
FLUTE = (1.0, 0.14, 0.05)
PAD = (1.0, 0.25, 0.08, 0.03)


@lru_cache(maxsize=None)
def voice(freq, dur, harmonics, attack=0.01, decay_tau=0.0, sustain=1.0, release=0.06,
          vib=0.0, vib_rate=5.5, vib_delay=0.15, detune=0.0, scoop=0.0, scoop_time=0.03, limit=9000.0):
    """A held note from a harmonic wavetable: optional vibrato, a pitch scoop
    into the note (semitones, negative from below) and a detuned twin."""
    n = samples(dur)
    table = wavetable(band_limited(harmonics, freq * (1.0 + max(0.0, detune)), limit))
    if vib or scoop:
        w = TAU * vib_rate / SR
        d0 = samples(vib_delay)
        ts = samples(scoop_time)
        freqs = []
        for i in range(n):
            f = freq
            if vib and i > d0:
                f *= 1.0 + vib * min(1.0, (i - d0) / (0.25 * SR)) * math.sin(w * (i - d0))
            if scoop and i < ts:
                f *= 2.0 ** (scoop * (1.0 - i / ts) ** 2 / 12.0)
            freqs.append(f)
        out = table_osc_freqs(table, freqs)
        if detune:
            out = list(map(add, out, table_osc_freqs(table, [f * (1.0 + detune) for f in freqs])))
    else:
        out = table_osc(table, freq, n)
        if detune:
            out = list(map(add, out, table_osc(table, freq * (1.0 + detune), n)))
    out = _normalised(out)
    return apply_env(out, adsr(n, attack, decay_tau, sustain, release))


def organ(freq, dur):
    return voice(freq, dur, ORGAN, attack=0.008, release=0.05, vib=0.0035, vib_rate=6.4, vib_delay=0.0)


def accordion(freq, dur):
    return voice(freq, dur, ACCORDION, attack=0.035, decay_tau=0.4, sustain=0.8, release=0.07,
                 detune=0.0032, limit=5000.0)


def whistle(freq, dur):
    return voice(freq, dur, FLUTE, attack=0.03, release=0.06, vib=0.006, vib_rate=5.2, vib_delay=0.12)


def bubbly(freq, dur):
    return voice(freq, dur, SQUARE, attack=0.006, decay_tau=0.35, sustain=0.65, release=0.07,
                 vib=0.005, vib_rate=5.8, vib_delay=0.18, scoop=-4.0, scoop_time=0.035, limit=6000.0)


def round_bass(freq, dur):
    return voice(freq, dur, ROUND_BASS, attack=0.006, decay_tau=0.25, sustain=0.55, release=0.05)


def pad(freq, dur):
    return voice(freq, dur, PAD, attack=0.35, release=0.45, vib=0.002, vib_rate=4.0, vib_delay=0.0)


def brass(freq, dur):
    return voice(freq, dur, BRASS, attack=0.028, decay_tau=0.3, sustain=0.75, release=0.08,
                 vib=0.004, vib_rate=5.5, vib_delay=0.2, scoop=-1.0, scoop_time=0.04, limit=7000.0)


# --- percussion ---------------------------------------------------------------

@lru_cache(maxsize=None)
def kick(body=50.0, punch=95.0, tau=0.16):
    n = samples(0.45)
    freqs = [body + punch * math.exp(-i / (0.028 * SR)) for i in range(n)]
    out = apply_env(sine_from_phases(phases_for(freqs)), decay_env(n, tau))
    click = lowpass(noise(samples(0.004), rng_for("kick")), 3000.0)
    for i, v in enumerate(click):
        out[i] += 0.25 * v
    return fade_edges(_normalised(out), 0.0005, 0.05)


@lru_cache(maxsize=None)
def snare(tone=185.0, snappy=0.8):
    n = samples(0.3)
    body = apply_env(sine_from_phases(phases_for([tone] * n)), decay_env(n, 0.05, 0.6))
    rattle = apply_env(highpass(noise(n, rng_for("snare")), 1500.0), decay_env(n, 0.085, snappy))
    return fade_edges(_normalised(list(map(add, body, rattle))), 0.0005, 0.05)


@lru_cache(maxsize=None)
def brush():
    n = samples(0.3)
    swish = svf(noise(n, rng_for("brush")), 4200.0, 0.6)
    env = adsr(n, 0.02, 0.09, 0.0, 0.05)
    return fade_edges(_normalised(apply_env(swish, env)), 0.001, 0.05)


@lru_cache(maxsize=None)
def hat(open_=False):
    n = samples(0.45 if open_ else 0.12)
    hiss = highpass(highpass(noise(n, rng_for("hat", open_)), 6500.0), 6500.0)
    return fade_edges(_normalised(apply_env(hiss, decay_env(n, 0.18 if open_ else 0.028))), 0.0005, 0.03)


@lru_cache(maxsize=None)
def ride():
    n = samples(1.0)
    hiss = apply_env(highpass(noise(n, rng_for("ride")), 5000.0), decay_env(n, 0.35, 0.5))
    ping = partials(1.0, n, ((3150.0, 0.16, 0.3), (4270.0, 0.13, 0.25), (5370.0, 0.1, 0.2), (6810.0, 0.07, 0.15)))
    return fade_edges(_normalised(list(map(add, hiss, ping))), 0.0005, 0.1)


@lru_cache(maxsize=None)
def clap():
    n = samples(0.25)
    rng = rng_for("clap")
    burst = svf(noise(n, rng), 1300.0, 0.9)
    env = [0.0] * n
    for start in (0.0, 0.009, 0.018, 0.027):
        s = samples(start)
        for i, v in enumerate(decay_env(samples(0.012), 0.0035)):
            env[s + i] += v
    tail_start = samples(0.027)
    for i, v in enumerate(decay_env(n - tail_start, 0.06, 0.6)):
        env[tail_start + i] += v
    return fade_edges(_normalised(apply_env(burst, env)), 0.0005, 0.03)


@lru_cache(maxsize=None)
def shaker():
    n = samples(0.12)
    hiss = svf(noise(n, rng_for("shaker")), 6500.0, 1.2)
    return fade_edges(_normalised(apply_env(hiss, adsr(n, 0.012, 0.03, 0.0, 0.02))), 0.001, 0.02)


@lru_cache(maxsize=None)
def woodblock(freq):
    modes = ((1.0, 1.0, 0.045), (2.74, 0.35, 0.02), (5.2, 0.1, 0.01))
    out = partials(freq, samples(0.2), modes)
    click = highpass(noise(samples(0.002), rng_for("wood", freq)), 2000.0)
    for i, v in enumerate(click):
        out[i] += 0.3 * v
    return fade_edges(_normalised(out), 0.0005, 0.03)


@lru_cache(maxsize=None)
def drum(freq, tau=0.22, skin=0.15):
    """A hand drum: a pitched membrane that drops a little after the strike."""
    n = samples(min(1.2, tau * 5.0))
    freqs = [freq * (1.0 + 0.18 * math.exp(-i / (0.018 * SR))) for i in range(n)]
    out = apply_env(sine_from_phases(phases_for(freqs)), decay_env(n, tau))
    thump = apply_env(lowpass(noise(n, rng_for("drum", freq)), 900.0), decay_env(n, 0.02, skin * 4.0))
    out = list(map(add, out, thump))
    return fade_edges(_normalised(out), 0.0005, 0.05)


@lru_cache(maxsize=None)
def claves():
    return modal(2500.0, 0.15, ((1.0, 1.0, 0.035), (2.3, 0.1, 0.01)), attack=0.0005, release=0.02)


@lru_cache(maxsize=None)
def finger_cymbal():
    modes = ((1.0, 1.0, 1.4), (1.47, 0.55, 0.9), (2.09, 0.35, 0.6), (2.56, 0.25, 0.45), (3.3, 0.12, 0.3))
    return modal(2350.0, 3.0, modes, attack=0.001, release=0.4)


@lru_cache(maxsize=None)
def triangle():
    modes = ((1.0, 1.0, 1.0), (2.9, 0.3, 0.6), (5.1, 0.2, 0.4))
    return modal(4200.0, 2.0, modes, attack=0.001, release=0.3)


@lru_cache(maxsize=None)
def bubble(freq):
    """A rising blip, the sound of a bubble reaching the surface."""
    n = samples(0.07)
    freqs = glide(freq, freq * 2.2, n, 0.7)
    out = apply_env(sine_from_phases(phases_for(freqs)), adsr(n, 0.003, 0.018, 0.0, 0.01))
    return fade_edges(out, 0.001, 0.01)


def strum(render, freqs, dur, spread=0.011):
    """Several strings struck one after another, low to high."""
    step = samples(spread)
    notes = [render(f, dur) for f in freqs]
    out = [0.0] * (len(notes[0]) + step * len(notes))
    for k, note in enumerate(notes):
        s = k * step
        out[s:s + len(note)] = map(add, out[s:s + len(note)], note)
    return _normalised(out)
