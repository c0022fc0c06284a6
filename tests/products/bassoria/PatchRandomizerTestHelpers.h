/*
 * Shared setup for the randomizer tests: a rig pairs a live processor with its randomizer and
 * reads parameters back as whole steps, so tests can compare integers instead of rounded floats.
 * Lookups go by identifier or by position in the processor's parameter list, and program texts are
 * read under the state's lock. A separate function writes a one-program XML document, creating the
 * parent folder first.
 */
#pragma once

#include <bassoria/BassoriaProcessor.h>
#include <bassoria/BassoriaSlots.h>
#include <bassoria/PatchRandomizer.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace PatchRandomizerTesting
{
/** A processor with a randomizer over the range the processor gives it. */
struct RandomizerRig
{
    RandomizerRig()
    {
        processor = std::make_unique<BassoriaProcessor>();
        randomizer = PatchRandomizer::createForProcessor (*processor);
    }

    PluginParameter& parameter (const juce::String& identifier) const
    {
        auto* p = processor->findParameter (identifier);
        if (p == nullptr)
            ADD_FAILURE() << "no parameter " << identifier;
        // Slot 0 stands in after the recorded failure, so the reference stays valid and the test
        // can run on.
        return p != nullptr ? *p : *processor->getParameterForSlot (0);
    }

    int step (const juce::String& identifier) const { return parameter (identifier).getStepIndex(); }

    PluginParameter* flat (int position) const
    {
        return dynamic_cast<PluginParameter*> (processor->getParameters()[position]);
    }

    int positionOf (const juce::String& identifier) const
    {
        return processor->getParameters().indexOf (processor->findParameter (identifier));
    }

    juce::String programName() const
    {
        // Held until the returned string has been built from the state's text.
        const juce::ScopedLock sl (processor->getPluginState().getLock());
        return juce::String::fromUTF8 (processor->getPluginState().getCurrentProgramName());
    }

    juce::String programCategory() const
    {
        const juce::ScopedLock sl (processor->getPluginState().getLock());
        return juce::String::fromUTF8 (processor->getPluginState().getCurrentProgramCategory());
    }

    // Declared first so that it is destroyed last: the randomizer was created from a reference to
    // it.
    std::unique_ptr<BassoriaProcessor> processor;
    std::unique_ptr<PatchRandomizer> randomizer;
};

/** Writes a single-program document by hand: the codes on the root, the
    program's name and category, and one step attribute per identifier. */
inline void writeProgramFile (const juce::File& file, const std::map<juce::String, int>& steps,
                              int pluginCode = BassoriaProcessor::pluginCode)
{
    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<kvx manufacturerCode=\"" << BassoriaProcessor::manufacturerCode << "\" pluginCode=\"" << pluginCode
         << "\">\n  <Program Name=\"" << file.getFileNameWithoutExtension() << "\" Category=\"Bass\"";

    for (const auto& [identifier, value] : steps)
        text << " " << identifier << "=\"" << value << "\"";

    text << "/>\n</kvx>\n";
    file.getParentDirectory().createDirectory();
    // A failed ASSERT only returns from this function; the calling test carries on.
    ASSERT_TRUE (file.replaceWithText (text));
}
} // namespace PatchRandomizerTesting
