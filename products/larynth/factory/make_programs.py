import os, copy
from xml.sax.saxutils import quoteattr

SNAP = [("DryWetMix",101,0,100,50),("EqLshEnable",2,0,1,0),("EqLshFreq",17901,100,18000,200),("EqLshQ",991,0.1,10,0.7),
        ("EqLshGain",481,-24,24,0),("EqPeqEnable",2,0,1,0),("EqPeqFreq",17901,100,18000,1000),("EqPeqQ",991,0.1,10,0.7),
        ("EqPeqGain",481,-24,24,0),("EqHshEnable",2,0,1,0),("EqHshFreq",17901,100,18000,5000),("EqHshQ",991,0.1,10,0.7),
        ("EqHshGain",481,-24,24,0)]
SEC = [("Enable",2,0,1,1),("PitchShift",25,-12,12,0),("PitchTune",201,-100,100,0),("FormantCor",101,0,100,50),
       ("Level",201,0,200,100),("Pan",201,-100,100,0),("Delay",51,0,50,0),("Freeze",2,0,1,0),("LFOWave",30,0,29,1),
       ("LFOFreq",1000,0.01,10,1),("LFOPhase",201,-100,100,0),("LFO2Tune",401,-200,200,0),("LFO2Delay",101,-50,50,0),
       ("LFO2Pan",201,-100,100,0),("LFO2Freeze",101,0,100,0),("LFOBeatSync",2,0,1,0)]
WAVES = ["Off","Sine","Cosine","Saw up","Saw down","Square","Triangle","Pulse 10","Pulse 20","Pulse 25","Pulse 30","Pulse 40",
         "Step 4","Step 8","Step 16","Rand 4","Rand 8","Rand 16","Pump","Decay","Gate 10/20","Gate 20/20","Gate 30/20",
         "Gate 40/20","Gate 10/40","Gate 20/40","Gate 30/40","Gate 40/40","Noise uni","Noise Gauss"]

def step(row, value):
    _, n, lo, hi, _ = row
    if isinstance(value, str):
        value = WAVES.index(value)
    s = round((value - lo) / (hi - lo) * (n - 1))
    assert 0 <= s < n, (row, value)
    return s

BASE_SECTION = {"LFOWave": "Off"}

def snapshot_attrs(s, snap):
    attrs = []
    for row in SNAP:
        attrs.append(("Snapshot%d%s" % (s, row[0]), step(row, snap.get(row[0], row[4]))))
    for name, key in (("SectionA", "A"), ("SectionB", "B")):
        sec = dict(BASE_SECTION); sec.update(snap.get(key, {}))
        for row in SEC:
            attrs.append(("Snapshot%d%s%s" % (s, name, row[0]), step(row, sec.get(row[0], row[4]))))
    return attrs

def program_attrs(snaps, index=0, low_latency=False, with_low_latency=True):
    attrs = [("SnapShotIndex", index)]
    for s in range(4):
        attrs += snapshot_attrs(s + 1, snaps[s] if s < len(snaps) else snaps[-1])
    if with_low_latency:
        attrs.append(("LowLatency", 1 if low_latency else 0))
    return attrs

def element(tag, name, category, attrs):
    parts = ['<%s Name=%s Category=%s' % (tag, quoteattr(name), quoteattr(category))]
    parts += ['%s="%d"' % (k, v) for k, v in attrs]
    return "\n    ".join(parts) + "/>"

MANUFACTURER = 0x4B535452
PLUGIN = 0x4B344C52
here = os.path.dirname(os.path.abspath(__file__)) if len(os.sys.argv) < 2 else os.sys.argv[1]

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)

# The default bank: snapshot 1 passes the voice (section A at unison, B off);
# 2 a wide double, 3 an octave up, 4 an octave down.
clean = {"DryWetMix": 100, "A": {}, "B": {"Enable": 0}}
double = {"DryWetMix": 100, "A": {"PitchTune": -8, "Pan": -60, "Delay": 12}, "B": {"PitchTune": 8, "Pan": 60, "Delay": 21}}
octave_up = {"DryWetMix": 50, "A": {"PitchShift": 12, "FormantCor": 100}, "B": {"Enable": 0}}
octave_down = {"DryWetMix": 50, "A": {"PitchShift": -12, "FormantCor": 100}, "B": {"Enable": 0}}
default = program_attrs([clean, double, octave_up, octave_down], with_low_latency=False)
write(os.path.join(here, "DefaultBank.xml"),
      '<?xml version="1.0" encoding="UTF-8"?>\n<kvx manufacturerCode="%d" pluginCode="%d" currentProgram="0">\n  %s\n</kvx>\n'
      % (MANUFACTURER, PLUGIN, element("Program0", "Default", "", default)))

def sec(**kw): return kw

