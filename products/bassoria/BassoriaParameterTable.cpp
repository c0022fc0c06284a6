/*
 * Builds the parameter table once, one row for each parameter at its slot, and turns its rows into
 * live parameters arranged in a group tree. The row builder writes by slot index, so the order of
 * its calls has no effect on the result, while the order in which the tree code adds slots is the
 * order the host sees. Creating a parameter hands ownership to its group and leaves a plain
 * pointer in the slots array, which label code and the processor then use. Labels can therefore be
 * attached only after creation has filled that array. Debug assertions catch a slot that is
 * described or created twice.
 */
#include "BassoriaParameterTable.h"

#include "GroupedChoiceLists.h"

#include <memory>
#include <vector>

using namespace BassoriaSlots;

namespace
{
using Row = BassoriaParameterTable::Row;
using Table = std::array<Row, numSlots>;

// Carries the optional properties of a row as one trailing argument, so that plain linear,
// non-global, version 1 rows can leave it out.
struct Flags
{
    // Copied into the row's scale flag by put(); minimum and maximum stay in plain units either
    // way. The rows that set it all have a minimum above zero, which a logarithmic scale needs.
    bool logarithmic = false;
    bool global = false;
    // Becomes the row's version hint. JUCE uses such hints to keep the order of Audio Unit
    // parameters stable, so a parameter added later takes a higher number while existing rows keep
    // theirs.
    int version = 1;
};

// The initialisers are positional: logarithmic, global, version. Each constant changes just one
// property, so a row that needs two of them, say logarithmic and version 3, needs a constant of
// its own.
constexpr Flags none {};
constexpr Flags logScale { true, false, 1 };
constexpr Flags globalFlag { false, true, 1 };
constexpr Flags v2 { false, false, 2 };
constexpr Flags v3 { false, false, 3 };

// Fills one row in place. The arguments run steps, minimum, maximum, default, and as plain numbers
// they convert silently, so a swapped pair still compiles. The step count includes both ends of
// the range: 601 steps from -30 to 30 are 600 intervals of 0.1.
void put (Table& t, int slot, const juce::String& id, const juce::String& name, const char* unit,
          int steps, float minimum, float maximum, float defaultValue, Flags flags = none)
{
    auto& r = t[(size_t) slot];
    // An empty identifier marks a row not yet written, so this catches two rows aimed at one slot.
    // It acts in debug builds only; in a release build the later row would silently replace the
    // earlier one.
    jassert (r.identifier.isEmpty());
    r.identifier = id;
    r.name = name;
    r.unit = unit;
    // The row stores 16 unsigned bits, so a count above 65535 would wrap. The largest in the table
    // is 51200 for the gate speed, which would already be too big for a signed 16-bit field.
    r.steps = (juce::uint16) steps;
    r.minimum = minimum;
    r.maximum = maximum;
    r.defaultValue = defaultValue;
    r.logarithmic = flags.logarithmic;
    r.global = flags.global;
    r.versionHint = flags.version;
}

// Returns a juce::String so that a literal followed by a number concatenates. Adding a bare int to
// a literal would move the pointer instead.
juce::String num (int i) { return juce::String (i); }

// Oscillator family: "V1VCO" + k + suffix, name "V1VCO" + k + " " + text.
void vcoRow (Table& t, int base, const char* suffix, const char* nameText, const char* unit,
             int steps, float minimum, float maximum, float defaultValue, Flags flags = none)
{
    // Slots count oscillators from 0, identifiers and names from 1: k = 0 with the suffix "Level"
    // gives the identifier "V1VCO1Level" and the name "V1VCO1 Level". All oscillators get the same
    // range and default here, so rows that differ between them are written out with put().
    for (int k = 0; k < numOscillators; ++k)
        put (t, vco (base, k), "V1VCO" + num (k + 1) + suffix, "V1VCO" + num (k + 1) + " " + nameText,
             unit, steps, minimum, maximum, defaultValue, flags);
}

// Starts from default rows with empty identifiers and fills them section by section. A slot
// without a put() call keeps its empty row and nothing here reports it, so a new slot needs a row
// in this function as well as a place in createParameters().
Table buildTable()
{
    Table t;

    // Seventeen positions: 0 stands for omni and 1 to 16 for the channels, which is how
    // attachValueLabels() names them.
    put (t, midiChannel, "MidiChannel", "MIDI", "", 17, 0, 16, 0, globalFlag);
    put (t, transpose, "Transpose", "Transpose", "", 73, -36, 36, 0, globalFlag);
    put (t, tuning, "Tuning", "Tuning", "Hz", 61, 410, 470, 440, globalFlag);
    put (t, keyboardOctave, "KeyboardOct", "Keyboard octave", "", 5, -1, 3, 0, globalFlag);
    put (t, ecoMode, "EcoMode", "Economy mode", "", 2, 0, 1, 0, globalFlag);
    put (t, bpm, "BPM", "BPM", "", 201, 50, 250, 120);
    put (t, playMode, "PlayMode", "Play mode", "", 3, 0, 2, 1);
    put (t, noteGlide, "NoteGlide", "Glide", "ms", 1000, 0, 999, 50);
    put (t, masterLevel, "MasterLevel", "Master level", "dB", 601, -30, 30, 0);

    // Written out because the default depends on the oscillator: the first starts enabled, the
    // others disabled.
    for (int k = 0; k < numOscillators; ++k)
        put (t, vco (vcoEnable, k), "V1VCO" + num (k + 1) + "Enabl", "V1VCO" + num (k + 1) + " Enable", "",
             2, 0, 1, k == 0 ? 1.0f : 0.0f);
    vcoRow (t, vcoWaveform, "Wavef", "Waveform", "", 31, 1, 31, 1);
    vcoRow (t, vcoLoudness, "Loudn", "Loudness", "", 2, 0, 1, 1);
    vcoRow (t, vcoLevel, "Level", "Level", "%", 101, 0, 100, 50);
    vcoRow (t, vcoPan, "Pan", "Pan", "%", 201, -100, 100, 0);
    // The first oscillator tunes from -12 to 12 and the others from 0 to 24. Both ranges span 24,
    // so the same 2401 steps give a resolution of 0.01 in each, and the default 0 is the centre of
    // the first range but the lower end of the others.
    for (int k = 0; k < numOscillators; ++k)
        put (t, vco (vcoTune, k), "V1VCO" + num (k + 1) + "TuneO", "V1VCO" + num (k + 1) + " Tune", "",
             2401, k == 0 ? -12.0f : 0.0f, k == 0 ? 12.0f : 24.0f, 0);
    vcoRow (t, vcoPulseWidth, "Pulsw", "PWM", "%", 201, -100, 100, 0);
    vcoRow (t, vcoUnison, "Unisn", "Unison", "%", 101, 0, 100, 0);
    vcoRow (t, vcoUnisonSpread, "UnisS", "Unison spread", "%", 101, 0, 100, 30);
    // Six positions from 2 to 12 are 2 apart, so only even voice counts can be set; the default 6
    // is the third position.
    vcoRow (t, vcoUnisonVoices, "UniNp", "Unison voices", "", 6, 2, 12, 6);
    vcoRow (t, vcoPunch, "Punch", "Punch", "", 721, -36, 36, 0);
    vcoRow (t, vcoPunchTime, "PuncT", "PunchTime", "ms", 200, 1, 200, 15);
    vcoRow (t, vcoStereo, "Stereo", "Stereo", "", 2, 0, 1, 0);
    vcoRow (t, vcoSync, "Sync", "Sync", "", 2, 0, 1, 0);
    vcoRow (t, vcoReset, "Reset", "Reset", "", 2, 0, 1, 0, v2);
    // 64 positions from 0.5 to 32 lie exactly 0.5 apart, since 31.5 / 63 = 0.5. Changing one end
    // without the step count would move the values off whole and half numbers.
    vcoRow (t, vcoFmFrequency, "FMFreq", "FM Freq", "", 64, 0.5f, 32, 2);
    vcoRow (t, vcoFmDepth, "FMDepth", "FM Depth", "%", 101, 0, 100, 0);

    put (t, noiseEnable, "V1VCN1Enabl", "V1VCN1 Enable", "", 2, 0, 1, 0);
    put (t, noiseWaveform, "V1VCN1Wavef", "V1VCN1 Waveform", "", 10, 0, 9, 0);
    put (t, noisePan, "V1VCN1Pan", "V1VCN1 Pan", "%", 201, -100, 100, 0);
    put (t, noiseLevel, "V1VCN1Level", "V1VCN1 Level", "%", 101, 0, 100, 50);
    put (t, noiseTune, "V1VCN1TuneO", "V1VCN1 Tune", "", 2401, 0, 24, 0);
    put (t, noiseQ, "V1VCN1QO", "V1VCN1 Q", "%", 101, 0, 100, 0);
    put (t, noiseBurst, "V1VCN1Burst", "V1VCN1 Burst", "%", 201, -100, 100, 0);
    put (t, noiseStereo, "V1VCN1Stereo", "V1VCN1 Stereo", "", 2, 0, 1, 0);
    put (t, noisePunch, "V1VCN1Punch", "V1VCN1 Punch", "", 721, -36, 36, 0);
    put (t, noisePunchTime, "V1VCN1PuncT", "V1VCN1 PunchTime", "ms", 200, 1, 200, 15);

    vcoRow (t, vcoVelocityToLevel, "Vel2Lev", "Vel2Level", "dB", 41, 0, 40, 0);
    vcoRow (t, vcoVelocityToPwm, "Vel2Pwm", "Vel2Pwm", "%", 201, -100, 100, 0);
    vcoRow (t, vcoVelocityToFm, "Vel2FmD", "Vel2FM", "%", 201, -100, 100, 0);
    vcoRow (t, vcoVelocityToPunch, "Vel2Pun", "Vel2Punch", "%", 101, 0, 100, 0, v3);
    put (t, noiseVelocityToLevel, "V1VCN1Vel2Lev", "V1VCN1 Vel2Level", "dB", 41, 0, 40, 0);

    put (t, vcaAttack, "V1VCAAttck", "V1VCA Attack", "ms", 5000, 1, 5000, 2, logScale);
    put (t, vcaDecay, "V1VCADecay", "V1VCA Decay", "ms", 5000, 1, 5000, 50, logScale);
    put (t, vcaSustain, "V1VCASustn", "V1VCA Sustain", "%", 101, 0, 100, 80);
    put (t, vcaRelease, "V1VCARelse", "V1VCA Release", "ms", 5000, 1, 5000, 30, logScale);
    // The value is an index from 0 to 63 into the filter type list, and attachValueLabels() labels
    // it by position in that list. The step count and maximum have to follow the length of the
    // list.
    put (t, vcfType, "V1VCFConfg", "V1VCF Type", "", 64, 0, 63, 0);
    put (t, vcfCutoff, "V1VCFNote", "V1VCF Cutoff", "", 129, 0, 128, 64);
    put (t, vcfResonance, "V1VCFQ", "V1VCF Resonance", "%", 101, 0, 100, 0);
    put (t, vcfNonLinearity, "V1VCFNLType", "V1VCF NLType", "", 4, 0, 3, 0);
    put (t, vcfDrive, "V1VCFDrive", "V1VCF Drive", "%", 101, 0, 100, 0);
    put (t, vcfSupercharge, "V1VCFSuper", "V1VCF Supercharge", "", 2, 0, 1, 0);
    put (t, vcfTracking, "V1VCFNTrck", "V1VCF Notetracking", "", 2, 0, 1, 1);
    put (t, vcfVelocityToNote, "V1VCFVeloN", "V1VCF Vel2note", "%", 201, -100, 100, 0);
    put (t, vcfVelocityToQ, "V1VCFVeloQ", "V1VCF Vel2Q", "%", 201, -100, 100, 0);

    // LFO amounts: "V1LFO" + l + "VCO" + k + suffix.
    const auto lfoVcoRow = [&t] (int base, const char* suffix, const char* unit, int steps, float minimum, float maximum)
    {
        // The identifier puts the LFO before the oscillator, while vcoLfo() takes the oscillator
        // first. With k = 1 and l = 0 the suffix "Note" gives "V1LFO1VCO2Note". The suffix also
        // ends the displayed name, so changing it for display would change the identifier too.
        for (int k = 0; k < numOscillators; ++k)
            for (int l = 0; l < numLfos; ++l)
                put (t, vcoLfo (base, k, l), "V1LFO" + num (l + 1) + "VCO" + num (k + 1) + suffix,
                     "V1LFO" + num (l + 1) + "VCO" + num (k + 1) + " " + suffix, unit, steps, minimum, maximum, 0);
    };
    // 2401 steps over 24 units keep the 0.01 resolution of the oscillator tuning. The gate and
    // envelope note amounts below span 48 units and use 4801 steps for the same reason.
    lfoVcoRow (lfoVcoNote, "Note", "", 2401, -12, 12);
    lfoVcoRow (lfoVcoPwm, "Pwm", "%", 201, -100, 100);
    lfoVcoRow (lfoVcoFm, "FM", "%", 201, -100, 100);
    lfoVcoRow (lfoVcoLevel, "Level", "%", 201, -100, 100);
    lfoVcoRow (lfoVcoPan, "Pan", "%", 201, -100, 100);
    for (int l = 0; l < numLfos; ++l)
    {
        const auto L = "V1LFO" + num (l + 1);
        put (t, lfo (lfoVcfNote, l), L + "VCFNote", L + " VCF note", "", 201, -100, 100, 0);
        put (t, lfo (lfoVcfQ, l), L + "VCFQ", L + " VCF Q", "%", 201, -100, 100, 0);
        put (t, lfo (lfoNoiseLevel, l), L + "VCN1Level", L + "VCN1 Level", "%", 201, -100, 100, 0);
        put (t, lfo (lfoNoisePan, l), L + "VCN1Pan", L + "VCN1 Pan", "%", 201, -100, 100, 0);
    }

    const auto sourceVcoRow = [&t] (const char* source, int base, const char* suffix, const char* unit,
                                    int steps, float minimum, float maximum)
    {
        // The source is wrapped in a juce::String first because two character pointers cannot be
        // added. "V1Gat1" with k = 0 and "Level" gives the identifier "V1Gat1VCO1Level" and the
        // name "V1Gat1VCO1 Level". The default is fixed at 0, so a new amount starts without
        // effect.
        for (int k = 0; k < numOscillators; ++k)
            put (t, vco (base, k), juce::String (source) + "VCO" + num (k + 1) + suffix,
                 juce::String (source) + "VCO" + num (k + 1) + " " + suffix, unit, steps, minimum, maximum, 0);
    };
    sourceVcoRow ("V1Gat1", gateVcoLevel, "Level", "%", 201, -100, 100);
    sourceVcoRow ("V1Gat1", gateVcoPan, "Pan", "%", 201, -100, 100);
    sourceVcoRow ("V1Gat1", gateVcoPwm, "PWM", "%", 201, -100, 100);
    sourceVcoRow ("V1Gat1", gateVcoFm, "FM", "%", 201, -100, 100);
    sourceVcoRow ("V1Gat1", gateVcoNote, "Note", "", 4801, -24, 24);
    put (t, gateNoiseLevel, "V1Gat1VCN1Level", "V1Gat1VCN1 Level", "%", 201, -100, 100, 0);
    put (t, gateNoisePan, "V1Gat1VCN1Pan", "V1Gat1VCN1 Pan", "%", 201, -100, 100, 0);
    put (t, gateVcfNote, "V1Gat1VCFNote", "V1Gat1 VCFNote", "", 401, -200, 200, 0);
    put (t, gateVcfQ, "V1Gat1VCFQ", "V1Gat1 VCFQ", "%", 201, -100, 100, 0);

    sourceVcoRow ("V1Env1", envVcoNote, "Note", "", 4801, -24, 24);
    sourceVcoRow ("V1Env1", envVcoPwm, "Pwm", "%", 201, -100, 100);
    sourceVcoRow ("V1Env1", envVcoPan, "Pan", "%", 201, -100, 100);
    sourceVcoRow ("V1Env1", envVcoLevel, "Level", "%", 201, -100, 100);
    sourceVcoRow ("V1Env1", envVcoFm, "FM", "%", 201, -100, 100);
    put (t, envVcfNote, "V1Env1VCFNote", "V1Env1 VCFNote", "", 401, -200, 200, 0);
    put (t, envVcfQ, "V1Env1VCFQ", "V1Env1 VCFQ", "%", 201, -100, 100, 0);
    put (t, envNoiseLevel, "V1Env1VCN1Level", "V1Env1VCN1 Level", "%", 201, -100, 100, 0);
    put (t, envNoisePan, "V1Env1VCN1Pan", "V1Env1VCN1 Pan", "%", 201, -100, 100, 0);

    // Here the identifier names the oscillator before the LFO, the reverse of the LFO amounts
    // above. The first LFO defaults to 1 and any other to 0; 25 positions from 0 to 12 make steps
    // of 0.5.
    for (int k = 0; k < numOscillators; ++k)
        for (int l = 0; l < numLfos; ++l)
            put (t, vcoLfo (wheelVcoLfoNote, k, l), "V1VCO" + num (k + 1) + "LFO" + num (l + 1) + "MW2Note",
                 "V1VCO" + num (k + 1) + "LFO" + num (l + 1) + " MW2Note", "", 25, 0, 12, l == 0 ? 1.0f : 0.0f);
    put (t, wheelVcfNote, "V1VCFMw2Note", "V1VCF Mw2Note", "", 401, -200, 200, 0);
    put (t, wheelVcfQ, "V1VCFMw2Q", "V1VCF Mw2Q", "%", 201, -100, 100, 0);
    vcoRow (t, wheelVcoPwm, "MW2Pwm", "MW2Pwm", "%", 201, -100, 100, 0);
    vcoRow (t, wheelVcoFm, "MW2FM", "MW2FM", "%", 201, -100, 100, 0);
    vcoRow (t, bendVcoNote, "PB2Note", "PB2Note", "", 73, -36, 36, 2);
    put (t, bendNoiseNote, "V1VCN1PB2Note", "V1VCN1 PB2Note", "", 73, -36, 36, 2);
    put (t, pressureVcfNote, "V1VCFCp2Note", "V1VCF Cp2Note", "", 401, -200, 200, 0);
    put (t, pressureVcfQ, "V1VCFCp2Q", "V1VCF Cp2Q", "%", 401, -200, 200, 0);
    put (t, randomVcfNote, "V1VCFRnd2Note", "V1VCF RndNote", "%", 101, 0, 100, 0);
    vcoRow (t, randomVcoNote, "Rnd2Note", "RndNote", "%", 101, 0, 100, 0);
    put (t, randomNoiseNote, "V1VCN1Rnd2Note", "V1VCN1 RndNote", "%", 101, 0, 100, 0);

    put (t, arpEnable, "ArpEnable", "Arpeggiator enable", "", 2, 0, 1, 0, v3);
    // The two-way arpeggiator choices on this row and the next two, like the snap switch further
    // down, count from 1 to 2 rather than 0 to 1. Code that reads them as a boolean would see both
    // settings as true.
    put (t, arpMode, "ArpMode", "Arp sync mode", "", 2, 1, 2, 1, v3);
    put (t, arpZoomMode, "ArpZmMode", "Arp zoom mode", "", 2, 1, 2, 1, v3);
    put (t, arpMono, "ArpMono", "Arp mono mode", "", 2, 1, 2, 1, v3);
    put (t, arpDuration, "ArpDur", "Arp length", "", 16, 1, 16, 4, v3);
    put (t, arpGrid, "ArpGridSz", "Grid", "", 16, 1, 16, 4, v3);
    put (t, arpSnap, "ArpSnap", "Snap to grid", "", 2, 1, 2, 1, v3);
    put (t, arpVelocityDrag, "ArpVelDrag", "Velocity drag", "", 2, 0, 1, 0, v3);
    // The viewport edges are fractions from 0 to 1 in steps of 0.001. Their defaults, 0 for each
    // minimum and 1 for each maximum, cover the full range on both axes.
    put (t, arpViewXMin, "ArpVpXMin", "X viewport min", "", 1001, 0, 1, 0, v3);
    put (t, arpViewXMax, "ArpVpXMax", "X viewport max", "", 1001, 0, 1, 1, v3);
    put (t, arpViewYMin, "ArpVpYMin", "Y viewport min", "", 1001, 0, 1, 0, v3);
    put (t, arpViewYMax, "ArpVpYMax", "Y viewport max", "", 1001, 0, 1, 1, v3);
    for (int i = 0; i < numArpNotes; ++i)
    {
        const auto A = "Arp" + num (i + 1);
        // Begin and end share one range and default to its lower end, -1, which lies outside the 0
        // to 16 span of real positions. 34001 positions over 17 units give a resolution of 0.0005.
        put (t, arpNote (arpNoteBegin, i), A + "Beg", A + " Begin", "", 34001, -1, 16, -1, v3);
        put (t, arpNote (arpNoteEnd, i), A + "End", A + " End", "", 34001, -1, 16, -1, v3);
        put (t, arpNote (arpNoteOffset, i), A + "Off", A + " Offset", "", 255, -127, 127, 0, v3);
        put (t, arpNote (arpNoteVelocity, i), A + "Vel", A + " Velocity", "", 255, -127, 127, 0, v3);
    }

    for (int l = 0; l < numLfos; ++l)
    {
        // The identifier has no "x" but the displayed name does, so the first LFO is stored as
        // "LFO1..." and shown as "xLFO1 ...". Both strings are prefixes for the rows of this loop.
        const auto id = "LFO" + num (l + 1);
        const auto nm = "xLFO" + num (l + 1);
        put (t, lfo (lfoEnable, l), id + "Enbl", nm + " Enable", "", 2, 0, 1, l == 0 ? 1.0f : 0.0f);
        // 10000 positions from 0.01 to 100 correspond to an even spacing of 0.01; the flag asks
        // for a logarithmic scale on top of that count. The first LFO starts at 5, any other at 1.
        put (t, lfo (lfoSpeed, l), id + "Sped", nm + " Speed", "", 10000, 0.01f, 100, l == 0 ? 5.0f : 1.0f, logScale);
        put (t, lfo (lfoDelay, l), id + "Dela", nm + " Delay", "", 501, 0, 5, 0);
        put (t, lfo (lfoCycles, l), id + "Cycl", nm + " Cycles", "", 5000, 0.1f, 500, 1, logScale);
        put (t, lfo (lfoContinuous, l), id + "Cont", nm + " Continuous", "", 2, 0, 1, 1);
        put (t, lfo (lfoSpeedAsDuration, l), id + "SpdD", nm + " SpdAsDurat", "", 2, 0, 1, 0);
        // The 29 positions run from 1 to 29, matching the loop in attachValueLabels() that names
        // the waves. A wave added to one has to be added to the other.
        put (t, lfo (lfoWave, l), id + "Wave", nm + " Wave type", "", 29, 1, 29, 1);
        put (t, lfo (lfoTempoSync, l), id + "Sync", nm + " Tempo sync", "", 2, 0, 1, l == 0 ? 0.0f : 1.0f);
        put (t, lfo (lfoPhase, l), id + "Phse", nm + " Phase", "%", 201, -100, 100, 0);
        put (t, lfo (lfoKeyMode, l), id + "KeyT", nm + " Time sync", "", 3, 0, 2, 0);
        put (t, lfo (lfoUnipolar, l), id + "UniP", nm + " Unipolar", "", 2, 0, 1, 0);
        // Covers every pair of target l and source m, including an LFO acting on its own speed.
        // With l = 0 and m = 1 the identifier is "LFO1LFO2Speed".
        for (int m = 0; m < numLfos; ++m)
            put (t, lfoLfo (lfoLfoSpeed, l, m), id + "LFO" + num (m + 1) + "Speed", nm + "xLFO" + num (m + 1) + " Speed",
                 "%", 1001, -500, 500, 0);
        // Just two positions, -1 and 0, with -1 as the default, so an LFO starts at the lower one.
        put (t, lfo (lfoEnvelopeIndex, l), id + "EnvI", nm + " Env index", "", 2, -1, 0, -1);
        put (t, lfo (wheelLfoSpeed, l), "MW2" + id + "Speed", "MW2" + nm + " Speed", "%", 1001, -500, 500, 0);
    }

    put (t, envEnable, "Env1Enable", "Env1 Enable", "", 2, 0, 1, 0);
    put (t, envDelay, "Env1Delay", "Env1 Delay", "ms", 5000, 1, 5000, 1, logScale);
    put (t, envAttack, "Env1Attack", "Env1 Attack", "ms", 5000, 1, 5000, 1, logScale);
    put (t, envDecay, "Env1Decay", "Env1 Decay", "ms", 5000, 1, 5000, 100, logScale);
    put (t, envSustain, "Env1Sustain", "Env1 Sustain", "%", 101, 0, 100, 0);
    put (t, envRelease, "Env1Release", "Env1 Release", "ms", 5000, 1, 5000, 100, logScale);
    put (t, envLooping, "Env1Looping", "Env1 Looping", "", 2, 0, 1, 0);

    put (t, gateEnable, "Gat1Enable", "Gate1 Enable", "", 2, 0, 1, 0);
    put (t, gateSpeedAsDuration, "Gat1SpdD", "Gate1 SpdAsDurat", "", 2, 0, 1, 1);
    put (t, gateTempoSync, "Gat1Sync", "Gate1 Tempo sync", "", 2, 0, 1, 1);
    // 51200 positions from 0.01 to 512 correspond to a spacing of 0.01, the same as the LFO speed
    // but over a wider range.
    put (t, gateSpeed, "Gat1Sped", "Gate1 Speed", "", 51200, 0.01f, 512, 4, logScale);
    put (t, gateLength, "Gat1Length", "Gate1 Length", "", 15, 2, 16, 8);
    put (t, gateKeyMode, "Gat1KeyT", "Gate1 Time sync", "", 3, 0, 2, 1);
    put (t, gateDuty, "Gat1Duty", "Gate1 Duty", "%", 101, 0, 100, 50);
    // Gate steps are numbered from 0 in both identifier and name, unlike the oscillators, LFOs and
    // arpeggiator notes, which count from 1. The first step is "Gat1pos0Shape"; adding 1 here
    // would shift the identifiers of all steps.
    for (int p = 0; p < numGateSteps; ++p)
    {
        put (t, gateStep (gateStepShape, p), "Gat1pos" + num (p) + "Shape", "Gate1 Shape" + num (p), "", 3, 0, 2, 0);
        put (t, gateStep (gateStepLevel, p), "Gat1pos" + num (p) + "Level", "Gate1 Level" + num (p), "%", 101, 0, 100, 100);
    }

    put (t, chorusEnable, "ChoEnabl", "Chorus enable", "", 2, 0, 1, 0);
    put (t, chorusLevel, "ChoLevel", "Chorus level", "%", 101, 0, 100, 50);
    put (t, chorusLfoFrequency, "ChoLFOFr", "Chorus LFO freq", "Hz", 991, 0.1f, 10, 1, logScale);
    put (t, chorusHighPass, "ChoHPF", "Chorus HPF", "Hz", 991, 10, 1000, 100, logScale);
    put (t, chorusLowPass, "ChoLPF", "Chorus LPF", "Hz", 19801, 200, 20000, 10000, logScale);
    put (t, reverbEnable, "RevEnabl", "Reverb enable", "", 2, 0, 1, 0);
    put (t, reverbLevel, "RevLevel", "Reverb level", "%", 101, 0, 100, 50);
    put (t, reverbDecay, "RevDecay", "Reverb decay", "%", 101, 0, 100, 50);
    put (t, reverbHighPass, "RevHPF", "Reverb HPF", "Hz", 991, 10, 1000, 100, logScale);
    put (t, reverbLowPass, "RevLPF", "Reverb LPF", "Hz", 19801, 200, 20000, 10000, logScale);
    put (t, delayEnable, "DelEnabl", "Delay enable", "", 2, 0, 1, 0);
    put (t, delayLevel, "DelLevel", "Delay level", "%", 101, 0, 100, 50);
    put (t, delayLength, "DelLengt", "Delay length", "", 29, 4, 32, 16);
    put (t, delayHighPass, "DelHPF", "Delay HPF", "Hz", 991, 10, 1000, 100, logScale);
    put (t, delayLowPass, "DelLPF", "Delay LPF", "Hz", 19801, 200, 20000, 10000, logScale);
    put (t, limiterEnable, "LimEnabl", "Limiter enable", "", 2, 0, 1, 1);

    return t;
}

// Moves rows into groups for createParameters(). It keeps references only, so the table and the
// slots array must outlive it; the table is a static object and the array belongs to the caller.
class Creator
{
public:
    Creator (const Table& t, BassoriaParameterTable::Slots& s)
        : table (t)
        , slots (s)
    {
    }

