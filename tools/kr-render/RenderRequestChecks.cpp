/*
 * Decides whether a render request, a parameter text, a program number or a state file can be
 * used, and words the reason when it cannot. Parameter texts are judged by the plug-in's own
 * conversions: text to value and back to text, with a numeric comparison when the two texts
 * differ. State files are recognised by their XML root and come out in the form a VST3 host saves,
 * wrapped when they hold a bare state document.
 */
#include "RenderRequestChecks.h"

namespace kr::render
{
namespace
{
// The length of the number at the start of the text (sign, digits, point,
// exponent), 0 when it does not start with one.
int leadingNumberLength (const juce::String& text)
{
    const auto* start = text.toRawUTF8();
    const char* p = start;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (*p >= '0' && *p <= '9')
        ++p, digits = true;
    if (*p == '.')
    {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p, digits = true;
    }
    if (! digits)
        return 0;
    if (*p == 'e' || *p == 'E')
    {
        // The exponent counts when at least one digit follows it; otherwise the number ends before
        // the letter, so "2em" has length 1 and "2e3" has length 3.
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (*q >= '0' && *q <= '9')
        {
            while (*q >= '0' && *q <= '9')
                ++q;
            p = q;
        }
    }
    // Accepted characters are all ASCII, so this byte count is also a character count and callers
    // can pass it to substring.
    return (int) (p - start);
}

// Reads the number at the start and ignores what follows, so a shown text such as "3.5 kHz" gives
// 3.5. The value is left untouched when there is no number.
bool isNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    const int length = leadingNumberLength (trimmed);
    if (length == 0)
        return false;
    value = trimmed.substring (0, length).getDoubleValue();
    return true;
}

// Asks the parameter for its text at evenly spaced values: three steps give 0, 0.5 and 1. Fewer
// than two steps would divide by zero, and more than 48 would make the message too long, so both
// give an empty text.
juce::String valueList (juce::AudioProcessorParameter& parameter)
{
    const int steps = parameter.getNumSteps();
    if (steps < 2 || steps > 48)
        return {};
    juce::StringArray texts;
    for (int i = 0; i < steps; ++i)
        texts.addIfNotAlreadyThere (parameter.getText ((float) i / (float) (steps - 1), 1024).trim());
    return " (one of: " + texts.joinIntoString (", ") + ")";
}

bool isStateDocument (const juce::XmlElement& xml)
{
    return xml.hasTagName ("AllData") || xml.hasTagName ("ProgramData");
}

// Tries the data as compressed text first and then as plain XML; the result is null when neither
// parses.
std::unique_ptr<juce::XmlElement> parseDocument (const juce::MemoryBlock& data)
{
    juce::MemoryInputStream raw (data, false);
    juce::GZIPDecompressorInputStream unzipped (raw);
    const auto text = unzipped.readEntireStreamAsString();
    if (auto xml = juce::parseXML (text))
        return xml;
    return juce::parseXML (data.toString());
}
} // namespace

juce::String RenderRequestChecks::checkRequest (juce::AudioPluginInstance& plugin, const RenderOptions& options)
{
    const bool hasInput = plugin.getBusCount (true) > 0;
    const bool hasSideChain = plugin.getBusCount (true) > 1;

    if (! hasInput && options.inputGiven)
        return plugin.getName() + " is an instrument and takes no audio input; play it with --midi FILE.mid or the demo phrase";
    if (! plugin.acceptsMidi() && options.midiFile != juce::File())
        return plugin.getName() + " is an effect and takes no MIDI; give it audio with --input FILE.wav or --signal SPEC";
    if (! hasSideChain && (options.sideChainFile != juce::File() || options.sideChainSignal.isNotEmpty()))
        return plugin.getName() + " has no side-chain input";
    // File checks come after the plug-in checks, so an effect given a missing MIDI file is
    // reported as taking no MIDI.
    if (options.inputFile != juce::File() && ! options.inputFile.existsAsFile())
        return "No such input file: " + options.inputFile.getFullPathName();
    if (options.sideChainFile != juce::File() && ! options.sideChainFile.existsAsFile())
        return "No such side-chain file: " + options.sideChainFile.getFullPathName();
    if (options.midiFile != juce::File() && ! options.midiFile.existsAsFile())
        return "No such MIDI file: " + options.midiFile.getFullPathName();
    return {};
}

