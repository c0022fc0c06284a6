#pragma once

/** Slots of the synthesizer's 557 parameters: the index into the processor's
    parameter table. A family has one slot per index: oscillator k (1..3) at
    base + (k - 1), oscillator k with LFO l at base + 2 (k - 1) + (l - 1),
    LFO l at base + (l - 1), LFO l with LFO m at base + 2 (l - 1) + (m - 1),
    gate step p (0..15) at base + p, arpeggiator note n (1..64) at
    base + 4 (n - 1). The slot order is fixed; programs address parameters by
    identifier and the host by its own order, so neither depends on it. */
namespace BassoriaSlots
{
enum Slot : int
{
    midiChannel = 0,
    transpose = 1,
    tuning = 2,
    keyboardOctave = 3,
    ecoMode = 4,
    bpm = 5,
    playMode = 6,
    noteGlide = 7,
    masterLevel = 8,

    vcoEnable = 9,
    vcoWaveform = 12,
    vcoLoudness = 15,
    vcoLevel = 18,
    vcoPan = 21,
    vcoTune = 24,
    vcoPulseWidth = 27,
    vcoUnison = 30,
    vcoUnisonSpread = 33,
    vcoUnisonVoices = 36,
    vcoPunch = 39,
    vcoPunchTime = 42,
    vcoStereo = 45,
    vcoSync = 48,
    vcoReset = 51,
    vcoFmFrequency = 54,
    vcoFmDepth = 57,

    noiseEnable = 60,
    noiseWaveform = 61,
    noisePan = 62,
    noiseLevel = 63,
    noiseTune = 64,
    noiseQ = 65,
    noiseBurst = 66,
    noiseStereo = 67,
    noisePunch = 68,
    noisePunchTime = 69,

    vcoVelocityToLevel = 70,
    vcoVelocityToPwm = 73,
    vcoVelocityToFm = 76,
    vcoVelocityToPunch = 79,
    noiseVelocityToLevel = 82,

    vcaAttack = 83,
    vcaDecay = 84,
    vcaSustain = 85,
    vcaRelease = 86,
    vcfType = 87,
    vcfCutoff = 88,
    vcfResonance = 89,
    vcfNonLinearity = 90,
    vcfDrive = 91,
    vcfSupercharge = 92,
    vcfTracking = 93,
    vcfVelocityToNote = 94,
    vcfVelocityToQ = 95,

    lfoVcoNote = 96,
    lfoVcoPwm = 102,
    lfoVcoFm = 108,
    lfoVcoLevel = 114,
    lfoVcoPan = 120,
    lfoVcfNote = 126,
    lfoVcfQ = 128,
    lfoNoiseLevel = 130,
    lfoNoisePan = 132,

    gateVcoLevel = 134,
    gateVcoPan = 137,
    gateVcoPwm = 140,
    gateVcoFm = 143,
    gateVcoNote = 146,
    gateNoiseLevel = 149,
    gateNoisePan = 150,
    gateVcfNote = 151,
    gateVcfQ = 152,

    envVcoNote = 153,
    envVcoPwm = 156,
    envVcoPan = 159,
    envVcoLevel = 162,
    envVcoFm = 165,
    envVcfNote = 168,
    envVcfQ = 169,
    envNoiseLevel = 170,
    envNoisePan = 171,

    wheelVcoLfoNote = 172,
    wheelVcfNote = 178,
    wheelVcfQ = 179,
    wheelVcoPwm = 180,
    wheelVcoFm = 183,
    bendVcoNote = 186,
    bendNoiseNote = 189,
    pressureVcfNote = 190,
    pressureVcfQ = 191,
    randomVcfNote = 192,
    randomVcoNote = 193,
    randomNoiseNote = 196,

    arpEnable = 197,
    arpMode = 198,
    arpZoomMode = 199,
    arpMono = 200,
    arpDuration = 201,
    arpGrid = 202,
    arpSnap = 203,
    arpVelocityDrag = 204,
    arpViewXMin = 205,
    arpViewXMax = 206,
    arpViewYMin = 207,
    arpViewYMax = 208,
    arpNoteBegin = 209,
    arpNoteEnd = 210,
    arpNoteOffset = 211,
    arpNoteVelocity = 212,

    lfoEnable = 465,
    lfoSpeed = 467,
    lfoDelay = 469,
    lfoCycles = 471,
    lfoContinuous = 473,
    lfoSpeedAsDuration = 475,
    lfoWave = 477,
    lfoTempoSync = 479,
    lfoPhase = 481,
    lfoKeyMode = 483,
    lfoUnipolar = 485,
    lfoLfoSpeed = 487,
    lfoEnvelopeIndex = 491,
    wheelLfoSpeed = 493,

    envEnable = 495,
    envDelay = 496,
    envAttack = 497,
    envDecay = 498,
    envSustain = 499,
    envRelease = 500,
    envLooping = 501,

    gateEnable = 502,
    gateSpeedAsDuration = 503,
    gateTempoSync = 504,
    gateSpeed = 505,
    gateLength = 506,
    gateKeyMode = 507,
    gateDuty = 508,
    gateStepShape = 509,
    gateStepLevel = 525,

    chorusEnable = 541,
    chorusLevel = 542,
    chorusLfoFrequency = 543,
    chorusHighPass = 544,
    chorusLowPass = 545,
    reverbEnable = 546,
    reverbLevel = 547,
    reverbDecay = 548,
    reverbHighPass = 549,
    reverbLowPass = 550,
    delayEnable = 551,
    delayLevel = 552,
    delayLength = 553,
    delayHighPass = 554,
    delayLowPass = 555,
    limiterEnable = 556,

    numSlots = 557
};

constexpr int numOscillators = 3;
constexpr int numLfos = 2;
constexpr int numGateSteps = 16;
constexpr int numArpNotes = 64;

/** Oscillator k = 0..2. */
constexpr int vco (int base, int k) noexcept { return base + k; }
/** Oscillator k = 0..2 with LFO l = 0..1. */
constexpr int vcoLfo (int base, int k, int l) noexcept { return base + 2 * k + l; }
/** LFO l = 0..1. */
constexpr int lfo (int base, int l) noexcept { return base + l; }
/** LFO l = 0..1 modulated by LFO m = 0..1. */
constexpr int lfoLfo (int base, int l, int m) noexcept { return base + 2 * l + m; }
/** Gate step p = 0..15. */
constexpr int gateStep (int base, int p) noexcept { return base + p; }
/** Arpeggiator note i = 0..63. */
constexpr int arpNote (int base, int i) noexcept { return base + 4 * i; }
} // namespace BassoriaSlots
