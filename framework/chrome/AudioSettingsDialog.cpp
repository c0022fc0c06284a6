/*
 * Shows the audio and MIDI settings as a panel inside a parent component, around an
 * AudioDeviceDialog, with a mute switch when the processor could feed back and an OK button. Sizes
 * follow one unit that setSizeUnit() stores and passes to the device section as its item height;
 * resized() reads it back from there. Closing takes the panel off its parent but does not delete
 * it.
 */
#include "AudioSettingsDialog.h"

#include "JuceStandaloneHolder.h"

#include <gui/lookandfeel/ComponentFades.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace
{
bool acceptsMidi (const juce::StandalonePluginHolder& holder)
{
    // Without a loaded processor the MIDI rows are left out.
    return holder.processor != nullptr && holder.processor->acceptsMidi();
}

bool producesMidi (const juce::StandalonePluginHolder& holder)
{
    return holder.processor != nullptr && holder.processor->producesMidi();
}
} // namespace

const juce::String AudioSettingsDialog::titleText = "Audio/MIDI settings";

AudioSettingsDialog::AudioSettingsDialog (juce::StandalonePluginHolder& holderToUse, juce::AudioDeviceManager& manager,
                                          int maxInputChannels, int maxOutputChannels)
    : holder (holderToUse),
      deviceSelector (manager, maxInputChannels, maxOutputChannels, acceptsMidi (holderToUse), producesMidi (holderToUse)),
      feedbackLabel ("Feedback Loop:", "Feedback Loop:"),
      muteSwitch ("Mute audio", SymbolStyle::standardToggle),
      okButton ("OK", nullptr, 1, 0)
{
    setOpaque (true);
    setBufferedToImage (true);
    setAlpha (1.0f);

    muteSwitch.setClickingTogglesState (true);
    muteSwitch.setOpaque (false);
    // Both sides share one value, so the switch and the holder's mute setting follow each other
    // without a handler.
    muteSwitch.getToggleStateValue().referTo (holder.getMuteInputValue());

    addAndMakeVisible (deviceSelector);

    if (hasPotentialFeedbackLoop())
    {
        feedbackLabel.setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (muteSwitch);
        addAndMakeVisible (feedbackLabel);
    }

    okButton.setClickingTogglesState (false);
    okButton.setOpaque (false);
    okButton.onClick = [this] { dismiss(); };
    addAndMakeVisible (okButton);

    // There is no parent yet, so this sets only the unit and the inner layout; the dialog's own
    // size needs a later call once it has a parent.
    setSizeUnit (18);
}

AudioSettingsDialog::~AudioSettingsDialog()
{
    dismiss();
}

bool AudioSettingsDialog::hasPotentialFeedbackLoop() const
{
    return holder.getProcessorHasPotentialFeedbackLoop();
}

void AudioSettingsDialog::setSizeUnit (int u)
{
    sizeUnit = u;
    deviceSelector.setItemHeight (u);
    // A new item height alone does not change the bounds, so JUCE would not call this by itself.
    deviceSelector.resized();

    // A unit of 18 asks for 450 by 396, limited to the parent.
    if (auto* parent = getParentComponent())
        setSize (juce::jmin (parent->getWidth(), 25 * u), juce::jmin (parent->getHeight(), 22 * u));

    resized();
}

void AudioSettingsDialog::dismiss()
{
    if (LookAndFeel_KR::find (*this) != nullptr)
    {
        setVisibleWithFade (*this, false);
    }
    else
    {
        setVisible (false);
        setEnabled (false);
    }

    // Also makes a second call harmless, such as the one from the destructor: there is no parent
    // left to leave.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

//==============================================================================
void AudioSettingsDialog::paint (juce::Graphics& g)
{
    auto* lf = LookAndFeel_KR::find (*this);
    if (lf == nullptr)
    {
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
        return;
    }

    const int u = sizeUnit;
    lf->drawPanelBackground (g, getLocalBounds(), 2 * u, 0);

    g.setColour (findColour (LookAndFeel_KR::accentColourId));
    g.setFont (lf->getFontForHeight (1.2f * (float) u));
    g.drawText (titleText, u, u / 2, getWidth() - 2 * u, (int) (1.2 * u + 0.5), juce::Justification::topLeft, false);
}

void AudioSettingsDialog::resized()
{
    const int a = deviceSelector.getItemHeight();
    const int W = getWidth();
    const int H = getHeight();

    // With a = 18 and H = 396, top is 54 and free is 342, or 306 after the OK band. The feedback
    // row takes 18 plus a gap of 9, moving top to 81, and another 27 is kept clear, which leaves
    // 252 for the device section. Each step is limited to what is left, so free never goes
    // negative.
    int top = juce::jmin (H, 3 * a);
    int free = H - top;
    free -= juce::jmin (free, 2 * a); // the band of the OK button

    if (hasPotentialFeedbackLoop())
    {
        const int row = juce::jmin (free, a);
        muteSwitch.setBounds ((int) (0.35 * W), top, (int) (0.6 * W), row);
        feedbackLabel.setBounds (15, muteSwitch.getY(), muteSwitch.getX() - 20, a);
        free -= row;
        const int gap = juce::jmin (free, a / 2);
        free -= gap;
        top += row + gap;
        free -= juce::jmin (free, a + a / 2);
    }

    okButton.setBounds (W - 4 * a, H - 2 * a, 3 * a, a);
    deviceSelector.setBounds (0, top, W, free);
}

void AudioSettingsDialog::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
    {
        // Only shrinks: a parent that grows again moves the dialog to its centre but does not
        // enlarge it.
        setSize (juce::jmin (getWidth(), parent->getWidth()), juce::jmin (getHeight(), parent->getHeight()));
        setCentrePosition (parent->getLocalBounds().getCentre());
    }
}