P = []
def add(category, name, snaps, low_latency=False):
    P.append((category, name, snaps, low_latency))

# Detune: two slightly detuned, panned voices.
add("Detune", "Gentle Detune", [{"DryWetMix": 60, "A": sec(PitchTune=-6, Pan=-40), "B": sec(PitchTune=6, Pan=40)},
                                {"DryWetMix": 70, "A": sec(PitchTune=-10, Pan=-60), "B": sec(PitchTune=10, Pan=60)},
                                {"DryWetMix": 50, "A": sec(PitchTune=-3, Pan=-20), "B": sec(PitchTune=3, Pan=20)},
                                {"DryWetMix": 80, "A": sec(PitchTune=-15, Pan=-80), "B": sec(PitchTune=15, Pan=80)}])
add("Detune", "Wide Chorus Voice", [{"DryWetMix": 65, "A": sec(PitchTune=-8, Pan=-70, LFOWave="Sine", LFOFreq=0.4, LFO2Tune=6, LFO2Delay=4),
                                     "B": sec(PitchTune=8, Pan=70, LFOWave="Sine", LFOFreq=0.5, LFOPhase=50, LFO2Tune=-6, LFO2Delay=5)}])
add("Detune", "Slow Drift", [{"DryWetMix": 55, "A": sec(Pan=-50, LFOWave="Triangle", LFOFreq=0.1, LFO2Tune=12),
                              "B": sec(Pan=50, LFOWave="Triangle", LFOFreq=0.13, LFOPhase=50, LFO2Tune=-12)}])
add("Detune", "Tape Wobble", [{"DryWetMix": 100, "A": sec(LFOWave="Rand 8", LFOFreq=1.5, LFO2Tune=10, FormantCor=0), "B": sec(Enable=0)}])
add("Detune", "Thick Unison", [{"DryWetMix": 70, "A": sec(PitchTune=-14, Pan=-90, Delay=9), "B": sec(PitchTune=12, Pan=90, Delay=17)}])

# Freeze FX: freeze pads, LFO-gated stutters.
# Snapshot 1 plays live; switching to snapshot 2 holds what was just sung.
add("Freeze FX", "Freeze Pad", [{"DryWetMix": 70, "A": sec(Pan=-30, LFOWave="Sine", LFOFreq=0.2, LFO2Pan=40),
                                 "B": sec(PitchShift=12, Level=50, Pan=30)},
                                {"DryWetMix": 70, "A": sec(Freeze=1, Pan=-30, LFOWave="Sine", LFOFreq=0.2, LFO2Pan=40),
                                 "B": sec(Freeze=1, PitchShift=12, Level=50, Pan=30)}])
add("Freeze FX", "Quarter Stutter", [{"DryWetMix": 100, "A": sec(LFOWave="Square", LFOFreq=1, LFOBeatSync=1, LFO2Freeze=100), "B": sec(Enable=0)}])
add("Freeze FX", "Eighth Repeats", [{"DryWetMix": 100, "A": sec(LFOWave="Gate 20/20", LFOFreq=2, LFOBeatSync=1, LFO2Freeze=60),
                                      "B": sec(PitchShift=7, Level=40, LFOWave="Gate 20/20", LFOFreq=2, LFOBeatSync=1, LFO2Freeze=60)}])
add("Freeze FX", "Frozen Octaves", [{"DryWetMix": 60, "A": sec(PitchShift=-12, Level=70), "B": sec(PitchShift=12, Level=50)},
                                    {"DryWetMix": 60, "A": sec(Freeze=1, PitchShift=-12, Level=70), "B": sec(Freeze=1, PitchShift=12, Level=50)}])
add("Freeze FX", "Random Holds", [{"DryWetMix": 100, "A": sec(LFOWave="Rand 16", LFOFreq=0.5, LFOBeatSync=1, LFO2Freeze=50, LFO2Pan=60), "B": sec(Enable=0)}])

# Harmonizer: intervals against the dry voice.
add("Harmonizer", "Major Third and Fifth", [{"DryWetMix": 50, "A": sec(PitchShift=4, Pan=-35), "B": sec(PitchShift=7, Pan=35)},
                                             {"DryWetMix": 50, "A": sec(PitchShift=3, Pan=-35), "B": sec(PitchShift=7, Pan=35)},
                                             {"DryWetMix": 50, "A": sec(PitchShift=5, Pan=-35), "B": sec(PitchShift=9, Pan=35)},
                                             {"DryWetMix": 50, "A": sec(PitchShift=-5, Pan=-35), "B": sec(PitchShift=-8, Pan=35)}])
