/*
 * Reads and changes the editor theme a hosted plug-in keeps inside its own saved state. The state
 * is nested: host XML holds base64 text, which holds the component's bytes, which hold the
 * plug-in's document. HostedState::read unwraps those layers, and apply edits the innermost one,
 * wraps it up again and hands it back. currentTheme unwraps from scratch, so apply also uses it to
 * see whether the change took hold. parse turns the user's text into the index that apply expects.
 */
#include "EditorTheme.h"

#include <core/state/StateDocument.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace kr::render
{
namespace
{
// JUCE's plug-in side appends private data to its component state: an
// 8-byte zero, the data, its size as 8 bytes, then this marker.
constexpr const char* jucePrivateDataMarker = "JUCEPrivateData";

// Works backwards from the end, where the marker is. With 100 bytes of own state and 20 of private
// data the block has 100 + 8 + 20 + 8 + 15 = 151 bytes, and 151 - 15 - 16 - 20 gives the 100 to
// keep. A block without the marker comes back whole.
juce::MemoryBlock withoutJucePrivateData (const juce::MemoryBlock& componentState)
{
    const auto markerLength = std::strlen (jucePrivateDataMarker);
    const auto size = componentState.getSize();
    const auto* bytes = static_cast<const char*> (componentState.getData());
    if (size < markerLength + 16 || std::memcmp (bytes + size - markerLength, jucePrivateDataMarker, markerLength) != 0)
        return componentState;

    juce::uint64 privateSize = 0;
    std::memcpy (&privateSize, bytes + size - markerLength - 8, 8);
    privateSize = juce::ByteOrder::swapIfBigEndian (privateSize);
    // The earlier length check keeps this subtraction from wrapping below zero. A stored size
    // larger than the room left means the ending is no real trailer, so nothing is cut.
    if (privateSize > size - markerLength - 16)
        return componentState;
    return juce::MemoryBlock (bytes, size - markerLength - 16 - (size_t) privateSize);
}

// The hosted VST3's state as JUCE's host keeps it ("VST3PluginState", the
// component's state as base64 text of "IComponent") and the plug-in's own
// state document inside it.
struct HostedState
{
    // Owns the tree that component points into, so the two must stay together; moving the struct
    // leaves the pointer valid.
    std::unique_ptr<juce::XmlElement> host;
    juce::XmlElement* component = nullptr;
    // Set last, so a non-null document implies that host and component are set too; apply relies
    // on this.
    std::unique_ptr<juce::XmlElement> document;

    static HostedState read (juce::AudioPluginInstance& plugin)
    {
        HostedState state;
        juce::MemoryBlock chunk;
        plugin.getStateInformation (chunk);
        state.host = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        if (state.host == nullptr || ! state.host->hasTagName ("VST3PluginState"))
            return state;
        state.component = state.host->getChildByName ("IComponent");
        if (state.component == nullptr)
            return state;

        juce::MemoryBlock componentState;
        if (! componentState.fromBase64Encoding (state.component->getAllSubText().trim()))
            return state;
        const auto own = withoutJucePrivateData (componentState);
        state.document = getXmlFromStateChunk (own.getData(), (int) own.getSize());
        return state;
    }
};
} // namespace

juce::String EditorTheme::listThemes()
{
    juce::String list;
    for (int i = 0; i < LookAndFeel_KR::numThemes; ++i)
        list << juce::String (i).paddedLeft (' ', 4) << " " << LookAndFeel_KR::getThemeName (i) << "\n";
    return list;
}

bool EditorTheme::parse (const juce::String& text, int& themeIndex, juce::String& errorMessage)
{
    const auto wanted = text.trim();
    // The empty test matters because containsOnly accepts an empty string, which would then read
    // as theme 0. Two digits at most keep getIntValue from overflowing. "07" gives 7, while a
    // number past the last theme falls through to the names and then to the error.
    if (wanted.isNotEmpty() && wanted.length() <= 2 && wanted.containsOnly ("0123456789")
        && wanted.getIntValue() < LookAndFeel_KR::numThemes)
    {
        themeIndex = wanted.getIntValue();
        return true;
    }
    for (int i = 0; i < LookAndFeel_KR::numThemes; ++i)
        if (wanted.equalsIgnoreCase (LookAndFeel_KR::getThemeName (i)))
        {
            themeIndex = i;
            return true;
        }
    errorMessage = "--editor-theme takes a theme number from 0 to " + juce::String (LookAndFeel_KR::numThemes - 1)
                   + " or a theme name, not \"" + text + "\"; the themes are:\n" + listThemes();
    return false;
}

// Returns -1 both for a state that can't be read and for one without the preference.
int EditorTheme::currentTheme (juce::AudioPluginInstance& plugin)
{
    const auto state = HostedState::read (plugin);
    if (state.document == nullptr)
        return -1;
    const auto* preferences = findChildIgnoringCase (*state.document, "GuiPreferences");
    if (preferences == nullptr || ! preferences->hasAttribute ("guiColourTheme"))
        return -1;
    return readIntegerAttribute (*preferences, "guiColourTheme", -1);
}

bool EditorTheme::apply (juce::AudioPluginInstance& plugin, int themeIndex, juce::String& errorMessage)
{
    auto state = HostedState::read (plugin);
    if (state.document == nullptr)
    {
        errorMessage = plugin.getName() + " gave no state document to carry the editor theme";
        return false;
    }

    auto* preferences = findChildIgnoringCase (*state.document, "GuiPreferences");
    if (preferences == nullptr)
        preferences = state.document->createNewChildElement ("GuiPreferences");
    preferences->setAttribute ("guiColourTheme", themeIndex);

    // The document goes back as the whole component state (binary XML, which
    // the plug-in reads as it reads its own compressed chunks).
    juce::MemoryBlock componentState;
    juce::AudioProcessor::copyXmlToBinary (*state.document, componentState);
    // The old text must go first: read joins all the text below the element, so leftover base64
    // would run into the new.
    state.component->deleteAllTextElements();
    state.component->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*state.host, chunk);
    plugin.setStateInformation (chunk.getData(), (int) chunk.getSize());

    // setStateInformation returns nothing, so a fresh read is how a plug-in that ignored the state
    // is noticed.
    if (currentTheme (plugin) != themeIndex)
    {
        errorMessage = plugin.getName() + " did not take the editor theme " + juce::String (themeIndex) + " from its state";
        return false;
    }
    return true;
}
} // namespace kr::render
