#include "ChannelSelectorListBox.h"

AudioDeviceSettingsPanel::ChannelSelectorListBox::ChannelSelectorListBox (const DeviceSetupDetails& details, int kindToUse,
                                                                          const juce::String& emptyText)
    : DeviceSelectorListBox (emptyText, true),
      setup (details),
      kind (kindToUse)
{
    refreshItems();
    becomeOwnModel();
    setOutlineThickness (0);
}

juce::String AudioDeviceSettingsPanel::ChannelSelectorListBox::joinPairNames (const juce::String& first,
                                                                              const juce::String& second)
{
    int length = 0;
    while (length < first.length() && length < second.length()
           && juce::CharacterFunctions::toLowerCase (first[length]) == juce::CharacterFunctions::toLowerCase (second[length]))
        ++length;
    auto common = first.substring (0, length);

    // Cut only at white space, or "Input 11" and "Input 12" would read "Input 11 + 2".
    while (common.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (common.getLastCharacter()))
        common = common.dropLastCharacters (1);

    return first.trim() + " + " + second.substring (common.length()).trim();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::refreshItems()
{
    items.clear();

    if (auto* device = setup.manager != nullptr ? setup.manager->getCurrentAudioDevice() : nullptr)
    {
        const auto names = kind == inputKind ? device->getInputChannelNames() : device->getOutputChannelNames();

        if (setup.useStereoPairs)
        {
            for (int i = 0; i < names.size(); i += 2)
            {
                if (i + 1 >= names.size())
                    items.add (names[i].trim());
                else
                    items.add (joinPairNames (names[i], names[i + 1]));
            }
        }
        else
        {
            items = names;
        }
    }

    updateContent();
    repaint();
}

int AudioDeviceSettingsPanel::ChannelSelectorListBox::bestHeight (int maxHeight)
{
    const int rowHeight = getRowHeight();
    const int most = juce::jmax (2, maxHeight / juce::jmax (1, rowHeight));
    return rowHeight * juce::jlimit (2, most, getNumRows()) + 2 * getOutlineThickness();
}

bool AudioDeviceSettingsPanel::ChannelSelectorListBox::isRowTicked (int row) const
{
    if (setup.manager == nullptr || ! juce::isPositiveAndBelow (row, items.size()))
        return false;

    const auto config = setup.manager->getAudioDeviceSetup();
    const auto& bits = kind == inputKind ? config.inputChannels : config.outputChannels;

    if (setup.useStereoPairs)
        return bits[row * 2] || bits[row * 2 + 1];
    return bits[row];
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipBit (juce::BigInteger& bits, int index, int minNumber,
                                                                int maxNumber)
{
    const int numActive = bits.countNumberOfSetBits();

    if (bits[index])
    {
        if (numActive > minNumber)
            bits.setBit (index, false);
        return;
    }

    if (numActive >= maxNumber)
    {
        const int lowest = bits.findNextSetBit (0);
        bits.clearBit (index > lowest ? lowest : bits.getHighestBit());
    }

    bits.setBit (index, true);
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipEnablement (int row)
{
    if (setup.manager == nullptr || ! juce::isPositiveAndBelow (row, items.size()))
        return;

    auto config = setup.manager->getAudioDeviceSetup();
    const bool input = kind == inputKind;
    auto& channels = input ? config.inputChannels : config.outputChannels;
    const int minNumber = input ? setup.minNumInputChannels : setup.minNumOutputChannels;
    const int maxNumber = input ? setup.maxNumInputChannels : setup.maxNumOutputChannels;

    if (input)
        config.useDefaultInputChannels = false;
    else
        config.useDefaultOutputChannels = false;

    if (setup.useStereoPairs)
    {
        juce::BigInteger pairs;
        for (int i = 0; i < 256; i += 2)
            pairs.setBit (i / 2, channels[i] || channels[i + 1]);

        flipBit (pairs, row, minNumber / 2, maxNumber / 2);

        for (int i = 0; i < 256; ++i)
            channels.setBit (i, pairs[i / 2]);
    }
    else
    {
        flipBit (channels, row, minNumber, maxNumber);
    }

    setup.manager->setAudioDeviceSetup (config, true);
}
