/*
 * Checks how a component gets hold of the LookAndFeel_KR it paints with, and what widgets do when
 * there is none. LookAndFeel_KR::find looks at the look-and-feel in effect, own or inherited, and
 * returns null if that isn't a LookAndFeel_KR or derived from it. The later tests put widgets and
 * a graph under a plain LookAndFeel_V4 first and under a skin afterwards, comparing painted images
 * or colours. Each look-and-feel is detached from its components before it goes out of scope.
 */
#include <gui/buttons/CustomToggleButton.h>
#include <gui/buttons/PluginParameterTextButton.h>
#include <gui/graphs/XYGraph.h>
#include <gui/keyboard/PianoKeyboard.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/meters/ProgressVisualizer.h>

#include <ImageProbe.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace
{
// A product skin: derives from LookAndFeel_KR and overrides one of its operations.
struct DerivedSkin : LookAndFeel_KR
{
    juce::Colour getContentColourFor (juce::Component&, bool) override { return juce::Colours::red; }
};

// Stops at the first unequal pixel. It walks the size of the first image, so it is meant for two
// images of the same widget at one size.
bool differ (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}
} // namespace

TEST (LookAndFeel_KRFind, FindsTheSkinAComponentPaintsWithOwnOrInherited)
{
    LookAndFeel_KR skin;
    DerivedSkin derived;
    juce::LookAndFeel_V4 plain;

    struct Case
    {
        const char* what;
        juce::LookAndFeel* parentLook;
        juce::LookAndFeel* ownLook;
        LookAndFeel_KR* expected;
    };

    // The nearest look-and-feel wins: a child with its own plain one gets null even though its
    // parent has a skin, because the child doesn't paint with that skin.
    const Case cases[] = {
        { "its own LookAndFeel_KR", nullptr, &skin, &skin },
        { "inherited from its parent", &skin, nullptr, &skin },
        { "a product skin derived from LookAndFeel_KR", &derived, nullptr, &derived },
        { "its own plain look-and-feel under a LookAndFeel_KR parent: none", &skin, &plain, nullptr },
        { "a plain look-and-feel inherited: none", &plain, nullptr, nullptr },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        juce::Component parent, child;
        parent.addAndMakeVisible (child);
        parent.setLookAndFeel (row.parentLook);
        child.setLookAndFeel (row.ownLook);

        // The lookup by component and the lookup by look-and-feel have to agree, including on
        // null.
        EXPECT_EQ (LookAndFeel_KR::find (child), row.expected);
        EXPECT_EQ (LookAndFeel_KR::find (child.getLookAndFeel()), row.expected);

        child.setLookAndFeel (nullptr);
        parent.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel_KRFind, WidgetsPaintNothingOrTheirFallbackUnderAPlainLookAndFeel)
{
    struct Case
    {
        const char* what;
        // A factory and not a finished widget, so that each row builds its own inside the loop.
        std::function<std::unique_ptr<juce::Component>()> make;
        // Under a plain look-and-feel: nothing at all, or one fallback colour over the whole widget.
        std::optional<juce::Colour> fallback;
    };

    const Case cases[] = {
        { "symbol button", [] { return std::make_unique<CustomToggleButton> ("Power", (juce::uint8) 8); }, std::nullopt },
        { "unbound text button", [] { return std::make_unique<PluginParameterTextButton> ("OK"); }, std::nullopt },
        { "piano keyboard", [] { return std::make_unique<PianoKeyboard> (20.0f, 20000.0f, 440.0f); }, std::nullopt },
        { "opaque progress display: black",
          []
          {
              auto display = std::make_unique<ProgressVisualizer> (2, false);
              // An opaque component promises to fill all of its area, so this one can't simply
              // paint nothing and falls back to black.
              display->setOpaque (true);
              return display;
          },
          juce::Colours::black },
    };

    juce::LookAndFeel_V4 plain;
    DerivedSkin derived;

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        auto widget = row.make();
        widget->setSize (120, 40);

        widget->setLookAndFeel (&plain);
        const auto underPlain = krtest::paintToImage (*widget);
        // One colour covers both outcomes, a fully transparent image and a solid fallback. The
        // branch below tells them apart.
        EXPECT_TRUE (krtest::isOneColour (underPlain));
        if (row.fallback.has_value())
            EXPECT_TRUE (krtest::pixelMatches (underPlain, 60.0f, 20.0f, *row.fallback, 0));
        else
            EXPECT_FALSE (krtest::hasInk (underPlain)) << "paints nothing";

        // A product skin derived from LookAndFeel_KR is found: the widget paints.
        widget->setLookAndFeel (&derived);
        const auto underSkin = krtest::paintToImage (*widget);
        EXPECT_TRUE (krtest::hasInk (underSkin));
        // Ink alone proves nothing for the progress display, whose black fallback is ink too, so
        // the two images must also differ.
        EXPECT_TRUE (differ (underSkin, underPlain));

        widget->setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel_KRFind, AGraphGridFallsBackToMidGreyUnderAPlainLookAndFeel)
{
    juce::LookAndFeel_V4 plain;
    LookAndFeel_KR skin;
    XYGraph graph (20.0f, 20000.0f, -24.0f, 24.0f);

    // The fallback is needed because a plain look-and-feel gives the graph no skin to take a grid
    // colour from. Switching to the skin on the same graph must take effect at once.
    graph.setLookAndFeel (&plain);
    EXPECT_EQ (graph.getGridColour (true), juce::Colour (0xff808080));

    graph.setLookAndFeel (&skin);
    const auto panel = skin.findColour (LookAndFeel_KR::panelColourId);
    EXPECT_EQ (graph.getGridColour (false), panel);
    graph.setLookAndFeel (nullptr);
}
