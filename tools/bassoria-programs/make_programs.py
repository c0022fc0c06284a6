#!/usr/bin/env python3
"""Writes Bassoria's default bank and factory programs from parameter settings.

The settings below are real values by parameter identifier, on top of each
parameter's default; the script turns them into step indices with the
parameter table (tests/products/bassoria/ParameterTableData.h) and writes:

  products/bassoria/presets/DefaultBank.xml          the embedded default bank
  products/bassoria/presets/Factory/<Category>/<Name>.xml   the factory library

Run from anywhere: python3 tools/bassoria-programs/make_programs.py
"""
import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "tests/products/bassoria/ParameterTableData.h"
OUT = ROOT / "products/bassoria/presets"
PLUGIN_CODE = 0x4B314253
MANUFACTURER_CODE = 0x4B535452

RANGES = {"k": (1, 3), "l": (1, 2), "m": (1, 2), "n": (1, 64), "p": (0, 15)}


def load_table():
    text = TABLE.read_text()
    body = text[text.index('R"table(') + 8: text.index(')table"')]
    params = {}
    order = []
    for line in body.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        f = [x.strip() for x in line.split("|")]
        terms = f[0].split("+")
        variables = [t[-1] for t in terms[1:]]
        combos = [{}]
        for v in variables:
            combos = [dict(c, **{v: i}) for c in combos for i in range(RANGES[v][0], RANGES[v][1] + 1)]
        for c in combos:
            ident = f[1]
            for v, i in c.items():
                ident = ident.replace("{%s}" % v, str(i))

            def per(field):
                vals = field.split(";")
                if len(vals) == 1:
                    return float(vals[0])
                v = variables[-1]
                return float(vals[c[v] - RANGES[v][0]])

            params[ident] = dict(steps=int(f[4]), minimum=per(f[5]), maximum=per(f[6]), default=per(f[7]),
                                 version=2 if f[8] == "v2" else 3 if f[8] == "v3" else 1)
            order.append(ident)
    return params, order


def step_of(p, value):
    n, lo, hi = p["steps"], p["minimum"], p["maximum"]
    value = min(max(value, lo), hi)
    return min(int((n - 1) * (value - lo) / (hi - lo) + 0.5), n - 1)


# Waveform ids are the oscillator waveform numbers: 1 saw, 2 square, 15 sine,
# 16 trapezoid, 18 triangle trunc, 3.. pulse variants; the parameter's value is the id.
SAW, SQUARE, SQUARE_PLS1, SQUARE_PLS4, SAW_PLS2, SINE, TRAPEZOID, TRIANGLE, SAW_HALF1, SAW_TRUNC = 1, 2, 3, 5, 8, 15, 16, 18, 11, 19
LPF12, LPF18, LPF24, LPF_DUALQ, BPF12, NOTCH, HPF12 = 1, 2, 3, 4, 10, 14, 18

# Settings every program shares unless it gives its own: headroom, so that the
# limiter only catches peaks. The loudness low path lifts low notes well above
# the oscillator level (about +9 dB on A1), so the master levels are set for
# peaks of about -6 to -1 dBFS on the renderer's demo phrase.
COMMON = {"MasterLevel": -16}