    // Creates the parameter of one slot, records it and appends it to the group, so the order of
    // calls is the order within the group.
    void add (juce::AudioProcessorParameterGroup& group, int slot)
    {
        const auto& r = table[(size_t) slot];
        std::unique_ptr<PluginParameter> parameter (r.create());
        // Relies on createParameters() having cleared the array first. A slot listed in two groups
        // stops here in a debug build; a slot listed in none stays null and would fail later, when
        // its pointer is used.
        jassert (slots[(size_t) slot] == nullptr);
        // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
        // From then on the group owns the parameter and the slot merely refers to it.
        slots[(size_t) slot] = parameter.get();
        group.addChild (std::move (parameter));
    }

    // Adds the slots in the order written, so rearranging a list at a call site changes the host
    // order even though the table stays the same.
    void addAll (juce::AudioProcessorParameterGroup& group, std::initializer_list<int> list)
    {
        for (int slot : list)
            add (group, slot);
    }

private:
    const Table& table;
    BassoriaParameterTable::Slots& slots;
};

using GroupPtr = std::unique_ptr<juce::AudioProcessorParameterGroup>;

// For groups with fixed names. The numbered LFO and oscillator groups build their identifiers at
// run time as juce::String and so construct the group directly. The separator is what JUCE puts
// between group names when it joins them into one text.
GroupPtr makeGroup (const char* id, const char* name, const char* separator = " - ")
{
    return std::make_unique<juce::AudioProcessorParameterGroup> (id, name, separator);
}
} // namespace

