"""The short effects. Each returns one mono buffer; the builder normalises the
peak, removes any DC and fades the edges, except for the ticking loop, whose
edges must stay untouched to join up."""

import math
from operator import add

import instruments as ins
from dsp import (SR, TAU, adsr, apply_env, band_limited, decay_env, fade_edges, glide, highpass, lowpass, noise,
                 partials, phases_for, rng_for, samples, sine_from_phases, svf, table_osc_freqs,
                 wavetable)
from score import hz


def _canvas(seconds):
    return [0.0] * samples(seconds)


def _place(out, buf, at, gain=1.0):
    s = samples(at)
    end = min(len(out), s + len(buf))
    if end > s:
        out[s:end] = map(add, out[s:end], [v * gain for v in buf[:end - s]])


def _burst(rng, seconds, centre, q, attack, tau):
    """A short band of noise: one crackle of paper."""
    n = samples(seconds)
    crackle = lowpass(svf(noise(n, rng), centre, q), 8000.0)
    return apply_env(crackle, adsr(n, attack, tau, 0.0, min(seconds / 3, 0.01)))


def _ring(freq, seconds, modes):
    """Decaying partials with a short fade at the end, so a ring cut short never clicks."""
    return fade_edges(partials(freq, samples(seconds), modes), 0.0005, min(0.08, seconds / 4))


def _clink(freq, tau):
    modes = ((1.0, 1.0, tau), (1.37, 0.6, tau * 0.8), (2.03, 0.4, tau * 0.6), (2.71, 0.25, tau * 0.4))
    return _ring(freq, tau * 6, modes)


# --- level play ----------------------------------------------------------------

def choose_item():
    """A soft pop as a food is picked up."""
    n = samples(0.14)
    rise = samples(0.06)
    freqs = glide(380.0, 900.0, rise) + [900.0] * (n - rise)
    ph = phases_for(freqs)
    body = list(map(add, sine_from_phases(ph), sine_from_phases([2.0 * p for p in ph], 0.15)))
    return apply_env(body, adsr(n, 0.003, 0.035, 0.0, 0.02))


def item_put_in():
    """Paper rustle, then the food lands in the bag with a plop."""
    rng = rng_for("ItemPutIn")
    out = _canvas(0.38)
    for _ in range(9):
        at = rng.uniform(0.0, 0.16)
        _place(out, _burst(rng, rng.uniform(0.015, 0.04), rng.uniform(2200, 4800), 0.9, 0.001,
                           rng.uniform(0.004, 0.01)), at, rng.uniform(0.2, 0.55))
    n = samples(0.2)
    drop = samples(0.09)
    # The plop sits above 300 Hz with its overtone, so a phone's small speaker still gives it back.
    freqs = glide(620.0, 330.0, drop) + [330.0] * (n - drop)
    ph = phases_for(freqs)
    plop = apply_env(list(map(add, sine_from_phases(ph), sine_from_phases([2.0 * p for p in ph], 0.35))),
                     adsr(n, 0.002, 0.05, 0.0, 0.03))
    pat = apply_env(svf(noise(n, rng), 1400.0, 1.2, "bp"), decay_env(n, 0.025, 1.0))
    thump = apply_env(lowpass(noise(n, rng), 300.0), decay_env(n, 0.02, 2.0))
    _place(out, plop, 0.07, 0.9)
    _place(out, pat, 0.07, 0.8)
    _place(out, thump, 0.07, 0.25)
    return out


def item_put_in_last():
    """Cash register: the drawer's mechanical cha, then the bell's ching."""
    rng = rng_for("ItemPutInLast")
    out = _canvas(1.2)
    for at in (0.0, 0.028, 0.052):
        click = highpass(noise(samples(0.003), rng), 1500.0)
        _place(out, click, at, 0.6)
        _place(out, _ring(1800.0, 0.06, ((1.0, 1.0, 0.008), (1.9, 0.5, 0.005))), at, 0.5)
    _place(out, _burst(rng, 0.12, 1500.0, 0.5, 0.01, 0.04), 0.0, 0.6)
    bell = ((1.0, 1.0, 0.55), (2.0, 0.45, 0.35), (2.76, 0.4, 0.3), (3.9, 0.22, 0.2), (5.2, 0.1, 0.12))
    _place(out, _ring(1568.0, 1.1, bell), 0.1, 1.0)
    return out


def level_progress_star():
    """A bright sparkle: a fast rising arpeggio with glints above it."""
    rng = rng_for("LevelProgressStar")
    out = _canvas(0.9)
    short = ((1.0, 1.0, 0.35), (2.0, 0.3, 0.2), (3.0, 0.12, 0.12))
    for k, note in enumerate(("C6", "E6", "G6", "C7")):
        _place(out, _ring(hz(note), 0.75, short), 0.04 * k, 0.6 + 0.13 * k)
    glints = [hz(n) for n in ("C7", "E7", "G7", "C8")]
    for _ in range(14):
        _place(out, _ring(rng.choice(glints), 0.2, ((1.0, 1.0, 0.04),)),
               rng.uniform(0.06, 0.5), rng.uniform(0.12, 0.28))
    return out


