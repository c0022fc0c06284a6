/*
 * Turns a chosen or typed percentage into a size for the editor, and the editor's size back into
 * the shown percentage. Picked rows and typed text both end in applyScale, which sets the bounds;
 * the resize then comes back through componentMovedOrResized, which measures the scale anew. The
 * shown text therefore follows the size that the limits allowed, and because that callback only
 * reads the size, the round trip does not loop.
 */
#include "Resizer.h"

#include "EditorSizeConstrainer.h"

#include <core/state/PluginState.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace
{
constexpr float presetScales[] = { 0.5f, 0.75f, 0.9f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f };
constexpr float minimumTypedScale = 0.25f;
constexpr float maximumScale = 4.0f;

// Rounds to the nearest whole percent: 0.876 gives floor (88.1) = 88.
int percentOf (float scale) { return (int) std::floor (scale * 100.0f + 0.5f); }
} // namespace

PluginTitleBar::Resizer::Resizer (PluginState* stateToUse, juce::Component* popupParentToUse, juce::Component* editorToResize)
    : ItemSelector (nullptr, popupParentToUse),
      state (stateToUse),
      editor (editorToResize)
{
    // The item number is also the index into presetScales; selectItem relies on that.
    for (int i = 0; i < numPresets; ++i)
        setItemText (juce::String (percentOf (presetScales[i])) + "%", i);

    enableTextEditing();
    showDecrement = false;
    showIncrement = false;
    updateArrowButtons();

    if (editor != nullptr)
        editor->addComponentListener (this);

    // An editor opened at another size shows its scale from the start.
    scale = readWindowScale();
}

PluginTitleBar::Resizer::~Resizer()
{
    // The safe pointer is null when the editor was deleted first, and then there is nothing to
    // detach from.
    if (editor != nullptr)
        editor->removeComponentListener (this);
}

float PluginTitleBar::Resizer::getPresetScale (int index)
{
    return juce::isPositiveAndBelow (index, numPresets) ? presetScales[index] : 1.0f;
}

void PluginTitleBar::Resizer::applyScale (float newScale)
{
    // This value holds until the resize below reports back, when the measured scale replaces it.
    scale = newScale;

    if (state != nullptr && editor != nullptr)
    {
        const int w0 = state->getDefaultGuiWidth();
        const int h0 = state->getDefaultGuiHeight();
        // Rounds to the nearest pixel, so 800 x 600 at 1.25 gives 1000 x 750; the limit comes
        // before the cast because the value must fit an int.
        const auto scaled = [newScale] (int side)
        { return (int) juce::jlimit (0.0, 1.0e9, std::floor ((double) side * (double) newScale + 0.5)); };

        // What can be drawn first, in proportion, then the stored fields' range.
        auto target = EditorSizeConstrainer::limitToDrawable ({ editor->getX(), editor->getY(), scaled (w0), scaled (h0) },
                                                              EditorSizeConstrainer::getDeviceScaleOf (*editor));
        // Each side is limited on its own here, with a minimum of 200 x 150 for a default of 800 x
        // 600.
        target.setSize (juce::jlimit (w0 / 4, EditorSizeConstrainer::largestStoredSide, target.getWidth()),
                        juce::jlimit (h0 / 4, EditorSizeConstrainer::largestStoredSide, target.getHeight()));

        // An editor's own constrainer applies its product's rule too.
        auto* processorEditor = dynamic_cast<juce::AudioProcessorEditor*> (editor.getComponent());
        if (auto* constrainer = processorEditor != nullptr ? processorEditor->getConstrainer() : nullptr)
            constrainer->setBoundsForComponent (editor, target, false, false, false, false);
        else
            editor->setBounds (target);
    }

    repaint();
}

float PluginTitleBar::Resizer::readWindowScale() const
{
    if (state == nullptr)
        return scale;

    const int w0 = state->getDefaultGuiWidth();
    const int h0 = state->getDefaultGuiHeight();
    if (w0 <= 0 || h0 <= 0)
        return scale;

    // The window itself once it has a size, else the size the state stored.
    const bool sized = editor != nullptr && editor->getWidth() > 0 && editor->getHeight() > 0;
    const int width = sized ? editor->getWidth() : state->getGuiWidth();
    const int height = sized ? editor->getHeight() : state->getGuiHeight();
    if (width <= 0 || height <= 0)
        return scale;

    // The smaller ratio counts: 1200 x 750 against a default of 800 x 600 gives min (1.5, 1.25) =
    // 1.25.
    return juce::jmin (maximumScale, juce::jmin ((float) width / (float) w0, (float) height / (float) h0));
}

void PluginTitleBar::Resizer::selectItem (int index)
{
    // The shown text follows the scale, so the base selection is not moved.
    if (juce::isPositiveAndBelow (index, numPresets))
        applyScale (presetScales[index]);
}

void PluginTitleBar::Resizer::positionPopup()
{
    ItemSelector::positionPopup();
    listBox.updateContent();
    listBox.deselectAllRows();

    int highlighted = -1;
    // Compared as whole percents, because a measured scale is seldom exact: 1.2525 still matches
    // the 125 % row. Without a match, -1 is passed on.
    for (int i = 0; i < numPresets; ++i)
        if (percentOf (presetScales[i]) == percentOf (scale))
            highlighted = i;

    listBox.setHighlightedRow (highlighted);
}

juce::String PluginTitleBar::Resizer::getSelectedItemText()
{
    return juce::String (percentOf (scale)) + "%";
}

void PluginTitleBar::Resizer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &listBox)
    {
        ItemSelector::changeListenerCallback (source);
        return;
    }

    // The list closes once the keyboard focus is neither here nor in a child.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || ! (focused == this || isParentOf (focused)))
        showPopup (false);

    listBox.updateContent();

    // Only a picked row counts: opening the list deselects them all.
    const int row = listBox.getSelectedRowIndex();
    if (juce::isPositiveAndBelow (row, numPresets))
        selectItem (row);
}

void PluginTitleBar::Resizer::textEditorReturnKeyPressed (juce::TextEditor& textEditor)
{
    // Only the leading whole number is read: "110%" gives 1.1, and text that does not start with a
    // number gives 0, which is raised to 0.25.
    const float typed = juce::jlimit (minimumTypedScale, maximumScale, (float) textEditor.getText().getIntValue() * 0.01f);
    applyScale (typed);
    endEditing();
}

void PluginTitleBar::Resizer::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component != editor.getComponent() || ! wasResized)
        return;

    scale = readWindowScale();
    repaint();
}
