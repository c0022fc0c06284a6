# Writes Bandeon's factory library: Factory/<category>/<name>.xml below this
# folder (or the folder given as the first argument). Every program is set up
# here in real values (Hz, dB, ms, ratio) and converted to the step indices
# the program files store. Run: python3 products/bandeon/factory/make_programs.py
import os, shutil
from xml.sax.saxutils import quoteattr

MANUFACTURER = 0x4B535452
PLUGIN = 0x4B314244
NUM_BANDS = 12
NUM_CROSSOVERS = 11

# (identifier stem, steps, minimum, maximum, default), as the processor makes them.
BAND = [("Makeup", 601, -40, 20, 0), ("Attack", 5000, 0.1, 500, 3), ("Release", 971, 30, 1000, 100),
        ("AutoRel", 2, 0, 1, 1), ("Curve", 2, 0, 1, 0), ("Enable", 2, 0, 1, 1), ("MidSide", 201, -100, 100, 0),
        ("SatAmount", 201, -100, 100, 0), ("SatDrive", 801, -40, 40, 0), ("ExtSideChain", 2, 0, 1, 0)]
CURVE = [("Thrb", 601, -60, 0, (-20, -40)), ("Ratb", 191, 1, 20, (1, 1)), ("Rngb", 401, 0, 40, (20, 10)),
         ("Modb", 2, 0, 1, (0, 1)), ("Kneb", 201, 0, 20, (3, 3))]
GLOBAL = [("Audition", 13, -1, 11, -1), ("SelectedBand", 12, 0, 11, 0), ("Filterbank", 2, 0, 1, 1),
          ("Bypass", 2, 0, 1, 0), ("InputGain", 601, -30, 30, 0), ("OutputGain", 601, -30, 30, 0),
          ("Amount", 101, 0, 100, 100), ("HqMode", 2, 0, 1, 0), ("SpectrumAnalyzerMode", 5, 0, 4, 0),
          ("LimiterEnable", 2, 0, 1, 0)]
TAIL = [("ComDrive", 401, -20, 20, 0), ("ComLink", 201, -100, 100, 0)]


def step(steps, lo, hi, value):
    s = round((value - lo) / (hi - lo) * (steps - 1))
    assert 0 <= s < steps, (steps, lo, hi, value)
    return s


def band(thr=-20, ratio=1, rng=20, up=False, knee=3, attack=3, release=100, auto=False, makeup=0, width=0,
         sat=0, drive=0, sidechain=False, up_thr=-40, up_ratio=1, up_rng=10, drive_detector=0, link=0):
    """One band: curve 1 as given (downward unless up), curve 2 an upward curve (off at ratio 1)."""
    return {"Makeup": makeup, "Attack": attack, "Release": release, "AutoRel": 1 if auto else 0, "Curve": 0,
            "Enable": 1, "MidSide": width, "SatAmount": sat, "SatDrive": drive,
            "ExtSideChain": 1 if sidechain else 0,
            "c1": {"Thrb": thr, "Ratb": ratio, "Rngb": rng, "Modb": 1 if up else 0, "Kneb": knee},
            "c2": {"Thrb": up_thr, "Ratb": up_ratio, "Rngb": up_rng, "Modb": 1, "Kneb": knee},
            "ComDrive": drive_detector, "ComLink": link}


def program(crossovers, bands, **globals_):
    assert len(bands) == len(crossovers) + 1, "one band more than crossovers"
    assert list(crossovers) == sorted(crossovers)
    attrs = []
    for n in range(1, NUM_CROSSOVERS + 1):
        on = n <= len(crossovers)
        # Crossovers not in use keep their default places.
        frequency = crossovers[n - 1] if on else 1000 * n
        attrs.append(("XFreq%d" % n, step(14971, 30, 15000, frequency)))
        attrs.append(("XEnable%d" % n, 1 if on else 0))
    for b in range(NUM_BANDS):
        values = bands[b] if b < len(bands) else band()
        for stem, steps, lo, hi, default in BAND:
            attrs.append(("%s%d" % (stem, b + 1), step(steps, lo, hi, values.get(stem, default))))
        for k in (1, 2):
            curve = values["c%d" % k]
            for stem, steps, lo, hi, defaults in CURVE:
                attrs.append(("%s%dc%d" % (stem, b + 1, k), step(steps, lo, hi, curve.get(stem, defaults[k - 1]))))
    for stem, steps, lo, hi, default in GLOBAL:
        attrs.append((stem, step(steps, lo, hi, globals_.get(stem, default))))
    for b in range(NUM_BANDS):
        values = bands[b] if b < len(bands) else band()
        for stem, steps, lo, hi, default in TAIL:
            attrs.append(("%s%d" % (stem, b + 1), step(steps, lo, hi, values.get(stem, default))))
    attrs.append(("BandControlLink", 0))
    return attrs