def new_paper_bag():
    """A paper bag unfolds: crinkles, then the air of the bag opening."""
    rng = rng_for("NewPaperBag")
    out = _canvas(0.6)
    for _ in range(10):
        at = rng.uniform(0.0, 0.34)
        _place(out, _burst(rng, rng.uniform(0.015, 0.05), rng.uniform(1500, 5000), 1.0, 0.001,
                           rng.uniform(0.006, 0.015)), at, rng.uniform(0.35, 0.9))
    n = samples(0.3)
    whump = apply_env(lowpass(lowpass(noise(n, rng), 700.0), 700.0), adsr(n, 0.05, 0.07, 0.0, 0.05))
    body = apply_env(sine_from_phases(phases_for(glide(120.0, 160.0, n))), adsr(n, 0.03, 0.05, 0.0, 0.05))
    # The bag's paper snapping open, in the middle band a phone's speaker gives back.
    snap = apply_env(svf(noise(n, rng), 1100.0, 1.6), adsr(n, 0.012, 0.06, 0.0, 0.05))
    _place(out, whump, 0.26, 1.3)
    _place(out, body, 0.26, 0.1)
    _place(out, snap, 0.25, 2.2)
    return out


def common_button():
    """A short, woody click."""
    rng = rng_for("CommonButton")
    out = _canvas(0.08)
    _place(out, highpass(noise(samples(0.0015), rng), 2000.0), 0.0, 0.5)
    _place(out, _ring(1400.0, 0.08, ((1.0, 0.8, 0.012), (0.3, 0.6, 0.02))), 0.0)
    return out


def _star(step):
    """Rising chimes: each star a note higher up a C major arpeggio."""
    root = hz(("C6", "E6", "G6")[step])
    out = _canvas(1.0 if step < 2 else 1.5)
    _place(out, ins.chime(root, 0.95), 0.0, 1.0)
    _place(out, ins.chime(root / 2.0, 0.95), 0.0, 0.3)
    _place(out, ins.chime(root * 2.0, 0.8), 0.05, 0.3)
    if step == 2:
        for k, note in enumerate(("C7", "E7", "G7", "C8")):
            _place(out, _ring(hz(note), 0.8, ((1.0, 1.0, 0.3), (2.0, 0.2, 0.1))), 0.1 + 0.06 * k,
                   0.35)
        _place(out, ins.chime(root, 1.45), 0.34, 0.45)
    return out


def star_first():
    return _star(0)


def star_second():
    return _star(1)


def star_third():
    return _star(2)


def time_progress():
    """One clock tick in exactly one second, so the loop ticks once a second."""
    rng = rng_for("TimeProgress")
    out = [0.0] * SR
    tick = highpass(noise(samples(0.003), rng), 2500.0)
    # A wood-block tock with some body, long enough to be heard under the music.
    ring = _ring(1.0, 0.3, ((1150.0, 1.0, 0.045), (2300.0, 0.7, 0.02), (1720.0, 0.45, 0.03), (3400.0, 0.3, 0.008)))
    _place(out, tick, 0.004, 0.5)
    _place(out, ring, 0.004, 0.8)
    return out


def time_progress_start():
    """Ready... go: a lower ding, then a brighter one."""
    out = _canvas(1.3)
    _place(out, ins.chime(hz("A5"), 0.45), 0.0, 0.55)
    _place(out, ins.chime(hz("A6"), 0.85), 0.42, 0.8)
    _place(out, ins.chime(hz("A5"), 0.85), 0.42, 0.5)
    _place(out, ins.chime(hz("E6"), 0.85), 0.42, 0.3)
    return out


def times_over():
    """A soft buzzer that sags downward."""
    n = samples(0.95)
    # High enough to carry on a phone's speaker: from E5 down to about C4.
    freqs = glide(660.0, 280.0, n, 0.8)
    table = wavetable(band_limited((1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12, 0.11, 0.1), 660.0, 6000.0))
    tone = list(map(add, table_osc_freqs(table, freqs), table_osc_freqs(table, [f * 1.012 for f in freqs])))
    tremolo = [1.0 + 0.25 * math.sin(TAU * 11.0 * i / SR) for i in range(n)]
    tone = lowpass(apply_env(tone, tremolo), 2500.0)
    return apply_env(tone, adsr(n, 0.01, 0.0, 1.0, 0.25))


# --- popups -----------------------------------------------------------------------

