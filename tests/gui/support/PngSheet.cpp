/*
 * Saves images as PNG files in one folder, singly or composed into a labelled sheet. A sheet
 * collects labels and images in two arrays that share an index; write sizes the cells from the
 * largest image, draws the grid and passes the result to writePng.
 */
#include "PngSheet.h"

#include <gui/lookandfeel/LookAndFeel_KR.h>

namespace krtest
{
int firstTheme (bool dark)
{
    for (int theme = 0; theme < LookAndFeel_KR::numThemes; ++theme)
    {
        // A fresh object per theme leaves the look-and-feel in use untouched.
        LookAndFeel_KR probe;
        probe.setTheme (theme);
        if (probe.isDarkTheme() == dark)
            return theme;
    }
    return -1;
}

juce::File guiPngFolder()
{
#ifdef KR_GUI_PNG_DIR
    juce::File folder (KR_GUI_PNG_DIR);
#else
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kr-gui-png");
#endif
    folder.createDirectory();
    return folder;
}

juce::File writePng (const juce::Image& image, const juce::String& name)
{
    auto file = guiPngFolder().getChildFile (name + ".png");
    // A JUCE file stream appends to an existing file, so an old PNG has to go first or its bytes
    // would stay in front.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
        return {};
    return file;
}

PngSheet::PngSheet (juce::String sheetName, int imagesPerRow)
    : name (std::move (sheetName))
    , perRow (juce::jmax (1, imagesPerRow))
{
}

void PngSheet::add (const juce::String& label, const juce::Image& image)
{
    labels.add (label);
    images.add (image);
}

juce::File PngSheet::write() const
{
    constexpr int gap = 8, labelHeight = 16;
    int columnWidth = 0, rowHeight = 0;
    for (const auto& image : images)
    {
        columnWidth = juce::jmax (columnWidth, image.getWidth());
        rowHeight = juce::jmax (rowHeight, image.getHeight());
    }

    const int columns = juce::jmin (perRow, juce::jmax (1, images.size()));
    // Rounds up: 5 images at 4 per row give (5 + 3) / 4 = 2 rows.
    const int rows = (images.size() + perRow - 1) / perRow;
    const int width = gap + columns * (columnWidth + gap);
    // An empty sheet still gets the height of one row.
    const int height = gap + juce::jmax (1, rows) * (rowHeight + labelHeight + gap);

    juce::Image sheet (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff808080));
    g.setFont (12.0f);
    for (int i = 0; i < images.size(); ++i)
    {
        const int x = gap + (i % perRow) * (columnWidth + gap);
        const int y = gap + (i / perRow) * (rowHeight + labelHeight + gap);
        g.setColour (juce::Colours::black);
        g.drawText (labels[i], x, y, columnWidth, labelHeight, juce::Justification::centredLeft, true);
        g.drawImageAt (images[i], x, y + labelHeight);
    }
    return writePng (sheet, name);
}
} // namespace krtest