def same(count, **kw):
    return [band(**kw) for _ in range(count)]


OCTAVES_8 = [80, 160, 320, 640, 1280, 2560, 5120]
FOUR = [150, 800, 4000]
THREE = [200, 2500]
SIX = [100, 300, 900, 2700, 8000]

PROGRAMS = []


def add(category, name, attrs):
    PROGRAMS.append((category, name, attrs))


# Default: one band, every curve at 1:1; a neutral start.
add("Default", "Default", program([], [band(auto=True)]))

# Downward: classic multiband compression.
add("Downward", "3 band external sidechain",
    program(THREE, same(3, thr=-30, ratio=4, rng=18, attack=5, release=150, sidechain=True)))
add("Downward", "Peak compression",
    program([], [band(thr=-26, ratio=10, rng=24, knee=1, attack=0.3, release=40, makeup=6)], LimiterEnable=1))
add("Downward", "8 band 4 to 1",
    program(OCTAVES_8, same(8, thr=-24, ratio=4, rng=15, attack=8, release=120, makeup=1)))
add("Downward", "4 band 4 to 1",
    program(FOUR, same(4, thr=-24, ratio=4, rng=15, attack=10, release=140, makeup=1)))

# Drums.
add("Drums", "Snappy drum kit",
    program([120, 3500], [band(thr=-22, ratio=3, rng=10, attack=25, release=60, makeup=2),
                          band(thr=-24, ratio=3, rng=12, attack=15, release=50, makeup=2),
                          band(thr=-30, ratio=1, up=False, up_thr=-45, up_ratio=2, up_rng=8, attack=1, release=40)]))
add("Drums", "Strong compression",
    program([150, 2500], same(3, thr=-30, ratio=8, rng=24, attack=2, release=120, makeup=6), OutputGain=-2))
add("Drums", "Kick enhancerr",
    program([90, 250], [band(thr=-40, ratio=2, rng=6, up=True, attack=1, release=80, makeup=3, sat=30, drive=6),
                        band(thr=-26, ratio=3, rng=9, attack=5, release=90, makeup=-2),
                        band(thr=-20, ratio=1)]))

# Equalize: the band gains shape the spectrum, the curves keep it even.
add("Equalize", "Classic smiley curve",
    program([250, 4000], [band(thr=-18, ratio=1.5, rng=6, makeup=4), band(thr=-18, ratio=1.5, rng=6, makeup=-3),
                          band(thr=-18, ratio=1.5, rng=6, makeup=4)]))
add("Equalize", "Phone compression",
    program([400, 3400], [band(makeup=-30), band(thr=-30, ratio=6, rng=20, attack=3, release=80, makeup=4, sat=20, drive=6),
                          band(makeup=-30)]))


def ott(thr_down, ratio_down, thr_up, ratio_up, up_range, crossovers=(88, 2500), **kw):
    """Downward above one threshold and upward below another in every band."""
    count = len(crossovers) + 1
    return program(list(crossovers), same(count, thr=thr_down, ratio=ratio_down, rng=30, up_thr=thr_up, up_ratio=ratio_up,
                                          up_rng=up_range, attack=2, release=60, makeup=kw.pop("makeup", 3)), **kw)


add("Equalize", "OTT a", ott(-30, 8, -40, 4, 20))
add("Equalize", "OTT b", ott(-30, 8, -40, 4, 20, Amount=60))
add("Equalize", "OTT c", ott(-28, 6, -44, 3, 16, crossovers=(120, 800, 5000)))
add("Equalize", "OTT d", ott(-20, 3, -36, 6, 24, makeup=1))
add("Equalize", "OTT e", ott(-34, 12, -42, 3, 14, makeup=10, OutputGain=-3))

# Master bus: gentle, wide-kneed, with the limiter where it is loud.
add("Master bus", "Subtle warmth",
    program([200, 3000], [band(thr=-18, ratio=1.5, rng=4, knee=10, attack=20, release=200, sat=15, drive=3),
                          band(thr=-18, ratio=1.5, rng=4, knee=10, attack=20, release=200, sat=10, drive=2),
                          band(thr=-18, ratio=1.5, rng=4, knee=10, attack=20, release=200)]))