add("Harmonizer", "Minor Triad", [{"DryWetMix": 50, "A": sec(PitchShift=3, Pan=-40), "B": sec(PitchShift=7, Pan=40)}])
add("Harmonizer", "Power Fifths", [{"DryWetMix": 50, "A": sec(PitchShift=7, Pan=-25), "B": sec(PitchShift=-5, Pan=25)}])
add("Harmonizer", "Octave Stack", [{"DryWetMix": 50, "A": sec(PitchShift=12, Level=70, Pan=-30), "B": sec(PitchShift=-12, Level=80, Pan=30)}])
add("Harmonizer", "Fourth Below", [{"DryWetMix": 45, "A": sec(PitchShift=-5, FormantCor=80), "B": sec(Enable=0)}])

# Pitch shift: one section, plain transposition.
add("Pitch shift", "Octave Up", [{"DryWetMix": 100, "A": sec(PitchShift=12, FormantCor=0), "B": sec(Enable=0)}])
add("Pitch shift", "Octave Down", [{"DryWetMix": 100, "A": sec(PitchShift=-12, FormantCor=0), "B": sec(Enable=0)}])
add("Pitch shift", "Fifth Up", [{"DryWetMix": 100, "A": sec(PitchShift=7, FormantCor=0), "B": sec(Enable=0)}])
add("Pitch shift", "Whole Tone Down", [{"DryWetMix": 100, "A": sec(PitchShift=-2, FormantCor=0), "B": sec(Enable=0)}])
add("Pitch shift", "Low Latency Semitone", [{"DryWetMix": 100, "A": sec(PitchShift=1, FormantCor=0), "B": sec(Enable=0)}], low_latency=True)

# Vocal FX: formant play, robotic and radio colours.
add("Vocal FX", "Little Creature", [{"DryWetMix": 100, "A": sec(PitchShift=7, FormantCor=0), "B": sec(Enable=0),
                                     "EqHshEnable": 1, "EqHshFreq": 4000, "EqHshGain": 3}])
add("Vocal FX", "Giant", [{"DryWetMix": 100, "A": sec(PitchShift=-7, FormantCor=0), "B": sec(Enable=0),
                           "EqLshEnable": 1, "EqLshFreq": 180, "EqLshGain": 4}])
add("Vocal FX", "Same Voice Higher", [{"DryWetMix": 100, "A": sec(PitchShift=5, FormantCor=100), "B": sec(Enable=0)}])
add("Vocal FX", "Telephone Twin", [{"DryWetMix": 60, "A": sec(PitchTune=-10, Pan=-50), "B": sec(PitchTune=10, Pan=50),
                                    "EqLshEnable": 1, "EqLshFreq": 400, "EqLshGain": -18,
                                    "EqPeqEnable": 1, "EqPeqFreq": 1500, "EqPeqQ": 1.2, "EqPeqGain": 8,
                                    "EqHshEnable": 1, "EqHshFreq": 3500, "EqHshGain": -18}])
add("Vocal FX", "Warble", [{"DryWetMix": 100, "A": sec(LFOWave="Sine", LFOFreq=6, LFO2Tune=40), "B": sec(Enable=0)}])

# Vocal doubling: short delays and small detunes for a second take.
add("Vocal doubling", "Natural Double", [{"DryWetMix": 45, "A": sec(PitchTune=-5, Delay=18, Pan=-20), "B": sec(Enable=0)}])
add("Vocal doubling", "Stereo Double", [{"DryWetMix": 55, "A": sec(PitchTune=-7, Delay=14, Pan=-80), "B": sec(PitchTune=6, Delay=23, Pan=80)}])
add("Vocal doubling", "Loose Double", [{"DryWetMix": 50, "A": sec(PitchTune=-9, Delay=25, Pan=-60, LFOWave="Rand 4", LFOFreq=0.7, LFO2Tune=5, LFO2Delay=6),
                                        "B": sec(PitchTune=8, Delay=32, Pan=60, LFOWave="Rand 4", LFOFreq=0.6, LFO2Tune=-5, LFO2Delay=5)}])
add("Vocal doubling", "Octave Double", [{"DryWetMix": 45, "A": sec(PitchShift=-12, Level=60, Delay=10), "B": sec(PitchTune=5, Delay=20, Pan=40)}])
add("Vocal doubling", "Tight Quad", [{"DryWetMix": 60, "A": sec(PitchTune=-4, Delay=8, Pan=-45), "B": sec(PitchTune=4, Delay=11, Pan=45)},
                                     {"DryWetMix": 60, "A": sec(PitchTune=-8, Delay=16, Pan=-90), "B": sec(PitchTune=8, Delay=22, Pan=90)}])

for category, name, snaps, low in P:
    attrs = program_attrs(snaps, 0, low)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n\n<kvx manufacturerCode="%d" pluginCode="%d">\n  %s\n</kvx>\n'
            % (MANUFACTURER, PLUGIN, element("Program", name, category, attrs)))
    write(os.path.join(here, "Factory", category, name + ".xml"), text)
print(len(P), "programs")
