// The browser painted over a 1150 x 430 editor at u = 19, dark and light, at
// scale 1 and 2: pixel probes at named points, and PNG files to look at.
#include "BrowserTestSupport.h"

#include <ImageProbe.h>
#include <PngSheet.h>

using namespace krtest;

namespace
{
/** The editor under the browser: the theme's background, as a product editor paints it. */
class Backdrop : public juce::Component
{
public:
    // findColour asks the look and feel set on this component, so one Backdrop paints dark or
    // light depending on the theme behind it.
    void paint (juce::Graphics& g) override { g.fillAll (findColour (LookAndFeel_KR::backgroundColourId)); }
};

// Answers the open question without a mouse event, by handing the box its own button: 0 presses
// OK, any other value Cancel. The box must be showing, since its pointer is used unchecked.
void answerBox (ProgramManager& b, int button)
{
    auto* box = b.getMessageBox();
    box->buttonClicked (button == 0 ? box->getOkButton() : box->getCancelButton());
}

} // namespace

TEST_F (BrowserTest, PaintedBrowserOverTheEditor)
{
    const juce::StringArray libraries { "User", "Factory", "Mine" };
    const juce::StringArray categories { "Bass", "Lead", "Pad", "Keys" };
    // The two remainders spread 24 programs over 12 library and category pairs, two in each. For i
    // = 2 they give "Mine", "Pad" and "Program 03", the row looked up below.
    for (int i = 0; i < 24; ++i)
        addProgram (libraries[i % 3], categories[i % 4], "Program " + juce::String (i + 1).paddedLeft ('0', 2));

    for (int theme : { 0, krtest::firstTheme (false) })
    {
        // Declared before the backdrop so that it is destroyed after it: a component must not
        // outlive its look and feel.
        LookAndFeel_KR themed;
        themed.setTheme (theme);
        Backdrop backdrop;
        backdrop.setLookAndFeel (&themed);
        backdrop.setBounds (0, 0, 1150, 430);

        {
            // The inner block ends the browser's life while the backdrop and its theme still
            // exist.
            ProgramManager b (&backdrop, nullptr, state.get(), ProgramManager::loadMode, 19);
            auto& table = b.getMainTable();
            table.setCurrentRowId (table.findRow ({ 1, 2, 3 }, { "Mine", "Pad", "Program 03" }));
            ASSERT_GE (table.getCurrentRowId(), 0);
            table.selectRowRelative (0);
            // Adds a second selected row two below the current one, without scrolling and without
            // dropping the first selection. The plain row probed later is four below, clear of
            // both.
            table.selectRow (table.getShownRowOfId (table.getCurrentRowId()) + 2, true, false);
            b.getFilterTable1().setCurrentRowId (0);
            b.updateButtonStates();

            const bool dark = themed.isDarkTheme();
            for (float scale : { 1.0f, 2.0f })
            {
                const auto image = paintToImage (backdrop, scale);
                writePng (image, juce::String ("browser-") + (dark ? "dark" : "light") + "-x" + juce::String ((int) scale));

                // Named points, in editor coordinates (the window sits at 58, 21).
                const auto background = themed.findColour (LookAndFeel_KR::backgroundColourId);
                EXPECT_TRUE (pixelMatches (image, 20.0f, 200.0f, background, 2, scale)) << "editor left of the window";

                // A list has components only for rows in view, hence the null checks before any
                // point is taken from one. The points are then converted to backdrop coordinates,
                // which the probe uses at either scale.
                const auto current = table.getShownRowOfId (table.getCurrentRowId());
                auto* currentRow = table.getComponentForRowNumber (current);
                auto* otherRow = table.getComponentForRowNumber (current + 4);
                ASSERT_NE (currentRow, nullptr);
                ASSERT_NE (otherRow, nullptr);
                const auto inCurrent = backdrop.getLocalPoint (currentRow, juce::Point<int> (6, currentRow->getHeight() / 2)).toFloat();
                const auto inOther = backdrop.getLocalPoint (otherRow, juce::Point<int> (6, otherRow->getHeight() / 2)).toFloat();
                const auto listBackground = table.findColour (juce::ListBox::backgroundColourId);
                const auto accent = themed.findColour (LookAndFeel_KR::accentColourId);
                EXPECT_TRUE (pixelMatches (image, inOther.x, inOther.y, listBackground, 2, scale)) << "a plain row shows the list";
                // The tint is 38/255, about 15 %, of the accent over the list colour: a channel of
                // 0 under an accent of 255 comes out near 38.
                EXPECT_TRUE (pixelMatches (image, inCurrent.x, inCurrent.y, listBackground.interpolatedWith (accent, 38.0f / 255.0f), 3, scale))
                    << "the current row is tinted with the accent";

                const auto inFilter = backdrop.getLocalPoint (&b.getFilterTable1(), juce::Point<int> (100, 200)).toFloat();
                const auto filterBackground = TablePopupWindow::getFilterListBackground (themed.findColour (LookAndFeel_KR::panelColourId), dark);
                EXPECT_TRUE (pixelMatches (image, inFilter.x, inFilter.y, filterBackground, 2, scale)) << "the library list below its rows";
            }

            // The delete question over the browser, which it disables meanwhile.
            b.confirmDeleteProgram();
            ASSERT_NE (b.getMessageBox(), nullptr);
            EXPECT_EQ (b.getMessageBox()->getParentComponent(), &backdrop);
            writePng (paintToImage (backdrop, 1.0f), juce::String ("browser-question-") + (dark ? "dark" : "light"));
            // Cancel, because the programs were written once, before the theme loop. OK would
            // delete "Program 03", and the second theme could no longer find its current row.
            answerBox (b, 1);
        }

        backdrop.setLookAndFeel (nullptr);
    }
}
