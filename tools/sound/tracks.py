"""The six episode loops. Each is written as bars of melody over a chord
sequence, with a bass line and a groove in the character of its cuisine; the
last bar of every loop leads back into the first."""

import math

from dsp import SR, circular, highpass, lowpass, noise, rng_for, samples
import instruments as ins
from score import Loop, chord, freq, master, midi, parse


def _check_bars(lines, beats_per_bar, name):
    for index, line in enumerate(lines):
        total = sum(n[2] for n in parse(line))
        if abs(total - beats_per_bar) > 1e-9:
            raise ValueError(f"{name}: bar {index + 1} has {total} beats, not {beats_per_bar}")
    return " ".join(lines)


def _pluck(t60, bright, vib=0.0):
    def render(f, seconds):
        return ins.pluck(round(f, 3), seconds, t60, bright, vib if seconds > 0.9 else 0.0)
    return render


# --- Chinese: pentatonic guzheng over plucked bass, woodblock and small drum --

def chinese():
    t = Loop(bpm=90, beats_per_bar=4, bars=12, seed="chinese")
    lead = _check_bars([
        "A4:1 B4:.5 D5:.5 E5:1.5 D5:.5",
        "B4:1 A4:.5 B4:.5 D5:2",
        "F#5:1 E5:.5 D5:.5 B4:1 D5:1",
        "E5:3 r:1",
        "A5:1 B5:.5 A5:.5 F#5:1 E5:1",
        "D5:1 E5:.5 F#5:.5 A5:2",
        "B5:1 A5:.5 F#5:.5 E5:1 D5:.5 E5:.5",
        "F#5:3 r:1",
        "A5:.5 F#5:.5 E5:1 D5:.5 B4:.5 D5:1",
        "E5:1.5 F#5:.5 E5:1 D5:1",
        "B4:1 A4:.5 B4:.5 D5:1 E5:1",
        "D5:3 r:1",
    ], 4, "chinese")
    harmony = "D B D A D D B A D A B D".split()
    bass_root = {"D": "D2", "B": "B1", "A": "A1"}
    arps = {"D": chord("D3 A3 D4 F#4"), "B": chord("B2 F#3 B3 D4"), "A": chord("A2 E3 A3 B3")}
    drone = {"D": chord("D3 A3 E4"), "B": chord("B2 F#3 D4"), "A": chord("A2 E3 B3")}
    pentatonic = [m for m in range(40, 100) if m % 12 in (2, 4, 6, 9, 11)]

    zheng = _pluck(1.5, 0.62, vib=0.0045)
    t.melody(lead, 0, zheng, gain=0.62, pan=-0.12, send=0.3, tail=0.7)
    # Long notes are reached with a quick sweep over the strings below them.
    for beat, note, length in parse(lead):
        if note is not None and length >= 2:
            below = [m for m in pentatonic if m < note][-3:]
            for k, m in enumerate(below):
                t.play(zheng(freq(m), 0.5), beat, 0.22 + 0.06 * k, -0.12, 0.3, offset=-0.048 * (3 - k))

    soft = _pluck(1.0, 0.42)
    low = _pluck(2.4, 0.3)
    for bar, name in enumerate(harmony):
        b0 = t.bar(bar)
        root = midi(bass_root[name])
        for beat, step, ring in ((0, 0, 2.2), (2, 7, 1.4), (3, 12, 1.2)):
            t.play(low(freq(root + step), ring), b0 + beat, 0.42 if beat == 0 else 0.32, 0.0, 0.1, human=0.05)
        for m in drone[name]:
            t.play(ins.pad(freq(m), round(4 * t.beat + 0.4, 3)), b0, 0.05, 0.2, 0.5)
        tones = arps[name]
        order = (0, 1, 2, 3, 2, 1, 2, 1) if bar < 8 else (3, 2, 1, 2, 0, 1, 2, 3)
        for k, idx in enumerate(order):
            t.play(soft(freq(tones[idx]), 0.9), b0 + 0.5 * k, 0.15 if k % 2 else 0.19,
                   0.35 if k % 2 else -0.35, 0.35, human=0.08)
        t.play(ins.drum(150.0, 0.18, 0.2), b0, 0.24, 0.1, 0.1)
        t.play(ins.drum(190.0, 0.12, 0.2), b0 + 2.5, 0.16, 0.1, 0.1)
        for beat in (1, 3):
            t.play(ins.woodblock(1150.0), b0 + beat, 0.16, 0.25, 0.15, human=0.08)
        if bar % 2:
            t.play(ins.woodblock(820.0), b0 + 3.5, 0.11, 0.3, 0.15)
        if bar in (0, 6):
            t.play(ins.finger_cymbal(), b0, 0.08, -0.3, 0.4)
    return t, 0.32