const std::array<Row, numSlots>& BassoriaParameterTable::getRows()
{
    // A function-local static is built on the first call, with thread-safe initialisation, and
    // shared by all plugin instances in the process. The returned reference stays valid until the
    // program ends.
    static const Table table = buildTable();
    return table;
}

void BassoriaParameterTable::createParameters (juce::AudioProcessor& processor, Slots& slots)
{
    // Clears the array before any add(), whose duplicate check reads null as "not created yet".
    slots.fill (nullptr);
    Creator c (getRows(), slots);

    {
        auto g = makeGroup ("Master", "Master");
        // Takes whatever slots are numbered from midiChannel to masterLevel, in numeric order.
        // Inserting a slot between them in the enumeration puts it into this group and moves the
        // later ones along; the effects loop below, the envelope loop and the gate loop work the
        // same way.
        for (int s = midiChannel; s <= masterLevel; ++s)
            c.add (*g, s);
        for (int s = chorusEnable; s <= limiterEnable; ++s)
            c.add (*g, s);
        processor.addParameterGroup (std::move (g));
    }

    for (int l = 0; l < numLfos; ++l)
    {
        const auto id = "LFO" + juce::String (l + 1);
        auto g = std::make_unique<juce::AudioProcessorParameterGroup> (id, "x" + id, " - ");
        // The host order is spelled out because it differs from the order of the rows in the
        // table. The source indices 0 and 1 of the LFO-to-LFO speeds are literals, so a larger
        // numLfos would need more entries here.
        c.addAll (*g, { lfo (lfoEnable, l), lfo (lfoSpeed, l), lfo (lfoSpeedAsDuration, l), lfo (lfoWave, l),
                        lfo (lfoTempoSync, l), lfo (lfoPhase, l), lfo (lfoKeyMode, l), lfo (lfoUnipolar, l),
                        lfo (lfoEnvelopeIndex, l), lfo (lfoDelay, l), lfo (lfoCycles, l), lfo (lfoContinuous, l),
                        lfoLfo (lfoLfoSpeed, l, 0), lfoLfo (lfoLfoSpeed, l, 1), lfo (wheelLfoSpeed, l) });
        processor.addParameterGroup (std::move (g));
    }

    {
        auto g = makeGroup ("Env1", "Env1");
        for (int s = envEnable; s <= envLooping; ++s)
            c.add (*g, s);
        processor.addParameterGroup (std::move (g));
    }

    {
        auto g = makeGroup ("Gate1", "Gate1");
        for (int s = gateEnable; s <= gateDuty; ++s)
            c.add (*g, s);
        // Shape and level alternate step by step, so the host lists both values of one step side
        // by side.
        for (int p = 0; p < numGateSteps; ++p)
            c.addAll (*g, { gateStep (gateStepShape, p), gateStep (gateStepLevel, p) });
        processor.addParameterGroup (std::move (g));
    }

    for (int k = 0; k < numOscillators; ++k)
    {
        const auto id = "VCO" + juce::String (k + 1);
        auto g = std::make_unique<juce::AudioProcessorParameterGroup> (id, id, " - ");
        // Walks the parameter kinds for one oscillator, which keeps its controls together in a
        // group of its own. The modulation amounts that act on an oscillator are left to the "Mod"
        // group.
        for (int base : { vcoEnable, vcoWaveform, vcoLoudness, vcoLevel, vcoPan, vcoTune, vcoPulseWidth, vcoUnison,
                          vcoUnisonSpread, vcoUnisonVoices, vcoPunch, vcoPunchTime, vcoStereo, vcoSync, vcoReset,
                          vcoFmFrequency, vcoFmDepth, vcoVelocityToLevel, vcoVelocityToPwm, vcoVelocityToFm,
                          vcoVelocityToPunch })
            c.add (*g, vco (base, k));
        processor.addParameterGroup (std::move (g));
    }

    {
        auto g = makeGroup ("VCN", "VCN");
        c.addAll (*g, { noiseEnable, noiseWaveform, noiseLevel, noisePan, noiseTune, noiseQ, noiseBurst, noiseStereo,
                        noisePunch, noisePunchTime, noiseVelocityToLevel });
        processor.addParameterGroup (std::move (g));
    }

    {
        auto g = makeGroup ("VCA", "VCA");
        c.addAll (*g, { vcaAttack, vcaDecay, vcaSustain, vcaRelease });
        processor.addParameterGroup (std::move (g));
    }

    {
        auto g = makeGroup ("VCF", "VCF");
        c.addAll (*g, { vcfType, vcfCutoff, vcfResonance, vcfDrive, vcfNonLinearity, vcfSupercharge, vcfTracking,
                        vcfVelocityToNote, vcfVelocityToQ });
        processor.addParameterGroup (std::move (g));
    }

    {
        // The parent of all modulation subgroups. Each subgroup is filled before it is moved in,
        // since the move empties the local pointer, and the parent goes to the processor last for
        // the same reason.
        auto mod = makeGroup ("Mod", "Mod");

        for (int l = 0; l < numLfos; ++l)
        {
            const auto id = "ModLFO" + juce::String (l + 1);
            auto g = std::make_unique<juce::AudioProcessorParameterGroup> (id, "LFO" + juce::String (l + 1), " ' ");
            // Oscillator by oscillator, then the noise and filter amounts, so one LFO's targets
            // follow each other. The subgroup is identified as "ModLFO1" and shown as "LFO1",
            // which keeps its identifier apart from that of the LFO's own settings group.
            for (int k = 0; k < numOscillators; ++k)
                c.addAll (*g, { vcoLfo (lfoVcoNote, k, l), vcoLfo (lfoVcoPwm, k, l), vcoLfo (lfoVcoFm, k, l),
                                vcoLfo (lfoVcoLevel, k, l), vcoLfo (lfoVcoPan, k, l) });
            c.addAll (*g, { lfo (lfoNoiseLevel, l), lfo (lfoNoisePan, l), lfo (lfoVcfNote, l), lfo (lfoVcfQ, l) });
            mod->addChild (std::move (g));
        }

        {
            auto g = makeGroup ("ModGate", "Gate", " ' ");
            for (int k = 0; k < numOscillators; ++k)
                c.addAll (*g, { vco (gateVcoLevel, k), vco (gateVcoPan, k), vco (gateVcoPwm, k), vco (gateVcoFm, k),
                                vco (gateVcoNote, k) });
            c.addAll (*g, { gateNoiseLevel, gateNoisePan, gateVcfNote, gateVcfQ });
            mod->addChild (std::move (g));
        }

        {
            auto g = makeGroup ("ModEnv", "Env", " ' ");
            c.addAll (*g, { envVcfNote, envVcfQ });
            for (int k = 0; k < numOscillators; ++k)
                c.addAll (*g, { vco (envVcoLevel, k), vco (envVcoPwm, k), vco (envVcoPan, k), vco (envVcoNote, k),
                                vco (envVcoFm, k) });
            c.addAll (*g, { envNoiseLevel, envNoisePan });
            mod->addChild (std::move (g));
        }

        // The wheel group is built before the two filter wheel amounts, though
        // it follows them in the tree.
        auto wheel = makeGroup ("ModMW", "MW");
        for (int k = 0; k < numOscillators; ++k)
            c.addAll (*wheel, { vcoLfo (wheelVcoLfoNote, k, 0), vcoLfo (wheelVcoLfoNote, k, 1), vco (wheelVcoPwm, k),
                                vco (wheelVcoFm, k) });
        c.addAll (*mod, { wheelVcfNote, wheelVcfQ });
        mod->addChild (std::move (wheel));

        {
            auto g = makeGroup ("ModPB", "PB");
            // The oscillator indices 0 to 2 are literals, here and in the random group below, so
            // both lists depend on numOscillators being 3.
            c.addAll (*g, { vco (bendVcoNote, 0), vco (bendVcoNote, 1), vco (bendVcoNote, 2), bendNoiseNote });
            mod->addChild (std::move (g));
        }
        {
            auto g = makeGroup ("ModChP", "ChP");
            c.addAll (*g, { pressureVcfNote, pressureVcfQ });
            mod->addChild (std::move (g));
        }
        {
            auto g = makeGroup ("ModRnd", "Rnd");
            c.addAll (*g, { vco (randomVcoNote, 0), vco (randomVcoNote, 1), vco (randomVcoNote, 2), randomNoiseNote,
                            randomVcfNote });
            mod->addChild (std::move (g));
        }

        processor.addParameterGroup (std::move (mod));
    }

    {
        auto g = makeGroup ("Arp", "Arp");
        c.addAll (*g, { arpEnable, arpMode, arpZoomMode, arpMono, arpDuration, arpSnap, arpGrid, arpVelocityDrag,
                        arpViewXMin, arpViewXMax, arpViewYMin, arpViewYMax });
        // These labels can be set here because the line above has just filled the slots; any
        // earlier the pointers would be null. The values are plain ones, 1 and 2, matching the
        // ranges in the table.
        slots[arpMode]->setValueLabel ("Asynchronous", 1.0f);
        slots[arpMode]->setValueLabel ("Synchronous", 2.0f);
        slots[arpZoomMode]->setValueLabel ("Linear", 1.0f);
        slots[arpZoomMode]->setValueLabel ("Warped", 2.0f);
        slots[arpMono]->setValueLabel ("Poly", 1.0f);
        slots[arpMono]->setValueLabel ("Mono", 2.0f);
        // The upper end is exclusive: everything numbered from arpNoteBegin up to the slot before
        // lfoEnable counts as note data. A slot placed in that gap would join this group, and
        // adding it elsewhere too would trip the assertion in add().
        for (int s = arpNoteBegin; s < lfoEnable; ++s)
            c.add (*g, s);
        processor.addParameterGroup (std::move (g));
    }
}