PROGRAMS = [
    # The default program: a round, slightly bright saw bass an octave of square under it.
    ("Bass", "The journey", {
        "MasterLevel": -12,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 60,
        "V1VCO2Enabl": 1, "V1VCO2Wavef": SQUARE, "V1VCO2Level": 35, "V1VCO2TuneO": 0, "V1VCO2Pulsw": 10,
        "V1VCFConfg": LPF24, "V1VCFNote": 70, "V1VCFQ": 20, "V1VCFNTrck": 1,
        "V1VCAAttck": 2, "V1VCADecay": 400, "V1VCASustn": 70, "V1VCARelse": 60,
        "PlayMode": 1, "NoteGlide": 40,
    }),
    ("Bass", "Round finger", {
        "V1VCO1Wavef": TRIANGLE, "V1VCO1Level": 70,
        "V1VCO2Enabl": 1, "V1VCO2Wavef": SINE, "V1VCO2Level": 30, "V1VCO2TuneO": 12,
        "V1VCFConfg": LPF12, "V1VCFNote": 62, "V1VCAAttck": 3, "V1VCADecay": 600, "V1VCASustn": 50,
        "V1VCARelse": 80, "Env1Enable": 1, "Env1Decay": 120, "V1Env1VCFNote": 30,
    }),
    ("Bass", "Wide saw stack", {
        "MasterLevel": -14,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 55, "V1VCO1Unisn": 60, "V1VCO1UnisS": 25, "V1VCO1UniNp": 6,
        "V1VCO1Stereo": 1, "V1VCFConfg": LPF24, "V1VCFNote": 76, "V1VCFQ": 15,
        "V1VCASustn": 85, "V1VCARelse": 120, "ChoEnabl": 1, "ChoLevel": 35,
    }),
    ("Bass", "Muted pick", {
        "MasterLevel": -6,
        "V1VCO1Wavef": SAW_PLS2, "V1VCO1Level": 60, "V1VCFConfg": LPF18, "V1VCFNote": 50, "V1VCFQ": 30,
        "V1VCAAttck": 1, "V1VCADecay": 220, "V1VCASustn": 0, "V1VCARelse": 40,
        "Env1Enable": 1, "Env1Attack": 1, "Env1Decay": 90, "V1Env1VCFNote": 48, "PlayMode": 0,
    }),
    ("Sub", "Deep sine", {
        "MasterLevel": -17,
        "V1VCO1Wavef": SINE, "V1VCO1Level": 85, "V1VCO1TuneO": -12, "V1VCFConfg": 0,
        "V1VCAAttck": 4, "V1VCADecay": 1000, "V1VCASustn": 90, "V1VCARelse": 90,
    }),
    ("Sub", "Sub and grit", {
        "MasterLevel": -15,
        "V1VCO1Wavef": SINE, "V1VCO1Level": 80, "V1VCO1TuneO": -12,
        "V1VCO2Enabl": 1, "V1VCO2Wavef": SQUARE_PLS4, "V1VCO2Level": 20, "V1VCO2TuneO": 12,
        "V1VCFConfg": LPF12, "V1VCFNote": 80, "V1VCFDrive": 40, "V1VCFNLType": 1,
        "V1VCASustn": 90, "V1VCARelse": 70,
    }),
    ("Sub", "Octave floor", {
        "MasterLevel": -20,
        "V1VCO1Wavef": TRIANGLE, "V1VCO1Level": 75, "V1VCO1TuneO": -12,
        "V1VCO2Enabl": 1, "V1VCO2Wavef": SINE, "V1VCO2Level": 45,
        "V1VCFConfg": LPF24, "V1VCFNote": 58, "NoteGlide": 90, "PlayMode": 2,
    }),
    ("Sub", "Pressure sub", {
        "MasterLevel": -16,
        "V1VCO1Wavef": SINE, "V1VCO1Level": 80, "V1VCO1TuneO": -12,
        "V1VCO2Enabl": 1, "V1VCO2Wavef": SAW_HALF1, "V1VCO2Level": 25,
        "V1VCFConfg": LPF18, "V1VCFNote": 55, "V1VCFCp2Note": 40, "V1VCFMw2Note": 36,
    }),
    ("Acid", "Squelch line", {
        "MasterLevel": 0,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 65, "V1VCFConfg": LPF24, "V1VCFNote": 48, "V1VCFQ": 75,
        "V1VCFDrive": 30, "V1VCAAttck": 1, "V1VCADecay": 300, "V1VCASustn": 40, "V1VCARelse": 30,
        "Env1Enable": 1, "Env1Attack": 1, "Env1Decay": 160, "Env1Sustain": 0, "V1Env1VCFNote": 60,
        "PlayMode": 1, "NoteGlide": 60, "V1VCFVeloN": 40,
    }),
    ("Acid", "Square resonance", {
        "MasterLevel": -1,
        "V1VCO1Wavef": SQUARE, "V1VCO1Level": 60, "V1VCFConfg": LPF18, "V1VCFNote": 52, "V1VCFQ": 82,
        "V1VCASustn": 60, "Env1Enable": 1, "Env1Decay": 220, "V1Env1VCFNote": 54, "PlayMode": 2, "NoteGlide": 80,
    }),
    ("Acid", "Rubber slide", {
        "MasterLevel": 2,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 60, "V1VCFConfg": LPF_DUALQ, "V1VCFNote": 56, "V1VCFQ": 60,
        "V1VCFSuper": 1, "Env1Enable": 1, "Env1Decay": 300, "Env1Sustain": 20, "V1Env1VCFNote": 40,
        "PlayMode": 2, "NoteGlide": 140, "DelEnabl": 1, "DelLevel": 30, "DelLengt": 12,
    }),
    ("Acid", "Chirp", {
        "MasterLevel": 6,
        "V1VCO1Wavef": SAW_TRUNC, "V1VCO1Level": 60, "V1VCFConfg": LPF24, "V1VCFNote": 44, "V1VCFQ": 88,
        "V1VCAAttck": 1, "V1VCADecay": 180, "V1VCASustn": 20, "Env1Enable": 1, "Env1Attack": 1,
        "Env1Decay": 70, "V1Env1VCFNote": 72, "V1VCO1Punch": 7, "V1VCO1PuncT": 20,
    }),
    ("Pluck", "Glass pluck", {
        "V1VCO1Wavef": TRIANGLE, "V1VCO1Level": 60, "V1VCO2Enabl": 1, "V1VCO2Wavef": SINE, "V1VCO2Level": 30,
        "V1VCO2TuneO": 19, "V1VCFConfg": LPF12, "V1VCFNote": 90, "V1VCAAttck": 1, "V1VCADecay": 350,
        "V1VCASustn": 0, "V1VCARelse": 300, "RevEnabl": 1, "RevLevel": 30, "PlayMode": 0,
    }),
    ("Pluck", "Wooden knock", {
        "MasterLevel": 6,
        "V1VCO1Wavef": SQUARE_PLS1, "V1VCO1Level": 55, "V1VCO1FMDepth": 40, "V1VCO1FMFreq": 3.5,
        "V1VCFConfg": BPF12, "V1VCFNote": 76, "V1VCFQ": 30, "V1VCAAttck": 1, "V1VCADecay": 140,
        "V1VCASustn": 0, "V1VCARelse": 60, "PlayMode": 0,
    }),
    ("Pluck", "Bell bass", {
        "MasterLevel": -10,
        "V1VCO1Wavef": SINE, "V1VCO1Level": 70, "V1VCO1FMDepth": 55, "V1VCO1FMFreq": 3.5,
        "V1VCO1Vel2FmD": 50, "V1VCAAttck": 1, "V1VCADecay": 800, "V1VCASustn": 10, "V1VCARelse": 400,
        "ChoEnabl": 1, "ChoLevel": 30, "PlayMode": 0,
    }),
    ("Pluck", "Short saw", {
        "MasterLevel": -9,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 55, "V1VCO2Enabl": 1, "V1VCO2Wavef": SAW, "V1VCO2Level": 40,
        "V1VCO2TuneO": 0.12, "V1VCFConfg": LPF24, "V1VCFNote": 60, "V1VCFQ": 25, "V1VCAAttck": 1,
        "V1VCADecay": 200, "V1VCASustn": 0, "Env1Enable": 1, "Env1Decay": 110, "V1Env1VCFNote": 50,
    }),
    ("Lead", "Bright mono", {
        "MasterLevel": -10,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 55, "V1VCO2Enabl": 1, "V1VCO2Wavef": SQUARE, "V1VCO2Level": 35,
        "V1VCO2TuneO": 12.07, "V1VCFConfg": LPF12, "V1VCFNote": 96, "V1VCFQ": 20, "PlayMode": 1,
        "NoteGlide": 70, "V1LFO1VCO1Note": 0.15, "V1LFO1VCO2Note": 0.15, "LFO1Sped": 5.5, "DelEnabl": 1, "DelLevel": 35,
    }),
    ("Lead", "Hollow square", {
        "MasterLevel": -13,
        "V1VCO1Wavef": SQUARE, "V1VCO1Level": 60, "V1VCO1Pulsw": 40, "V1LFO1VCO1Pwm": 40, "LFO1Sped": 0.8,
        "V1VCFConfg": LPF18, "V1VCFNote": 88, "V1VCASustn": 90, "V1VCARelse": 200, "RevEnabl": 1, "RevLevel": 35,
    }),
    ("Lead", "Sync scream", {
        "MasterLevel": -3,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 30, "V1VCO2Enabl": 1, "V1VCO2Wavef": SAW, "V1VCO2Level": 55,
        "V1VCO2TuneO": 7, "V1VCO2Sync": 1, "V1Env1VCO2Note": 12, "Env1Enable": 1, "Env1Decay": 400,
        "V1VCFConfg": LPF12, "V1VCFNote": 100, "V1VCFDrive": 35, "PlayMode": 1, "NoteGlide": 50,
    }),
    ("Lead", "Soft whistle", {
        "MasterLevel": -4,
        "V1VCO1Wavef": SINE, "V1VCO1Level": 70, "V1VCO1TuneO": 12, "V1LFO1VCO1Note": 0.2, "LFO1Sped": 4.5,
        "LFO1KeyT": 1, "LFO1Dela": 0.3, "V1VCAAttck": 40, "V1VCASustn": 95, "V1VCARelse": 250,
        "RevEnabl": 1, "RevLevel": 40, "PlayMode": 2, "NoteGlide": 120,
    }),
    ("Arp", "Gated pulse", {
        "MasterLevel": -11,
        "V1VCO1Wavef": SQUARE_PLS1, "V1VCO1Level": 60, "V1VCFConfg": LPF24, "V1VCFNote": 66, "V1VCFQ": 35,
        "Gat1Enable": 1, "Gat1Sped": 4, "Gat1Length": 8, "Gat1Duty": 55, "V1Gat1VCO1Level": 90,
        "Gat1pos1Level": 40, "Gat1pos3Level": 70, "Gat1pos5Level": 30, "Gat1pos7Level": 80,
    }),
    ("Arp", "Stepped filter", {
        "MasterLevel": -1,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 60, "V1VCFConfg": LPF24, "V1VCFNote": 58, "V1VCFQ": 55,
        "Gat1Enable": 1, "Gat1Sped": 4, "Gat1Length": 16, "V1Gat1VCFNote": 30,
        "Gat1pos2Level": 20, "Gat1pos4Level": 60, "Gat1pos6Level": 10, "Gat1pos9Level": 50, "Gat1pos13Level": 30,
        "DelEnabl": 1, "DelLevel": 30, "DelLengt": 12,
    }),
    ("Arp", "Trance gate", {
        "V1VCO1Wavef": SAW, "V1VCO1Level": 50, "V1VCO1Unisn": 40, "V1VCO1Stereo": 1,
        "V1VCFConfg": LPF12, "V1VCFNote": 84, "Gat1Enable": 1, "Gat1Sped": 8, "Gat1Length": 16, "Gat1Duty": 45,
        "V1Gat1VCO1Level": 100, "Gat1pos3Level": 0, "Gat1pos7Level": 0, "Gat1pos11Level": 0, "Gat1pos15Level": 0,
        "ChoEnabl": 1, "ChoLevel": 25,
    }),
    ("Arp", "Tempo wobble", {
        "MasterLevel": -7,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 55, "V1VCO2Enabl": 1, "V1VCO2Wavef": SQUARE, "V1VCO2Level": 35,
        "V1VCFConfg": LPF24, "V1VCFNote": 54, "V1VCFQ": 45, "LFO1Sync": 1, "LFO1Sped": 2, "LFO1KeyT": 1,
        "V1LFO1VCFNote": 30,
    }),
    ("FX", "Noise riser", {
        "MasterLevel": 16,
        "V1VCO1Enabl": 0, "V1VCN1Enabl": 1, "V1VCN1Level": 60, "V1VCN1Wavef": 2, "V1VCN1QO": 40,
        "V1VCFConfg": HPF12, "V1VCFNote": 50, "V1VCAAttck": 250, "V1VCASustn": 100, "V1VCARelse": 900,
        "V1Env1VCFNote": 60, "Env1Enable": 1, "Env1Attack": 1200, "Env1Sustain": 100,
        "RevEnabl": 1, "RevLevel": 45, "RevDecay": 70,
    }),
    ("FX", "Laser drop", {
        "MasterLevel": -3,
        "V1VCO1Wavef": SAW, "V1VCO1Level": 55, "V1VCO1Punch": 24, "V1VCO1PuncT": 120,
        "Env1Enable": 1, "Env1Decay": 250, "V1Env1VCO1Note": 18, "V1VCFConfg": LPF12, "V1VCFNote": 100,
        "V1VCAAttck": 1, "V1VCADecay": 400, "V1VCASustn": 0, "DelEnabl": 1, "DelLevel": 40, "DelLengt": 8,
    }),
    ("FX", "Notch sweep", {
        "V1VCO1Wavef": SAW, "V1VCO1Level": 50, "V1VCO1Unisn": 50, "V1VCO1Stereo": 1,
        "V1VCFConfg": NOTCH, "V1VCFNote": 70, "V1VCFQ": 50, "LFO1Sped": 0.3, "V1LFO1VCFNote": 40,
        "V1VCASustn": 100, "V1VCARelse": 500, "ChoEnabl": 1, "ChoLevel": 40, "RevEnabl": 1, "RevLevel": 30,
    }),
    ("FX", "Burst crackle", {
        "MasterLevel": -12,
        "V1VCO1Wavef": TRAPEZOID, "V1VCO1Level": 70, "V1VCN1Enabl": 1, "V1VCN1Level": 80, "V1VCN1Wavef": 0,
        "V1VCN1Burst": 40, "V1VCN1TuneO": 12, "V1VCFConfg": LPF12, "V1VCFNote": 84, "V1VCFQ": 15,
        "V1VCASustn": 80, "DelEnabl": 1, "DelLevel": 30,
    }),
]