# --- Drinks: steel pan over marimba, round bass, shaker and congas -----------

def drinks():
    t = Loop(bpm=100, beats_per_bar=4, bars=12, swing=0.54, seed="drinks")
    lead = _check_bars([
        "r:.5 D5:.5 G5:.5 A5:.5 B5:1 A5:.5 G5:.5",
        "E5:1.5 D5:.5 E5:.5 G5:1 r:.5",
        "r:.5 C5:.5 E5:.5 G5:.5 A5:1 G5:.5 E5:.5",
        "F#5:1.5 E5:.5 D5:1 r:1",
        "r:.5 D5:.5 G5:.5 A5:.5 B5:1 D6:.5 B5:.5",
        "G5:1.5 E5:.5 B5:1 A5:.5 G5:.5",
        "E5:1 G5:.5 E5:.5 C5:1 E5:1",
        "D5:1.5 F#5:.5 A5:1 r:1",
        "B5:.5 B5:.5 A5:.5 G5:.5 A5:1 B5:1",
        "G5:.5 G5:.5 E5:.5 D5:.5 E5:2",
        "E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1",
        "A5:1.5 F#5:.5 D5:1 r:1",
    ], 4, "drinks")
    harmony = ["G", "Em", "C", "D"] * 3
    voicing = {"G": chord("G3 B3 D4 G4"), "Em": chord("E3 G3 B3 E4"),
               "C": chord("E3 G3 C4 E4"), "D": chord("F#3 A3 D4 F#4")}
    pad_notes = {"G": chord("G3 B3 D4"), "Em": chord("G3 B3 E4"), "C": chord("G3 C4 E4"), "D": chord("F#3 A3 D4")}
    bass_root = {"G": "G2", "Em": "E2", "C": "C2", "D": "D2"}

    t.melody(lead, 0, lambda f, s: ins.steel_pan(round(f, 3), s), gain=0.5, pan=0.12, send=0.25, tail=0.4)
    for bar, name in enumerate(harmony):
        b0 = t.bar(bar)
        tones = voicing[name]
        for k, idx in enumerate((0, 2, 1, 3, 0, 2, 1, 3)):
            t.play(ins.marimba(freq(tones[idx]), 0.6), b0 + 0.5 * k, 0.2 if k % 2 == 0 else 0.14, -0.35, 0.2,
                   human=0.08)
        for m in pad_notes[name]:
            t.play(ins.pad(freq(m), round(4 * t.beat + 0.3, 3)), b0, 0.05, 0.0, 0.5)
        root = midi(bass_root[name])
        for beat, step, length in ((0, 0, 0.75), (1.5, 7, 0.4), (2, 0, 0.75), (3, 7, 0.4), (3.5, 12, 0.4)):
            t.play(ins.round_bass(freq(root + step), round(length * t.beat, 3)), b0 + beat, 0.4, 0.0, 0.0)
        for beat in (0, 2):
            t.play(ins.kick(55.0, 70.0, 0.14), b0 + beat, 0.42)
        for k in range(16):
            accent = 0.24 if k % 4 == 2 else 0.15 if k % 2 == 0 else 0.1
            t.play(ins.shaker(), b0 + 0.25 * k, accent, 0.3, 0.05, human=0.1)
        t.play(ins.drum(330.0, 0.14, 0.25), b0 + 1.5, 0.26, 0.45, 0.1, human=0.1)
        t.play(ins.drum(330.0, 0.14, 0.25), b0 + 3.5, 0.24, 0.45, 0.1, human=0.1)
        t.play(ins.drum(220.0, 0.2, 0.25), b0 + 3.0, 0.28, 0.4, 0.1, human=0.1)
        clave = (0, 1.5, 3) if bar % 2 == 0 else (1, 2)
        for beat in clave:
            t.play(ins.claves(), b0 + beat, 0.09, -0.45, 0.15)
    return t, 0.28


# --- FastFood: twelve-bar boogie with organ, piano stabs and handclaps ------

