// The frequency keyboard on a real processor: the lit keys of the selected
// band against notes worked out by hand, selection by a click (silent to the
// host, the audition stays), a release outside every key, keys above the top
// band, the double click's crossover request, and painting in dark and light
// themes at two scales (with PNG files for a person to look at).
#include "SpectrumPartsFixture.h"

#include <bandeon/editor/FrequencyKeyboard.h>

#include <ImageProbe.h>
#include <PngSheet.h>
#include <gtest/gtest.h>

namespace
{
// Listens to a parameter in place of the host and counts value changes; gestures are ignored. A
// count of zero after a click means that the selection changed without a notification.
struct HostNotifications : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}
    int count = 0;
};

// A prepared processor, a recording host and a keyboard, wired together for one test. The sample
// rate is fixed at construction, so tests that vary it build a new fixture for each rate.
struct KeyboardFixture
{
    explicit KeyboardFixture (double sampleRate = 48000.0, int theme = 0, int scale = 1)
        : processor (std::make_unique<BandeonProcessor>()),
          host (*processor)
    {
        // The rate is set before the keyboard is built, because the highlight is expected to be
        // right straight after construction: note 138 for half of 48 kHz.
        processor->setRateAndBufferSizeDetails (sampleRate, 512);
        processor->prepareToPlay (sampleRate, 512);
        lookAndFeel.setTheme (theme);
        keyboard = std::make_unique<FrequencyKeyboard> (20.0f, 22000.0f, *processor, host);
        keyboard->setLookAndFeel (&lookAndFeel);
        keyboard->setSize (768 * scale, 16 * scale);
    }
    ~KeyboardFixture()
    {
        // The desktop wrapper refers to the keyboard and has to go first. The look and feel is
        // detached before the keyboard is deleted, so no component still points to it when the
        // members are destroyed.
        onDesktop.reset();
        keyboard->setLookAndFeel (nullptr);
        keyboard.reset();
    }

    // Needed by the tests that send mouse events; those that only read the highlight or paint into
    // an image do without it. The wrapper stays until the fixture is destroyed.
    void putOnDesktop() { onDesktop = std::make_unique<krtest::ScopedOnDesktop> (*keyboard, juce::Rectangle<int> (40, 40, keyboard->getWidth(), keyboard->getHeight())); }

    /** A point on a note's key, low on the keyboard where only white keys count
        (black keys: high up). */
    juce::Point<float> pointOnKey (int note) const
    {
        // A white key is hit in the middle at 85 % of the height, below the black keys. A black
        // key is hit at 30 % of its own narrower width and 20 % of the height.
        const auto left = keyboard->getKeyLeft (note), w = keyboard->getKeyWidth();
        if (PianoKeyboard::isBlackNote (note))
            return { left + 0.3f * w * keyboard->blackKeyWidthProportion, 0.2f * (float) keyboard->getHeight() };
        return { left + 0.5f * w, 0.85f * (float) keyboard->getHeight() };
    }

    // Declared first because members are initialised in this order and the host is built from
    // *processor.
    std::unique_ptr<BandeonProcessor> processor;
    krtest::TestSpectrumHost host;
    LookAndFeel_Bandeon lookAndFeel;
    std::unique_ptr<FrequencyKeyboard> keyboard;
    std::unique_ptr<krtest::ScopedOnDesktop> onDesktop;
};