# The rest of the library: families of programs, each built from a recipe and
# named for what it varies. Every combination is a sound of its own.
def generated_programs():
    out = []

    # Bass: four characters of filter and envelope over five waveforms.
    waves = [("saw", SAW), ("square", SQUARE), ("pulse", SQUARE_PLS4), ("trapezoid", TRAPEZOID), ("triangle", TRIANGLE)]
    characters = [
        ("Dark", {"V1VCFConfg": LPF24, "V1VCFNote": 50, "V1VCFQ": 10, "V1VCADecay": 500, "V1VCASustn": 80}),
        ("Warm", {"V1VCFConfg": LPF18, "V1VCFNote": 62, "V1VCFQ": 15, "Env1Enable": 1, "Env1Decay": 250,
                  "V1Env1VCFNote": 20}),
        ("Bright", {"V1VCFConfg": LPF12, "V1VCFNote": 82, "V1VCFQ": 20, "MasterLevel": -18}),
        ("Snappy", {"V1VCFConfg": LPF24, "V1VCFNote": 52, "V1VCFQ": 30, "Env1Enable": 1, "Env1Decay": 90,
                    "V1Env1VCFNote": 50, "V1VCADecay": 250, "V1VCASustn": 40}),
    ]
    for character, settings in characters:
        for wave_name, wave in waves:
            out.append(("Bass", "%s %s bass" % (character, wave_name),
                        dict(settings, V1VCO1Wavef=wave, V1VCO1Level=65, V1VCAAttck=2, V1VCARelse=60)))

    # Sub: a sine or triangle an octave down, with one addition each.
    additions = [
        ("floor", {}),
        ("with octave", {"V1VCO2Enabl": 1, "V1VCO2Wavef": SINE, "V1VCO2Level": 25, "V1VCO2TuneO": 0}),
        ("with twelfth", {"V1VCO2Enabl": 1, "V1VCO2Wavef": SINE, "V1VCO2Level": 18, "V1VCO2TuneO": 7}),
        ("glide", {"PlayMode": 2, "NoteGlide": 120}),
        ("punch", {"V1VCO1Punch": 12, "V1VCO1PuncT": 30}),
    ]
    for wave_name, wave in [("Sine", SINE), ("Triangle", TRIANGLE)]:
        for addition, settings in additions:
            out.append(("Sub", "%s sub %s" % (wave_name, addition),
                        dict(settings, MasterLevel=-18, V1VCO1Wavef=wave, V1VCO1Level=80, V1VCO1TuneO=-12, V1VCFConfg=0,
                             V1VCASustn=90, V1VCARelse=80)))

    # Acid: a resonant low-pass swept by the envelope; three waves, three decays, clean or driven.
    for wave_name, wave in [("Saw", SAW), ("Square", SQUARE), ("Cut saw", SAW_TRUNC)]:
        for decay_name, decay in [("short", 90), ("mid", 180), ("long", 350)]:
            for drive_name, drive in [("", 0), (" driven", 45)]:
                out.append(("Acid", "%s acid %s%s" % (wave_name, decay_name, drive_name), {
                    "MasterLevel": -6, "V1VCO1Wavef": wave, "V1VCO1Level": 60, "V1VCFConfg": LPF24, "V1VCFNote": 46,
                    "V1VCFQ": 78, "V1VCFDrive": drive, "V1VCFNLType": 1 if drive else 0, "V1VCAAttck": 1,
                    "V1VCADecay": 300, "V1VCASustn": 45, "V1VCARelse": 30, "Env1Enable": 1, "Env1Attack": 1,
                    "Env1Decay": decay, "Env1Sustain": 0, "V1Env1VCFNote": 62, "PlayMode": 1, "NoteGlide": 60}))

    # Pluck: frequency modulation at six ratios, short or ringing.
    for ratio in [1, 2, 3, 4, 5, 7]:
        for length_name, decay in [("short", 180), ("ringing", 700)]:
            out.append(("Pluck", "FM pluck %d to 1 %s" % (ratio, length_name), {
                "MasterLevel": -10, "V1VCO1Wavef": SINE, "V1VCO1Level": 70, "V1VCO1FMDepth": 45, "V1VCO1FMFreq": ratio,
                "V1VCO1Vel2FmD": 40, "V1VCAAttck": 1, "V1VCADecay": decay, "V1VCASustn": 0, "V1VCARelse": decay // 2,
                "PlayMode": 0}))

    # Lead: two oscillators at an interval, dry, with echo, or with vibrato.
    for interval_name, tune in [("Unison", 0.1), ("Fifth", 7), ("Octave", 12), ("Twelfth", 19)]:
        for style, settings in [("dry", {}), ("echo", {"DelEnabl": 1, "DelLevel": 35, "DelLengt": 12}),
                                ("vibrato", {"V1LFO1VCO1Note": 0.3, "V1LFO1VCO2Note": 0.3, "LFO1Sped": 5, "LFO1Dela": 0.3})]:
            out.append(("Lead", "%s lead %s" % (interval_name, style), dict(settings, **{
                "MasterLevel": -12, "V1VCO1Wavef": SAW, "V1VCO1Level": 50, "V1VCO2Enabl": 1, "V1VCO2Wavef": SQUARE,
                "V1VCO2Level": 35, "V1VCO2TuneO": tune, "V1VCFConfg": LPF12, "V1VCFNote": 92, "V1VCFQ": 15,
                "V1VCASustn": 90, "V1VCARelse": 150, "PlayMode": 1, "NoteGlide": 60})))

    # Arp: the gate at three speeds and four patterns, and two gated filters.
    patterns = [
        ("pulse", {"Gat1pos1Level": 20, "Gat1pos3Level": 20, "Gat1pos5Level": 20, "Gat1pos7Level": 20}),
        ("offbeat", {"Gat1pos0Level": 0, "Gat1pos2Level": 0, "Gat1pos4Level": 0, "Gat1pos6Level": 0}),
        ("accent", {"Gat1pos1Level": 50, "Gat1pos2Level": 70, "Gat1pos3Level": 40, "Gat1pos5Level": 60, "Gat1pos7Level": 30}),
        ("stutter", {"Gat1pos1Level": 0, "Gat1pos2Level": 0, "Gat1pos3Level": 0, "Gat1pos5Level": 0, "Gat1pos6Level": 0,
                     "Gat1pos7Level": 0, "Gat1Duty": 25}),
    ]
    # The gate's speed is a step length in beats (tempo-synchronised): 1/8, 1/16 and 1/32 notes.
    for speed_name, speed in [("slow", 0.5), ("medium", 0.25), ("fast", 0.125)]:
        for pattern, settings in patterns:
            out.append(("Arp", "Gate %s %s" % (speed_name, pattern), dict(settings, **{
                "MasterLevel": -12, "V1VCO1Wavef": SAW, "V1VCO1Level": 60, "V1VCFConfg": LPF24, "V1VCFNote": 70,
                "V1VCFQ": 25, "Gat1Enable": 1, "Gat1Sped": speed, "Gat1Length": 8, "V1Gat1VCO1Level": 90})))
    for depth_name, depth, speed in [("gentle", 20, 0.25), ("deep", 45, 0.125)]:
        out.append(("Arp", "Gated filter %s" % depth_name, {
            "MasterLevel": -4, "V1VCO1Wavef": SQUARE, "V1VCO1Level": 60, "V1VCFConfg": LPF24, "V1VCFNote": 50,
            "V1VCFQ": 50, "Gat1Enable": 1, "Gat1Sped": speed, "Gat1Length": 16, "V1Gat1VCFNote": depth,
            "Gat1pos3Level": 30, "Gat1pos7Level": 60, "Gat1pos11Level": 20, "Gat1pos15Level": 80}))

    # Reese: detuned unison saws, narrow or wide, thin or thick, still or moving.
    for width_name, detune in [("narrow", 20), ("wide", 55)]:
        for body_name, voices in [("thin", 4), ("thick", 8)]:
            for motion, settings in [("still", {}), ("moving", {"LFO1Sped": 0.3, "V1LFO1VCFNote": 25}),
                                     ("chorused", {"ChoEnabl": 1, "ChoLevel": 40})]:
                out.append(("Reese", "Reese %s %s %s" % (width_name, body_name, motion), dict(settings, **{
                    "MasterLevel": -16, "V1VCO1Wavef": SAW, "V1VCO1Level": 55, "V1VCO1Unisn": detune,
                    "V1VCO1UnisS": 30, "V1VCO1UniNp": voices, "V1VCO1Stereo": 1, "V1VCFConfg": LPF24, "V1VCFNote": 66,
                    "V1VCFQ": 20, "V1VCASustn": 90, "V1VCARelse": 120})))

    # FX: noise shaped by filter and envelope.
    noise = {"V1VCO1Enabl": 0, "V1VCN1Enabl": 1, "V1VCN1Level": 70}
    out += [
        ("FX", "Noise burst short", dict(noise, MasterLevel=-4, V1VCFConfg=BPF12, V1VCFNote=80, V1VCFQ=30, V1VCAAttck=1,
                                         V1VCADecay=120, V1VCASustn=0, V1VCARelse=40)),
        ("FX", "Noise burst long", dict(noise, MasterLevel=-6, V1VCFConfg=LPF12, V1VCFNote=90, V1VCAAttck=1, V1VCADecay=900,
                                        V1VCASustn=0, V1VCARelse=600, RevEnabl=1, RevLevel=35)),
        ("FX", "Resonant noise", dict(noise, MasterLevel=-4, V1VCN1QO=70, V1VCFConfg=BPF12, V1VCFNote=70, V1VCFQ=60,
                                      V1VCASustn=80)),
        ("FX", "Noise swell", dict(noise, MasterLevel=-2, V1VCFConfg=LPF24, V1VCFNote=40, V1VCAAttck=400, V1VCASustn=100,
                                   V1VCARelse=800, Env1Enable=1, Env1Attack=600, Env1Sustain=100, V1Env1VCFNote=70)),
        ("FX", "Noise zap", dict(noise, MasterLevel=-4, V1VCFConfg=HPF12, V1VCFNote=90, V1VCFQ=40, Env1Enable=1, Env1Decay=80,
                                 V1Env1VCFNote=-60, V1VCAAttck=1, V1VCADecay=200, V1VCASustn=0, DelEnabl=1, DelLevel=30)),
    ]
    return out