add("Master bus", "Mix enhancer",
    program(FOUR, [band(thr=-20, ratio=2, rng=6, attack=15, release=150), band(thr=-22, ratio=2, rng=6, attack=10, release=120),
                   band(thr=-24, ratio=1.5, rng=6, up_thr=-42, up_ratio=1.5, up_rng=4, width=10),
                   band(thr=-26, ratio=1.5, rng=6, up_thr=-45, up_ratio=2, up_rng=6, width=20, makeup=1)]))
add("Master bus", "Master's fav",
    program(FOUR, same(4, thr=-20, ratio=2, rng=8, knee=10, attack=10, release=150, auto=True), LimiterEnable=1, OutputGain=2))

RADIO = {1: ([150, 2500], 4, -26), 2: (FOUR, 5, -28), 3: ([100, 400, 1600, 6000], 6, -30),
         4: (SIX, 6, -30), 5: (OCTAVES_8, 8, -32)}
for number, (crossovers, ratio, threshold) in RADIO.items():
    add("Master bus", "Radio master %d" % number,
        program(crossovers, same(len(crossovers) + 1, thr=threshold, ratio=ratio, rng=20, knee=2, attack=1.5, release=50,
                                 makeup=4, auto=number % 2 == 1), LimiterEnable=1, InputGain=2))

# Parallel: the compressed signal mixed with the dry one.
add("Parallel", "4 band 4 to 1 parallel",
    program(FOUR, same(4, thr=-30, ratio=4, rng=20, attack=5, release=100, makeup=6), Amount=50))
add("Parallel", "8 band 4 to 1 parallel",
    program(OCTAVES_8, same(8, thr=-30, ratio=4, rng=20, attack=5, release=100, makeup=6), Amount=50))

# Saturation.
add("Saturation", "Mono 6 band saturator", program(SIX, same(6, width=-100, sat=50, drive=8, makeup=-2)))
add("Saturation", "Mono 3 band saturator", program(THREE, same(3, width=-100, sat=60, drive=10, makeup=-3)))
add("Saturation", "4 band inverted saturation", program(FOUR, same(4, sat=-60, drive=8, makeup=-1)))
add("Saturation", "4 band saturation", program(FOUR, same(4, sat=60, drive=8, makeup=-3)))

# Upward: quiet parts brought up, loud ones left alone.
add("Upward", "8 band 2 to 1", program(OCTAVES_8, same(8, thr=-40, ratio=2, rng=12, up=True, attack=5, release=120)))
add("Upward", "Reveal details",
    program(FOUR, [band(), band(thr=-45, ratio=3, rng=15, up=True, attack=2, release=80),
                   band(thr=-45, ratio=3, rng=15, up=True, attack=2, release=80),
                   band(thr=-48, ratio=3, rng=15, up=True, attack=1, release=60)]))
add("Upward", "4 band 2 to 1", program(FOUR, same(4, thr=-40, ratio=2, rng=12, up=True, attack=5, release=120)))

# Widening: the low band narrower, the upper bands wider.
add("Widening", "4 band stereo widener",
    program(FOUR, [band(width=-50), band(width=20), band(width=50), band(width=70)]))


def element(name, category, attrs):
    parts = ['<Program Name=%s Category=%s' % (quoteattr(name), quoteattr(category))]
    parts += ['%s="%d"' % (k, v) for k, v in attrs]
    return " ".join(parts) + "/>"


def main():
    here = os.path.dirname(os.path.abspath(__file__)) if len(os.sys.argv) < 2 else os.sys.argv[1]
    root = os.path.join(here, "Factory")
    shutil.rmtree(root, ignore_errors=True)
    seen = set()
    for category, name, attrs in PROGRAMS:
        key = tuple(attrs)
        assert key not in seen, "%s is a copy of another program" % name
        seen.add(key)
        folder = os.path.join(root, category)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".xml"), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<kvx manufacturerCode="%d" pluginCode="%d">\n  %s\n</kvx>\n'
                    % (MANUFACTURER, PLUGIN, element(name, category, attrs)))
    print("%d programs in %d categories" % (len(PROGRAMS), len({c for c, _, _ in PROGRAMS})))


main()
