"""Writing music down: note names, melodies in a compact text form, and a
loop that is mixed into a circular stereo buffer and mastered.

Everything a track plays is added into buffers exactly one loop long; a note
that rings past the end continues at the start, so the last sample of the loop
flows into the first and the loop point cannot be heard."""

import math
from operator import add

from dsp import (SR, allpass, circular, comb, db_to_gain, gain_to_db, highpass, lowpass, rms, rng_for,
                 samples)

_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' is 60, 'F#5' 78, 'Bb3' 58."""
    letter = name[0].upper()
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + _STEPS[letter] + shift


def hz(note):
    """Frequency of a note given by name or by MIDI number."""
    return freq(midi(note) if isinstance(note, str) else note)


def parse(line):
    """'A4:1 B4:.5 r:.5' -> [(beat offset, midi or None, beats)]."""
    notes = []
    beat = 0.0
    for token in line.split():
        name, length = token.split(":")
        length = float(length)
        notes.append((beat, None if name == "r" else midi(name), length))
        beat += length
    return notes


def chord(names):
    return [midi(n) for n in names.split()]


class Loop:
    """One seamless loop: a stereo mix bus plus a mono reverb send."""

    def __init__(self, bpm, beats_per_bar, bars, swing=0.5, seed="loop"):
        self.beat = 60.0 / bpm
        self.beats_per_bar = beats_per_bar
        self.bars = bars
        self.swing = swing
        self.n = samples(bars * beats_per_bar * self.beat)
        self.left = [0.0] * self.n
        self.right = [0.0] * self.n
        self.send = [0.0] * self.n
        self.rng = rng_for("humanise", seed)

    @property
    def seconds(self):
        return self.n / SR

    def time(self, beat):
        """Seconds from the loop start, with swung off-beat eighths."""
        whole = math.floor(beat)
        frac = beat - whole
        s = self.swing
        if frac <= 0.5:
            frac = frac * 2.0 * s
        else:
            frac = s + (frac - 0.5) * 2.0 * (1.0 - s)
        return (whole + frac) * self.beat

    def bar(self, index):
        return index * self.beats_per_bar

    def play(self, buf, beat, gain=1.0, pan=0.0, send=0.0, offset=0.0, human=0.0):
        """Adds a rendered note at a beat; pan is -1 (left) to 1 (right)."""
        if human:
            gain *= 1.0 + self.rng.uniform(-human, human)
            offset += self.rng.uniform(-0.004, 0.004) * human * 5.0
        start = samples(self.time(beat) + offset)
        angle = (pan + 1.0) * math.pi / 4.0
        self._add(self.left, buf, start, gain * math.cos(angle) * math.sqrt(2.0))
        self._add(self.right, buf, start, gain * math.sin(angle) * math.sqrt(2.0))
        if send:
            self._add(self.send, buf, start, gain * send)

    def add_stereo(self, left, right, gain=1.0):
        """A bed as long as the loop (waves, fizz), added sample for sample."""
        self._add(self.left, left, 0, gain)
        self._add(self.right, right, 0, gain)

    def _add(self, channel, buf, start, gain):
        n = self.n
        pos = 0
        s = start % n
        while pos < len(buf):
            count = min(len(buf) - pos, n - s)
            channel[s:s + count] = map(add, channel[s:s + count], [v * gain for v in buf[pos:pos + count]])
            pos += count
            s = 0

    def melody(self, line, start_beat, render, gain, pan=0.0, send=0.0, transpose=0, legato=1.0,
               tail=0.0, human=0.04):
        """Plays a parsed line; render(freq, seconds) gives each note."""
        for beat, note, length in parse(line):
            if note is None:
                continue
            seconds = length * self.beat * legato + tail
            self.play(render(freq(note + transpose), round(seconds, 3)), start_beat + beat, gain, pan, send,
                      human=human)


def freq(m):
    """Frequency of a MIDI note number."""
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# --- mastering ----------------------------------------------------------------

def reverb(send, spread=23, size=1.0, feedback=0.83, damping=4500.0):
    """A small Schroeder/Freeverb-style room, run circularly."""
    warm = samples(2.5)
    combs = (1116, 1188, 1277, 1356)
    passes = (556, 341)

    def room(extra):
        def process(x):
            x = lowpass(x, damping)
            wet = None
            for d in combs:
                c = comb(x, int((d + extra) * size), feedback)
                wet = c if wet is None else list(map(add, wet, c))
            for d in passes:
                wet = allpass(wet, d + extra, 0.5)
            return [v * 0.12 for v in wet]
        return process

    return circular(room(0), send, warm), circular(room(spread), send, warm)


def _block_peaks(left, right, block):
    n = len(left)
    peaks = []
    for s in range(0, n, block):
        a = left[s:s + block]
        b = right[s:s + block]
        peaks.append(max(max(a), -min(a), max(b), -min(b)))
    return peaks


def limit(left, right, ceiling, block=64, radius=20):
    """Look-ahead peak limiter with a circular gain curve. The gain of each
    block is the minimum needed anywhere within `radius` blocks, then smoothed
    with a narrower window, so no sample can exceed the ceiling and
    the gain never jumps."""
    n = len(left)
    peaks = _block_peaks(left, right, block)
    count = len(peaks)
    need = [min(1.0, ceiling / p) if p > 0 else 1.0 for p in peaks]
    ring = need[-radius:] + need + need[:radius]
    held = [min(ring[i:i + 2 * radius + 1]) for i in range(count)]
    # One block narrower than the hold, so that both ends of every
    # interpolated block stay at or below what that block needs.
    reach = radius - 1
    ring = held[-reach:] + held + held[:reach]
    width = 2 * reach + 1
    smooth = [sum(ring[i:i + width]) / width for i in range(count)]
    gains = []
    for b in range(count):
        g0 = smooth[b]
        g1 = smooth[(b + 1) % count]
        size = min(block, n - b * block)
        step = (g1 - g0) / block
        gains.extend([g0 + step * k for k in range(size)])
    return list(map(lambda v, g: v * g, left, gains)), list(map(lambda v, g: v * g, right, gains))


def master(loop, wet=0.3, target_rms_db=-14.0, ceiling_db=-3.6):
    """Reverb, DC removal, loudness to the target RMS and peaks under the ceiling."""
    left, right = loop.left, loop.right
    if wet:
        rl, rr = reverb(loop.send)
        left = list(map(lambda d, r: d + wet * r, left, rl))
        right = list(map(lambda d, r: d + wet * r, right, rr))
    warm = samples(0.5)
    left = circular(lambda x: highpass(x, 25.0), left, warm)
    right = circular(lambda x: highpass(x, 25.0), right, warm)
    target = db_to_gain(target_rms_db)
    ceiling = db_to_gain(ceiling_db)
    # Limiting lowers the RMS a little, so level and limit again until the
    # loudness settles; the last step is always the limiter.
    for _ in range(6):
        level = math.sqrt((rms(left) ** 2 + rms(right) ** 2) / 2.0)
        if abs(gain_to_db(level / target)) < 0.15:
            break
        g = target / level
        left = [v * g for v in left]
        right = [v * g for v in right]
        left, right = limit(left, right, ceiling)
    return left, right