PROGRAMS += generated_programs()


def program_attributes(params, order, settings, max_version):
    attrs = []
    for ident in order:
        p = params[ident]
        if p["version"] > max_version:
            continue
        value = settings.get(ident, COMMON.get(ident, p["default"]))
        attrs.append((ident, step_of(p, value)))
    return attrs


def element(tag, name, category, attrs):
    text = ['<%s Name="%s" Category="%s"' % (tag, name, category)]
    text += ['%s="%d"' % a for a in attrs]
    return " ".join(text) + "/>"


def main():
    params, order = load_table()
    assert len(order) == 557, len(order)
    assert len(PROGRAMS) == 131, len(PROGRAMS)
    names = [(c, n) for c, n, _ in PROGRAMS]
    assert len(set(names)) == len(names), "two programs of one name"
    for category, name, settings in PROGRAMS:
        assert "." not in name
        for ident in settings:
            if ident not in params:
                sys.exit("unknown parameter %s in %s" % (ident, name))

    category, name, settings = PROGRAMS[0]
    bank = ['<?xml version="1.0" encoding="UTF-8"?>',
            '<kvx manufacturerCode="%d" pluginCode="%d" currentProgram="0">' % (MANUFACTURER_CODE, PLUGIN_CODE),
            "  " + element("Program0", name, category, program_attributes(params, order, settings, 1)),
            "</kvx>", ""]
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "DefaultBank.xml").write_text("\n".join(bank))

    sounds = {}
    for category, name, settings in PROGRAMS:
        key = tuple(program_attributes(params, order, settings, 3))
        assert key not in sounds, "%s is a copy of %s" % (name, sounds.get(key))
        sounds[key] = name

    factory = OUT / "Factory"
    for old in factory.glob("*/*.xml"):
        old.unlink()
    for category, name, settings in PROGRAMS:
        folder = factory / category
        folder.mkdir(parents=True, exist_ok=True)
        doc = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<kvx manufacturerCode="%d" pluginCode="%d">' % (MANUFACTURER_CODE, PLUGIN_CODE),
               "  " + element("Program", name, category, program_attributes(params, order, settings, 3)),
               "</kvx>", ""]
        (folder / (name + ".xml")).write_text("\n".join(doc))
    print("wrote %d programs" % len(PROGRAMS))


if __name__ == "__main__":
    main()