def fast_food():
    t = Loop(bpm=120, beats_per_bar=4, bars=12, swing=0.63, seed="fastfood")
    lead = _check_bars([
        "G4:.5 Bb4:.5 C5:1 r:.5 G4:.5 C5:1",
        "Eb5:.5 E5:.5 G5:1 E5:.5 C5:.5 r:1",
        "G4:.5 Bb4:.5 C5:1 r:.5 G4:.5 C5:1",
        "E5:.5 G5:.5 A5:.5 Bb5:1.5 r:1",
        "C5:.5 Eb5:.5 F5:1 r:.5 C5:.5 F5:1",
        "Ab5:.5 A5:.5 C6:1 A5:.5 F5:.5 r:1",
        "G4:.5 Bb4:.5 C5:1 r:.5 G4:.5 C5:1",
        "E5:.5 G5:.5 E5:.5 C5:.5 A4:1 r:1",
        "D5:.5 F5:.5 G5:1 B4:.5 D5:.5 G5:1",
        "A5:1 F5:.5 C5:.5 A4:1 r:1",
        "C5:.5 E5:.5 G5:.5 E5:.5 C5:1 G4:1",
        "B4:.5 D5:.5 F5:.5 G5:.5 B4:1 r:1",
    ], 4, "fastfood")
    harmony = "C C C C F F C C G F C G".split()
    roots = {"C": "C2", "F": "F2", "G": "G2"}
    stabs = {"C": chord("E4 G4 A4"), "F": chord("F4 A4 C5"), "G": chord("F4 G4 B4")}

    t.melody(lead, 0, lambda f, s: ins.organ(round(f, 3), s), gain=0.36, pan=0.15, send=0.18, legato=0.9,
             tail=0.05)
    bass = _pluck(0.9, 0.5)
    for bar, name in enumerate(harmony):
        b0 = t.bar(bar)
        root = midi(roots[name])
        for k, step in enumerate((0, 4, 7, 9, 10, 9, 7, 4)):
            t.play(bass(freq(root + step), 0.32), b0 + 0.5 * k, 0.5 if k % 2 == 0 else 0.42, -0.05, 0.0,
                   human=0.05)
        for beat in (0.5, 1.5, 2.5, 3.5):
            for m in stabs[name]:
                t.play(ins.piano(freq(m), 0.28), b0 + beat, 0.07, -0.3, 0.15, human=0.1)
        for beat in (0, 2):
            t.play(ins.kick(), b0 + beat, 0.48)
        for beat in (1, 3):
            t.play(ins.snare(), b0 + beat, 0.22, 0.05, 0.15)
            t.play(ins.clap(), b0 + beat, 0.38, -0.15, 0.25, offset=0.006, human=0.06)
        for k in range(8):
            t.play(ins.hat(), b0 + 0.5 * k, 0.14 if k % 2 == 0 else 0.09, 0.35, 0.05, human=0.1)
        if bar == 11:
            t.play(ins.clap(), b0 + 3.5, 0.3, 0.15, 0.25)
            t.play(ins.hat(True), b0 + 3.5, 0.1, 0.35, 0.1)
    return t, 0.22


# --- IceCream: music-box waltz with glockenspiel and a plucked oom-pah-pah ---

