#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace krtest
{
/** The folder in the build tree that GUI tests write their PNG files to. */
juce::File guiPngFolder();

/** Writes one image as <name>.png into guiPngFolder; returns the file. */
juce::File writePng (const juce::Image& image, const juce::String& name);

/** The first of the house look-and-feel's themes that is dark (or light), for
    the PNGs of each kind; -1 when there is none. */
int firstTheme (bool dark);

/** A sheet of labelled images, laid out in rows on a neutral grey, written as
    one PNG for a person to look at. */
class PngSheet
{
public:
    explicit PngSheet (juce::String sheetName, int imagesPerRow = 4);

    void add (const juce::String& label, const juce::Image& image);

    /** Composes the sheet and writes <name>.png; returns the file. */
    juce::File write() const;

private:
    juce::String name;
    int perRow;
    juce::StringArray labels;
    juce::Array<juce::Image> images;
};
} // namespace krtest