def win_popup():
    """A short brass fanfare climbing to a held chord."""
    out = _canvas(1.7)
    for note, at, length in (("G4", 0.0, 0.16), ("C5", 0.14, 0.16), ("E5", 0.28, 0.16), ("G5", 0.42, 1.1)):
        _place(out, ins.brass(hz(note), length), at, 0.8)
    for note in ("C4", "E4", "G4"):
        _place(out, ins.brass(hz(note), 1.1), 0.42, 0.3)
    for k, note in enumerate(("C7", "E7", "G7")):
        _place(out, ins.glockenspiel(hz(note), 1.2), 0.42 + 0.08 * k, 0.2)
    return out


def claim_animation():
    """Coins tumbling together."""
    rng = rng_for("ClaimAnimation")
    out = _canvas(1.3)
    for _ in range(24):
        at = 0.9 * rng.random() ** 1.3
        _place(out, _clink(rng.uniform(2600.0, 4200.0), rng.uniform(0.05, 0.12)), at, rng.uniform(0.35, 1.0))
    return out


# --- food truck ---------------------------------------------------------------------

def new_delivery():
    """A delivery fanfare: three quick calls, a step up and a ringing arrival."""
    out = _canvas(1.9)
    for note, at, length in (("C5", 0.0, 0.11), ("C5", 0.12, 0.11), ("C5", 0.24, 0.11), ("F5", 0.36, 0.34),
                             ("A5", 0.72, 1.0)):
        _place(out, ins.brass(hz(note), length), at, 0.8)
    for note in ("F4", "A4", "C5"):
        _place(out, ins.brass(hz(note), 1.0), 0.72, 0.28)
    _place(out, ins.snare(), 0.72, 0.35)
    for k, note in enumerate(("F6", "A6", "C7")):
        _place(out, ins.glockenspiel(hz(note), 1.1), 0.72 + 0.06 * k, 0.2)
    return out


def _whoosh(seconds, f0, f1, q, peak_at, seed):
    n = samples(seconds)
    rng = rng_for("whoosh", seed)
    band = svf(noise(n, rng), glide(f0, f1, n), q)
    top = max(1, int(n * peak_at))
    env = [(i / top) ** 1.8 if i < top else 0.5 + 0.5 * math.cos(math.pi * (i - top) / (n - top))
           for i in range(n)]
    return apply_env(band, env), env


def new_delivery_menu():
    """A whoosh that rises as the food platform comes up."""
    air, env = _whoosh(0.65, 350.0, 4500.0, 2.0, 0.8, "menu")
    n = len(air)
    tone = apply_env(sine_from_phases(phases_for(glide(300.0, 1200.0, n))), env)
    return list(map(lambda a, t: a + 0.15 * t, air, tone))


def new_delivery_menu_item():
    """A small swish ending on a tick as the platform turns."""
    out = _canvas(0.16)
    swish, _ = _whoosh(0.09, 1800.0, 5000.0, 1.5, 0.35, "item")
    _place(out, swish, 0.0, 1.0)
    _place(out, _ring(1.0, 0.05, ((3000.0, 1.0, 0.004), (1500.0, 0.6, 0.006))), 0.085, 0.5)
    return out


def new_delivery_truck():
    """The truck pulls up: an idling engine under a two-tone horn, beep-beeep."""
    rng = rng_for("NewDelivery_Truck")
    n = samples(1.9)
    rpm = [26.0 * (1.0 + 0.04 * math.sin(TAU * 0.7 * i / SR)) for i in range(n)]
    engine = table_osc_freqs(wavetable((0.6, 1.0, 0.5, 0.35, 0.0, 0.2, 0.0, 0.1, 0.0, 0.06)), rpm)
    firing = [(0.5 + 0.5 * math.sin(p)) ** 2 for p in phases_for(rpm)]
    rumble = apply_env(lowpass(lowpass(noise(n, rng), 350.0), 350.0), firing)
    engine = list(map(lambda e, r: 0.6 * e + 2.0 * r, engine, rumble))
    engine = apply_env(engine, adsr(n, 0.15, 0.0, 1.0, 0.5))
    # The engine only hints at itself; the horn carries, on a speaker as small as a phone's.
    out = [0.12 * v for v in engine]
    horn = band_limited((1.0, 0.7, 0.5, 0.4, 0.3, 0.25, 0.2, 0.15, 0.12, 0.1, 0.08, 0.06), 494.0, 4000.0)
    for at, length in ((0.25, 0.22), (0.62, 0.45)):
        for note in ("G4", "B4"):
            honk = ins.voice(hz(note), length, horn, attack=0.012, release=0.03)
            _place(out, lowpass(honk, 3000.0), at, 0.7)
    return out


# --- customers ----------------------------------------------------------------------

def customer_arrive():
    """A customer steps up to the counter: the little bell on the counter, two light dings."""
    out = _canvas(0.7)
    _place(out, _clink(hz("E6"), 0.09), 0.0, 0.8)
    _place(out, _clink(hz("C6"), 0.12), 0.11, 1.0)
    return out