def ice_cream():
    t = Loop(bpm=144, beats_per_bar=3, bars=24, seed="icecream")
    lead = _check_bars([
        "A5:2 G5:.5 A5:.5", "C6:1.5 A5:.5 F5:1", "D6:2 C6:1", "A5:3",
        "G5:2 F5:.5 G5:.5", "Bb5:1.5 G5:.5 E5:1", "C5:1 E5:1 G5:1", "F5:2 r:1",
        "A5:1 D6:1 C6:1", "A5:2 F5:1", "D6:1 Bb5:1 F5:1", "G5:2 A5:1",
        "C6:1.5 A5:.5 F5:1", "E5:1 G5:1 Bb5:1", "A5:2 G5:.5 E5:.5", "F5:3",
        "F5:1 Bb5:1 D6:1", "C6:2 Bb5:1", "A5:1 C6:1 F6:1", "C6:2 A5:1",
        "Bb5:1 G5:1 Bb5:1", "A5:1 G5:1 E5:1", "G5:1 C6:1 Bb5:1", "G5:2 E5:.5 G5:.5",
    ], 3, "icecream")
    harmony = ("F F Bb F C7 C7 C7 F "
               "Dm Dm Bb Bb F C7 F F "
               "Bb Bb F F Gm C7 C7 C7").split()
    roots = {"F": "F2", "Bb": "Bb2", "C7": "C3", "Dm": "D3", "Gm": "G2"}
    fifths = {"F": "C3", "Bb": "F2", "C7": "G2", "Dm": "A2", "Gm": "D3"}
    chords_ = {"F": chord("A4 C5 F5"), "Bb": chord("Bb4 D5 F5"), "C7": chord("Bb4 C5 E5"),
               "Dm": chord("A4 D5 F5"), "Gm": chord("Bb4 D5 G5")}

    box = lambda f, s: ins.music_box(round(f, 3), s)
    t.melody(lead, 0, box, gain=0.5, pan=0.05, send=0.4, tail=0.8, human=0.06)
    lead_notes = parse(lead)
    for beat, note, length in lead_notes:
        if note is not None and t.bar(8) <= beat < t.bar(16):
            t.play(ins.glockenspiel(freq(note + 12), 1.2), beat, 0.15, 0.3, 0.45, human=0.06)
        if note is not None and beat >= t.bar(16) and beat % 3 == 0:
            t.play(ins.glockenspiel(freq(note + 12), 1.2), beat, 0.12, 0.3, 0.45, human=0.06)
    oom = _pluck(1.3, 0.32)
    for bar, name in enumerate(harmony):
        b0 = t.bar(bar)
        bass = roots[name] if bar % 2 == 0 else fifths[name]
        t.play(oom(freq(midi(bass)), 1.2), b0, 0.48, -0.05, 0.15, human=0.05)
        for beat in (1, 2):
            for k, m in enumerate(chords_[name]):
                t.play(box(freq(m - 12), 0.9), b0 + beat, 0.09, -0.3 + 0.3 * k, 0.35, human=0.1)
        if bar % 4 == 0:
            t.play(ins.triangle(), b0, 0.035, 0.5, 0.5)
    return t, 0.36


# --- SeaFood: six-eight shanty, accordion and whistle, strums, bodhran, waves -

def _waves(n, seed, period, phase):
    """Surf: low-passed noise that swells and falls with the loop's bars."""
    warm = samples(1.0)
    base = noise(n, rng_for("waves", seed))
    body = lowpass(lowpass(base[-warm:] + base, 700.0), 1100.0)[warm:]
    spray = highpass(lowpass(base[-warm:] + base, 4000.0), 1500.0)[warm:]
    out = []
    for i in range(n):
        x = (i / SR / period + phase) % 1.0
        swell = (0.5 - 0.5 * math.cos(2.0 * math.pi * x)) ** 1.6
        out.append((body[i] * (0.25 + 0.75 * swell) + 0.18 * spray[i] * swell ** 3))
    return out


