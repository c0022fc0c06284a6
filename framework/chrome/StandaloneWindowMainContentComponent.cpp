/*
 * Creates the editor, adds a settings button when no title bar is found in it, and keeps this
 * component and the editor at matching sizes. Size changes run both ways: an editor resize sets
 * this component's size, and a resize from the window sets the editor's. preventResizingEditor
 * marks the first direction, so that the second does not answer it.
 */
#include "StandaloneWindowMainContentComponent.h"

#include "JuceStandaloneHolder.h"
#include "PluginTitleBar.h"

namespace
{
bool containsTitleBar (const juce::Component& component)
{
    if (dynamic_cast<const PluginTitleBar*> (&component) != nullptr)
        return true;
    for (auto* child : component.getChildren())
        if (containsTitleBar (*child))
            return true;
    return false;
}
} // namespace

StandaloneWindow::MainContentComponent::MainContentComponent (juce::StandalonePluginHolder& holderToUse)
    : holder (holderToUse)
{
    auto* processor = holder.processor.get();
    editor.reset (processor->hasEditor() ? processor->createEditorIfNeeded()
                                         : new juce::GenericAudioProcessorEditor (*processor));

    if (editor != nullptr && ! containsTitleBar (*editor))
    {
        settingsButton = std::make_unique<juce::TextButton> ("Audio/MIDI settings...");
        settingsButton->onClick = [this] { holder.showAudioSettingsDialog(); };
        addAndMakeVisible (*settingsButton);
    }

    if (editor != nullptr)
    {
        editor->addComponentListener (this);
        // Called by hand once, so this component already has the editor's size when the window
        // fits itself to its content.
        componentMovedOrResized (*editor, false, true);
        addAndMakeVisible (editor.get());
    }
}

StandaloneWindow::MainContentComponent::~MainContentComponent()
{
    if (editor != nullptr)
    {
        // The listener is removed first so that no callback arrives during teardown, and the
        // processor must forget the editor before it is deleted.
        editor->removeComponentListener (this);
        holder.processor->editorBeingDeleted (editor.get());
        editor = nullptr;
    }
}

juce::ComponentBoundsConstrainer* StandaloneWindow::MainContentComponent::getEditorConstrainer() const
{
    return editor != nullptr ? editor->getConstrainer() : nullptr;
}

juce::BorderSize<int> StandaloneWindow::MainContentComponent::computeBorder (juce::ResizableWindow& window) const
{
    // Without a peer, or while the peer does not know its frame size, the frame counts as zero.
    juce::BorderSize<int> frame;
    if (auto* peer = window.getPeer())
        if (const auto frameSize = peer->getFrameSizeIfPresent())
            frame = *frameSize;
    return frame.addedTo (window.getContentComponentBorder()).addedTo (juce::BorderSize<int> (stripHeight(), 0, 0, 0));
}

void StandaloneWindow::MainContentComponent::resized()
{
    if (editor == nullptr)
        return;

    auto area = getLocalBounds();
    if (settingsButton != nullptr)
        settingsButton->setBounds (area.removeFromTop (settingsStripHeight).reduced (4, 3).withWidth (160));

    // An editor's position is set in coordinates before its transform: at a scale of 2, the point
    // (0, 30) becomes (0, 15), which shows at (0, 30).
    const auto position = area.getTopLeft().toFloat().transformedBy (editor->getTransform().inverted());
    if (preventResizingEditor)
        editor->setTopLeftPosition (position.roundToInt());
    else
        editor->setBoundsConstrained (editor->getLocalArea (this, area.toFloat()).withPosition (position).toNearestInt());
}

void StandaloneWindow::MainContentComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    const juce::ScopedValueSetter<bool> scope (preventResizingEditor, true);
    if (editor != nullptr)
    {
        // Measured with the transform applied: an editor of 400 x 300 scaled by 2 counts as 800 x
        // 600.
        const auto area = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (area.getWidth(), area.getHeight() + stripHeight());
    }
}