TEST (FrequencyKeyboard, LightsTheKeysOfTheSelectedBand)
{
    // Notes by hand: 12 log2 (f / 440) + 69. 200 Hz = 55.35, 1000 Hz = 83.21,
    // 24 kHz = 138.24, 15 kHz = 130.08.
    struct Row { double rate; std::initializer_list<float> crossovers; int band; int first; int last; const char* why; };
    // The lowest int stands for a band without a lower edge. In the third row 55.35 rounds up to
    // 56 and 83.21 rounds down to 83, so only notes inside the band are lit.
    const Row rows[] = {
        { 48000.0, {}, 0, std::numeric_limits<int>::min(), 138, "one band: every key up to the note of fs/2" },
        { 22050.0, {}, 0, std::numeric_limits<int>::min(), 130, "one band at 22.05 kHz: up to the note of 15 kHz" },
        { 48000.0, { 200.0f, 1000.0f }, 1, 56, 83, "the middle band: the next whole note above 200 Hz up to 1 kHz's" },
        { 48000.0, { 200.0f, 1000.0f }, 0, std::numeric_limits<int>::min(), 55, "band 0 starts below every key" },
    };
    for (const auto& row : rows)
    {
        KeyboardFixture f (row.rate);
        krtest::setCrossovers (*f.processor, row.crossovers);
        f.processor->getSelectedBand()->setStepIndex ((juce::uint16) row.band);
        // The keys are re-lit by a change message rather than by the parameter write itself, so
        // pending messages must be delivered before the highlight is read.
        krtest::deliverMessages();
        // No int lies below the lowest one, so for a band without a lower edge this already
        // demands exactly that value.
        EXPECT_LE (f.keyboard->highlightFirstNote, row.first) << row.why;
        if (row.first != std::numeric_limits<int>::min())
            EXPECT_EQ (f.keyboard->highlightFirstNote, row.first) << row.why;
        EXPECT_EQ (f.keyboard->highlightLastNote, row.last) << row.why;
    }
}

TEST (FrequencyKeyboard, ConstructionSetsTheFadeTooltipAndTheHighlight)
{
    KeyboardFixture f;
    EXPECT_FLOAT_EQ (f.keyboard->edgeFadeProportion, 0.08f);
    EXPECT_TRUE (f.keyboard->getTooltip().startsWith ("Piano keyboard showing which notes correspond"));
    EXPECT_EQ (f.keyboard->highlightLastNote, 138) << "lit before any change message";
}

TEST (FrequencyKeyboard, ClickOnNote69SelectsTheBandHolding440HzWithoutTellingTheHost)
{
    KeyboardFixture f;
    krtest::setCrossovers (*f.processor, { 200.0f, 1000.0f, 5000.0f });
    auto& selected = *f.processor->getSelectedBand();
    auto& audition = *f.processor->getAudition();
    // Starting on band 3 makes the expected band 1 a real change.
    selected.setStepIndex (3);
    audition.setStepIndex (4); // band 3 heard alone
    krtest::deliverMessages();
    f.putOnDesktop();

    // Added only after the set-up, so the writes above are not counted.
    HostNotifications notifications;
    selected.addListener (&notifications);
    krtest::PeerMouse mouse (*f.keyboard);
    // Makes sure that the point really lies on the key; otherwise a wrong band could come from the
    // geometry and not from the selection.
    ASSERT_EQ (f.keyboard->getNoteAtPosition (f.pointOnKey (69).x, f.pointOnKey (69).y), 69);
    mouse.click (f.pointOnKey (69));
    krtest::deliverMessages();
    // The listener is a local object and the parameter outlives it, so it must be taken off before
    // the test ends.
    selected.removeListener (&notifications);

    EXPECT_EQ (selected.getStepIndex(), 1) << "200 Hz .. 1 kHz holds 440 Hz";
    EXPECT_EQ (notifications.count, 0) << "the host is not told";
    EXPECT_EQ (audition.getStepIndex(), 4) << "the audition does not follow";
    EXPECT_TRUE (f.host.selectRequests.empty()) << "not through selectBand";
    EXPECT_EQ (f.keyboard->highlightFirstNote, 56) << "the change message re-lit the keys";
}

TEST (FrequencyKeyboard, KeyAboveTheTopBandSelectsNothingAndAReleaseOffTheKeysSelectsBandZero)
{
    // At 22.05 kHz the top band ends at 15 kHz (note 130.08); the keys run to 22 kHz.
    KeyboardFixture f (22050.0);
    krtest::setCrossovers (*f.processor, { 200.0f, 1000.0f });
    auto& selected = *f.processor->getSelectedBand();
    selected.setStepIndex (1);
    krtest::deliverMessages();
    f.putOnDesktop();
    krtest::PeerMouse mouse (*f.keyboard);

    // Note 133 is about 17740 Hz: there is a key for it, but it lies above the 15 kHz where the
    // top band ends.
    const auto high = f.pointOnKey (133);
    ASSERT_EQ (f.keyboard->getNoteAtPosition (high.x, high.y), 133);
    mouse.click (high);
    krtest::deliverMessages();
    EXPECT_EQ (selected.getStepIndex(), 1) << "nothing selected";

    // Note 127 is about 12544 Hz, between the crossover at 1 kHz and the end at 15 kHz, which
    // makes it band 2.
    mouse.click (f.pointOnKey (127));
    krtest::deliverMessages();
    EXPECT_EQ (selected.getStepIndex(), 2) << "a key below 15 kHz selects the top band";

    // Pressed on a key, released outside the keyboard: no note, about 7.2 Hz, band 0.
    mouse.press (f.pointOnKey (69));
    // The press lies on 440 Hz, which belongs to band 1. Ending on band 0 therefore shows that the
    // release position decides.
    mouse.dragTo ({ -30.0f, 5.0f });
    mouse.release ({ -30.0f, 5.0f });
    krtest::deliverMessages();
    EXPECT_EQ (selected.getStepIndex(), 0);
}