def sea_food():
    t = Loop(bpm=192, beats_per_bar=6, bars=16, seed="seafood")
    lead = _check_bars([
        "A4:2 D5:1 D5:2 E5:1", "F5:2 E5:1 D5:2 A4:1", "G4:2 C5:1 C5:2 D5:1", "E5:2 D5:1 C5:2 G4:1",
        "A4:2 D5:1 D5:2 E5:1", "F5:2 G5:1 A5:2 F5:1", "G5:2 E5:1 C5:2 E5:1", "E5:2 C#5:1 A4:3",
        "A5:2 A5:1 G5:2 F5:1", "E5:2 G5:1 C5:3", "F5:2 A5:1 D5:2 F5:1", "E5:2 C#5:1 A4:2 E5:1",
        "D5:2 F5:1 A5:2 F5:1", "G5:2 E5:1 C5:2 E5:1", "F5:2 E5:1 D5:2 A4:1", "C#5:2 D5:1 E5:3",
    ], 6, "seafood")
    harmony = "Dm Dm C C Dm F C A F C Dm A Dm C Dm A".split()
    roots = {"Dm": "D2", "C": "C2", "F": "F2", "A": "A1"}
    strings = {"Dm": chord("D3 A3 D4 F4"), "C": chord("C3 G3 C4 E4"), "F": chord("F3 A3 C4 F4"),
               "A": chord("A2 E3 A3 C#4")}

    t.melody(lead, 0, lambda f, s: ins.accordion(round(f, 3), s), gain=0.34, pan=-0.12, send=0.25,
             legato=0.94, tail=0.03)
    whistle_line = [(b, m, l) for b, m, l in parse(lead) if m is not None and b >= t.bar(8)]
    for beat, note, length in whistle_line:
        t.play(ins.whistle(freq(note + 12), round(length * t.beat * 0.92, 3)), beat, 0.1, 0.35, 0.35, human=0.05)
    bass = _pluck(1.4, 0.33)
    guitar = lambda f, s: ins.pluck(round(f, 3), s, 0.7, 0.55)
    for bar, name in enumerate(harmony):
        b0 = t.bar(bar)
        root = midi(roots[name])
        t.play(bass(freq(root), 0.8), b0, 0.48, 0.0, 0.05, human=0.05)
        t.play(bass(freq(root + 7), 0.8), b0 + 3, 0.4, 0.0, 0.05, human=0.05)
        chord_freqs = tuple(round(freq(m), 3) for m in strings[name])
        for beat, g in ((1, 0.18), (2, 0.28), (4, 0.18), (5, 0.28)):
            t.play(ins.strum(guitar, chord_freqs, 0.5), b0 + beat, g, 0.3, 0.2, human=0.1)
        t.play(ins.drum(85.0, 0.25, 0.3), b0, 0.34, 0.0, 0.1, human=0.05)
        t.play(ins.drum(85.0, 0.2, 0.3), b0 + 3, 0.26, 0.0, 0.1, human=0.05)
        for beat in (2, 5):
            t.play(ins.drum(150.0, 0.1, 0.3), b0 + beat, 0.12, 0.1, 0.1, human=0.1)
        for beat in range(6):
            t.play(ins.shaker(), b0 + beat, 0.07 if beat % 3 else 0.1, -0.35, 0.05, human=0.15)
    period = 4 * t.beats_per_bar * t.beat
    t.add_stereo(_waves(t.n, "left", period, 0.0), _waves(t.n, "right", period, 0.3), gain=0.13)
    return t, 0.3


# --- SoftDrink: soda-fountain swing, walking bass, brushes, bubbly lead ------

def _walking_bass(roots, kinds):
    """Four quarter notes a bar; high roots walk down, low roots walk up and
    approach the next root by a semitone."""
    line = []
    count = len(roots)
    for i, (root, kind) in enumerate(zip(roots, kinds)):
        nxt = roots[(i + 1) % count]
        third = 3 if kind.startswith("m") else 4
        if root >= 46:
            line.append([root, root - (2 if kind == "7" else 3), root - 5, root - 8])
        else:
            line.append([root, root + third, root + 7, nxt + 1 if nxt < root + 7 else nxt - 1])
    return line