def customer_angry():
    """A customer walks off cross: a grumbled "hm-hmph", nasal and falling."""
    out = _canvas(0.62)
    table = wavetable(band_limited((1.0, 0.7, 0.5, 0.4, 0.3, 0.25, 0.2, 0.15, 0.12, 0.1), 330.0, 5000.0))
    for at, length, f0, f1 in ((0.0, 0.16, 300.0, 270.0), (0.2, 0.36, 320.0, 200.0)):
        n = samples(length)
        voice = table_osc_freqs(table, glide(f0, f1, n, 0.7))
        # A nose-and-throat formant keeps it a grumble rather than a buzz.
        voice = lowpass(svf(voice, 850.0, 2.2), 3200.0)
        _place(out, apply_env(voice, adsr(n, 0.02, 0.05, 0.8, 0.08)), at, 1.0)
    return out


def coins_land():
    """The coins land in the money counter: a few quick clinks settling on a soft tap."""
    rng = rng_for("CoinsLand")
    out = _canvas(0.55)
    for i in range(6):
        at = 0.03 * i + 0.01 * rng.random()
        _place(out, _clink(rng.uniform(1900.0, 3100.0), rng.uniform(0.04, 0.08)), at, 1.0 - 0.1 * i)
    n = samples(0.08)
    tap = apply_env(svf(noise(n, rng), 700.0, 1.4), adsr(n, 0.002, 0.03, 0.0, 0.02))
    _place(out, tap, 0.0, 0.6)
    return out


def unlocked_screen():
    """A reveal: air rushes up into a bright chord with sparkles and a cymbal."""
    rng = rng_for("UnlockedScreen")
    out = _canvas(2.0)
    air, _ = _whoosh(0.5, 500.0, 6000.0, 1.8, 0.9, "unlock")
    _place(out, air, 0.0, 0.35)
    for note in ("C5", "E5", "G5", "C6"):
        _place(out, ins.brass(hz(note), 1.2), 0.45, 0.3)
    _place(out, ins.chime(hz("C6"), 1.5), 0.45, 0.5)
    for k, note in enumerate(("C6", "E6", "G6", "C7", "E7", "G7")):
        _place(out, ins.glockenspiel(hz(note), 1.0), 0.45 + 0.06 * k, 0.3)
    n = samples(1.5)
    cymbal = fade_edges(apply_env(highpass(highpass(noise(n, rng), 4000.0), 4000.0), decay_env(n, 0.45)), 0.001, 0.2)
    _place(out, cymbal, 0.45, 0.25)
    _place(out, ins.kick(), 0.45, 0.5)
    return out


EFFECTS = {
    "ChooseItem": (choose_item, "soft pop: a sine gliding up, as a food is picked up"),
    "ItemPutIn": (item_put_in, "paper rustle and a low plop as a food lands in the bag"),
    "ItemPutInLast": (item_put_in_last, "cash register: drawer clicks and a bell ching"),
    "LevelProgressStar": (level_progress_star, "bright sparkle: quick C major arpeggio with high glints"),
    "NewPaperBag": (new_paper_bag, "paper unfolding: crinkles and the air of the bag opening"),
    "CommonButton": (common_button, "short woody click"),
    "StarFirst": (star_first, "chime on C6"),
    "StarSecond": (star_second, "chime on E6, a step above the first"),
    "StarThird": (star_third, "chime on G6 with a rising sparkle, the highest and longest"),
    "TimeProgress": (time_progress, "one clock tick per second; loops seamlessly"),
    "TimeProgressStart": (time_progress_start, "ready-go: a ding on A5, then a brighter A6 chord ding"),
    "TimesOver": (times_over, "soft buzzer gliding down"),
    "WinPopup": (win_popup, "short brass fanfare G-C-E-G onto a held C major chord"),
    "ClaimAnimation": (claim_animation, "coins jingling"),
    "NewDelivery": (new_delivery, "delivery fanfare: three calls, a step up, ringing F major arrival"),
    "NewDelivery_Menu": (new_delivery_menu, "rising whoosh"),
    "NewDelivery_MenuItem": (new_delivery_menu_item, "small swish ending on a tick"),
    "NewDelivery_Truck": (new_delivery_truck, "two-tone horn honk (beep, beeep) over an idling engine"),
    "UnlockedScreen": (unlocked_screen, "celebratory reveal: whoosh into a bright chord, sparkles, cymbal"),
    "CustomerArrive": (customer_arrive, "counter bell: two light dings, E6 then C6"),
    "CustomerAngry": (customer_angry, "a grumbled hm-hmph, nasal and falling"),
    "CoinsLand": (coins_land, "a few quick coin clinks settling on a soft tap"),
}

LOOPED = {"TimeProgress"}