// Needs createParameters() to have run on the same array, as the pointers are used without a null
// check. Labels are keyed by the plain parameter value, not by a normalised 0 to 1 position.
void BassoriaParameterTable::attachValueLabels (const Slots& slots)
{
    slots[midiChannel]->setValueLabel ("Midi: Omni", 0.0f);
    for (int c = 1; c <= 16; ++c)
        slots[midiChannel]->setValueLabel ("Midi: " + juce::String (c), (float) c);

    VcoWaveformChoices waveforms;
    makeVcoWaveformChoices (waveforms);
    // Each oscillator has its own waveform parameter, so the whole list is attached to each one.
    // The entry's valueId is used directly as the parameter value.
    for (int k = 0; k < numOscillators; ++k)
        for (const auto& e : waveforms.entries)
            slots[(size_t) vco (vcoWaveform, k)]->setValueLabel (e.name, (float) e.valueId);

    NoiseTypeChoices noises;
    makeNoiseTypeChoices (noises);
    // The entry ids are one higher than the parameter values, whose range starts at 0: an entry
    // with valueId 1 labels value 0. The waveform loop above needs no such shift because that
    // range starts at 1.
    for (const auto& e : noises.entries)
        slots[noiseWaveform]->setValueLabel (e.name, (float) (e.valueId - 1));

    slots[playMode]->setValueLabel ("Glide off", 0.0f);
    slots[playMode]->setValueLabel ("Glide legato", 1.0f);
    slots[playMode]->setValueLabel ("Glide on", 2.0f);

    VcfTypeChoices filters;
    makeVcfTypeChoices (filters);
    // Uses the position in the list as the value, not an id stored in the entry. Reordering the
    // filter list would therefore attach the names to different values.
    for (int i = 0; i < filters.getNumChoices(); ++i)
        slots[vcfType]->setValueLabel (filters.entries[(size_t) i].name, (float) i);

    for (int l = 0; l < numLfos; ++l)
        for (int v = 1; v <= 29; ++v)
            slots[(size_t) lfo (lfoWave, l)]->setValueLabel (getLfoWaveName ((juce::uint8) v), (float) v);
}