def soft_drink():
    t = Loop(bpm=132, beats_per_bar=4, bars=16, swing=0.64, seed="softdrink")
    lead = _check_bars([
        "C5:.5 D5:.5 F5:1 A5:1 G5:.5 F5:.5",
        "F#5:1.5 A5:.5 C6:1 A5:1",
        "Bb5:1 A5:.5 G5:.5 F5:1 D5:1",
        "E5:1.5 G5:.5 Bb5:1 r:1",
        "C5:.5 D5:.5 F5:1 A5:1 C6:.5 A5:.5",
        "D6:1.5 C6:.5 A5:1 F#5:1",
        "G5:1 Bb5:.5 D6:.5 C6:1 Bb5:1",
        "A5:1.5 G5:.5 E5:1 r:1",
        "F5:.5 A5:.5 C6:.5 Eb6:.5 D6:1 C6:1",
        "Bb5:1 G5:.5 F5:.5 D5:1 r:1",
        "C5:.5 F5:.5 A5:.5 C6:.5 D6:1 C6:1",
        "A5:1 F#5:.5 A5:.5 C6:1 r:1",
        "B5:1 A5:.5 G5:.5 F5:1 D5:1",
        "E5:1 G5:.5 Bb5:.5 G5:1 E5:1",
        "F5:1.5 A5:.5 G5:.5 F5:.5 D5:1",
        "C5:1 E5:.5 G5:.5 Bb4:1 r:1",
    ], 4, "softdrink")
    harmony = "F6 D7 Gm7 C7 F6 D7 Gm7 C7 F7 Bb6 F6 D7 G7 C7 F6 C7".split()
    root_of = {"F6": "F2", "F7": "F2", "D7": "D2", "Gm7": "G2", "G7": "G2", "C7": "C3", "Bb6": "Bb2"}
    kind_of = {"F6": "6", "F7": "7", "D7": "7", "Gm7": "m7", "G7": "7", "C7": "7", "Bb6": "6"}
    comp = {"F6": chord("A3 C4 D4 F4"), "F7": chord("A3 C4 Eb4 F4"), "D7": chord("A3 C4 D4 F#4"),
            "Gm7": chord("Bb3 D4 F4 G4"), "G7": chord("B3 D4 F4 G4"), "C7": chord("Bb3 C4 E4 G4"),
            "Bb6": chord("Bb3 D4 F4 G4")}

    t.melody(lead, 0, lambda f, s: ins.bubbly(round(f, 3), s), gain=0.32, pan=0.1, send=0.3, legato=0.92,
             tail=0.04)
    walk = _walking_bass([midi(root_of[c]) for c in harmony], [kind_of[c] for c in harmony])
    upright = _pluck(1.1, 0.36)
    for bar, name in enumerate(harmony):
        b0 = t.bar(bar)
        for beat, m in enumerate(walk[bar]):
            t.play(upright(freq(m), 0.6), b0 + beat, 0.6 if beat % 2 == 0 else 0.52, -0.05, 0.05, human=0.06)
        for beat, length in ((0, 1.4), (1.5, 0.9)):
            for m in comp[name]:
                t.play(ins.rhodes(freq(m), round(length * t.beat, 3)), b0 + beat, 0.07, -0.3, 0.3, human=0.08)
        for beat in (0, 1, 1.5, 2, 3, 3.5):
            t.play(ins.ride(), b0 + beat, 0.11 if beat in (1, 3) else 0.08, 0.4, 0.1, human=0.1)
        for beat in (1, 3):
            t.play(ins.hat(), b0 + beat, 0.07, 0.3, 0.0)
            t.play(ins.brush(), b0 + beat, 0.18, -0.1, 0.15, human=0.1)
        t.play(ins.kick(52.0, 60.0, 0.15), b0, 0.3)
        t.play(ins.kick(52.0, 60.0, 0.15), b0 + 2, 0.22)
    # The fizz: bubbles rising on their own clock, tuned to the key.
    rng = rng_for("bubbles")
    tones = [freq(m) for m in (77, 79, 81, 84, 86, 89, 91, 93)]
    for _ in range(int(t.seconds * 2.6)):
        beat = rng.uniform(0, t.bars * t.beats_per_bar)
        t.play(ins.bubble(round(rng.choice(tones), 3)), beat, rng.uniform(0.04, 0.1), rng.uniform(-0.8, 0.8), 0.3)
    fizz_l = [0.0] * t.n
    fizz_r = [0.0] * t.n
    for channel in (fizz_l, fizz_r):
        for _ in range(int(t.seconds * 30)):
            at = rng.randrange(t.n)
            channel[at] += rng.uniform(-1.0, 1.0)
    sizzle = lambda x: circular(lambda y: highpass(y, 5000.0), x, samples(0.1))
    t.add_stereo(sizzle(fizz_l), sizzle(fizz_r), gain=0.05)
    return t, 0.3


TRACKS = {
    "Episode_Chinese": (chinese, "pentatonic guzheng plucks with string sweeps, plucked bass, woodblock, "
                                 "small drum and finger cymbal (90 bpm, 4/4, 12 bars)"),
    "Episode_Drinks": (drinks, "tropical juice-bar groove: steel pan melody, marimba ostinato, round bass, "
                               "shaker, congas and claves (100 bpm, 4/4, 12 bars)"),
    "Episode_FastFood": (fast_food, "diner rock-n-roll: twelve-bar boogie bass, organ lead, piano stabs, "
                                    "handclaps and shuffle drums (120 bpm, 4/4, 12 bars)"),
    "Episode_IceCream": (ice_cream, "sweet music-box waltz with glockenspiel and plucked oom-pah-pah "
                                    "(144 bpm, 3/4, 24 bars)"),
    "Episode_SeaFood": (sea_food, "six-eight sea shanty: accordion and tin whistle, guitar strums, bodhran, "
                                  "shaker and gentle waves (64 bpm dotted quarter, 16 bars)"),
    "Episode_SoftDrink": (soft_drink, "fizzy soda-fountain swing: bubbly synth lead, walking bass, "
                                      "electric piano, brushes and ride, rising bubbles (132 bpm, 4/4, 16 bars)"),
}


def render(name):
    """Returns the mastered (left, right) of one track."""
    build, _ = TRACKS[name]
    loop, wet = build()
    return master(loop, wet=wet)

