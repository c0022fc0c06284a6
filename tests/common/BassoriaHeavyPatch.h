#pragma once

// The heaviest patch the reference renders and the voice-cost benchmarks play:
// five voices, three oscillators at full unison with FM and stereo spread,
// noise, a four-stage filter with drive, envelope, LFO and gate modulation and
// every effect.
#include <bassoria/BassoriaProcessor.h>

#include <juce_core/juce_core.h>

namespace krtest
{
/** Sets the heavy patch on a processor; returns the identifiers it did not
    find (none when the parameter table has them all). */
inline juce::StringArray applyBassoriaHeavyPatch (BassoriaProcessor& processor)
{
    juce::StringArray missing;
    const auto set = [&processor, &missing] (const char* id, float value)
    {
        if (auto* p = processor.findParameter (id))
            p->setRealValue (value);
        else
            missing.add (id);
    };

    set ("PlayMode", 0);
    for (int k = 1; k <= 3; ++k)
    {
        const auto v = "V1VCO" + juce::String (k);
        set ((v + "Enabl").toRawUTF8(), 1);
        set ((v + "Level").toRawUTF8(), 40);
        set ((v + "Unisn").toRawUTF8(), 100);
        set ((v + "UniNp").toRawUTF8(), 12);
        set ((v + "Stereo").toRawUTF8(), 1);
        set ((v + "FMDepth").toRawUTF8(), 30);
    }
    set ("V1VCN1Enabl", 1);
    set ("V1VCN1Level", 30);
    set ("V1VCN1Wavef", 3);
    set ("V1VCFConfg", 8);
    set ("V1VCFDrive", 50);
    set ("Env1Enable", 1);
    set ("V1Env1VCFNote", 40);
    set ("LFO2Enbl", 1);
    set ("V1LFO2VCFNote", 20);
    set ("Gat1Enable", 1);
    set ("V1Gat1VCO1Level", 50);
    for (auto* id : { "ChoEnabl", "RevEnabl", "DelEnabl", "LimEnabl" })
        set (id, 1);
    return missing;
}
} // namespace krtest