TEST (FrequencyKeyboard, DoubleClickAsksForACrossoverAtTheKeysFrequency)
{
    KeyboardFixture f;
    f.putOnDesktop();
    krtest::PeerMouse mouse (*f.keyboard);
    mouse.doubleClick (f.pointOnKey (69));
    ASSERT_EQ (f.host.crossoverRequests.size(), 1u);
    // Note 69 is 440 Hz, and one semitone up is 440 * 2^(1/12) = 466.1638 Hz. The requests pile up
    // in the host, so the sizes 1 and 2 also show that each double click asks exactly once.
    EXPECT_NEAR (f.host.crossoverRequests[0], 440.0f, 0.01f);

    mouse.doubleClick (f.pointOnKey (70));
    ASSERT_EQ (f.host.crossoverRequests.size(), 2u);
    EXPECT_NEAR (f.host.crossoverRequests[1], 466.1638f, 0.01f) << "a black key";
}

TEST (FrequencyKeyboard, PaintsTheLitKeysInTheAccentAndFadesBothEnds)
{
    krtest::PngSheet sheet ("bandeon-frequency-keyboard", 1);
    for (int theme : { 0, 13 })
        for (int scale : { 1, 2 })
        {
            KeyboardFixture f (48000.0, theme, scale);
            krtest::setCrossovers (*f.processor, { 200.0f, 1000.0f });
            f.processor->getSelectedBand()->setStepIndex (1);
            krtest::deliverMessages();

            const auto image = krtest::paintToImage (*f.keyboard);
            const auto label = juce::String ("theme ") + juce::String (theme) + " x" + juce::String (scale);
            sheet.add (label, image);
            krtest::writePng (image, "bandeon-frequency-keyboard-" + label.replace (" ", "-"));

            const auto s = (float) scale;
            // Band 1 lights notes 56 to 83, so 74 is inside and 88 outside.
            const auto lit = f.pointOnKey (74), unlit = f.pointOnKey (88); // D5 and E6: white keys without an octave label
            const auto litColour = krtest::probe (image, lit.x, lit.y);
            const auto unlitColour = krtest::probe (image, unlit.x, unlit.y);
            const auto accent = f.lookAndFeel.findColour (LookAndFeel_KR::accentColourId);
            // Only hue and saturation are compared, so a key that is merely darker or lighter does
            // not pass as lit.
            EXPECT_GT (std::abs (litColour.getHue() - unlitColour.getHue()) + std::abs (litColour.getSaturation() - unlitColour.getSaturation()), 0.02f)
                << label << ": " << krtest::argbText (litColour) << " vs " << krtest::argbText (unlitColour);
            // The lit key is the unlit one with the accent laid over it at 35 %: a channel of 200
            // under an accent of 100 becomes 0.65 * 200 + 0.35 * 100 = 165.
            EXPECT_TRUE (krtest::coloursMatch (litColour, unlitColour.overlaidWith (accent.withMultipliedAlpha (0.35f)), 8)) << label;

            // 8 % of the width at each end fades to the background colour.
            const auto background = f.lookAndFeel.findColour (LookAndFeel_KR::backgroundColourId);
            // The fade covers about 61 of 768 pixels; half a pixel from the edge almost nothing of
            // the keys is left, and the tolerance of 6 takes up the rest.
            EXPECT_TRUE (krtest::coloursMatch (krtest::probe (image, 0.5f, 8.0f * s), background, 6)) << label;
            EXPECT_TRUE (krtest::coloursMatch (krtest::probe (image, 768.0f * s - 0.5f, 8.0f * s), background, 6)) << label;
        }
    sheet.write();
}
} // namespace