bool RenderRequestChecks::isValueText (juce::AudioProcessorParameter& parameter, const juce::String& text, juce::String& errorMessage)
{
    const auto name = parameter.getName (1024);
    const auto wanted = text.trim();
    const auto value = parameter.getValueForText (wanted);
    const auto shown = parameter.getText (value, 1024).trim();

    // The parameter shows the wanted text again after the round trip, so it understood it. This is
    // how named choices pass.
    if (wanted.isNotEmpty() && shown.equalsIgnoreCase (wanted))
        return true;

    // A number, with the parameter's unit or none, for a parameter shown as
    // numbers; it must lie within the range the parameter shows.
    double number = 0.0, shownNumber = 0.0;
    // What is left after the number must be empty or the parameter's label: for a label of "dB",
    // "6" and "6 dB" go on to the range check and "6 Hz" does not.
    const auto unit = wanted.substring (leadingNumberLength (wanted)).trim();
    const bool unitFits = unit.isEmpty() || unit.equalsIgnoreCase (parameter.getLabel().trim());
    if (isNumber (wanted, number) && unitFits && isNumber (shown, shownNumber))
    {
        double low = 0.0, high = 0.0;
        // An end whose text is no number, such as "-inf", sets no limit of its own.
        const bool hasLow = isNumber (parameter.getText (0.0f, 1024), low);
        const bool hasHigh = isNumber (parameter.getText (1.0f, 1024), high);
        if (hasLow && hasHigh && low > high)
            std::swap (low, high);
        // Allows for rounding in the shown ends: a range of 0 to 100 gives about 0.01, so 100.005
        // passes and 100.02 is refused.
        const double slack = 1.0e-6 + (hasLow && hasHigh ? 1.0e-4 * (high - low) : 0.0);
        const bool belowRange = hasLow && number < low - slack;
        const bool aboveRange = hasHigh && number > high + slack;
        if (! belowRange && ! aboveRange)
            return true;

        errorMessage = "\"" + wanted + "\" is outside the range of parameter \"" + name + "\" ("
                       + parameter.getText (0.0f, 1024).trim() + " to " + parameter.getText (1.0f, 1024).trim() + ")";
        return false;
    }

    errorMessage = "\"" + wanted + "\" is not a value of parameter \"" + name + "\"" + valueList (parameter);
    return false;
}

bool RenderRequestChecks::parseProgramNumber (const juce::String& text, int& program)
{
    const auto trimmed = text.trim();
    // Nine digits reach at most 999999999, which fits an int; ten could overflow it. Signs are
    // refused too, and program keeps its old value.
    if (trimmed.isEmpty() || trimmed.length() > 9 || ! trimmed.containsOnly ("0123456789"))
        return false;
    program = trimmed.getIntValue();
    return true;
}

juce::MemoryBlock RenderRequestChecks::hostStateHolding (const juce::MemoryBlock& componentState)
{
    juce::XmlElement state ("VST3PluginState");
    // MemoryBlock uses its own base64 form, which its fromBase64Encoding reads back; a standard
    // encoder does not write the same text.
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

bool RenderRequestChecks::readStateChunk (const juce::File& file, juce::MemoryBlock& chunk, juce::String& errorMessage)
{
    juce::MemoryBlock data;
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
    {
        errorMessage = "Could not read state file " + file.getFullPathName();
        return false;
    }

    // getXmlFromBinary gives null for data without JUCE's binary XML header, and such data goes on
    // to parseDocument below.
    if (auto hostState = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize()))
    {
        if (hostState->hasTagName ("VST3PluginState") && hostState->getChildByName ("IComponent") != nullptr)
        {
            chunk = data;
            return true;
        }
        if (isStateDocument (*hostState))
        {
            chunk = hostStateHolding (data);
            return true;
        }
    }

    if (auto document = parseDocument (data); document != nullptr && isStateDocument (*document))
    {
        // The file's bytes are wrapped as loaded, still compressed if they were; the parsed
        // document serves to recognise them.
        chunk = hostStateHolding (data);
        return true;
    }

    errorMessage = file.getFullPathName() + " is not a state chunk (a hosted VST3's saved state, or a state document"
                                            " with root \"AllData\" or \"ProgramData\")";
    return false;
}
} // namespace kr::render
