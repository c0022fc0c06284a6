// Cost of painting the symbol buttons: all 72 styles at 24 pixels, at scale 1
// and 2, painted directly (the cost a repaint pays when the cached image is
// invalid). Items are buttons, so the time per item is the mean per button.
#include <gui/buttons/CustomToggleButton.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>
#include <gui/symbols/SymbolStyle.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
struct ButtonRow
{
    explicit ButtonRow (bool toggledOn)
    {
        for (int style = 0; style < SymbolStyle::numStyles; ++style)
        {
            const bool withText = style == SymbolStyle::label || SymbolStyle::isText (style);
            auto button = std::make_unique<CustomToggleButton> (withText ? "Ab" : "", (juce::uint8) style);
            button->setLookAndFeel (&lookAndFeel);
            button->setSize (24, 24);
            button->setToggleState (toggledOn, juce::dontSendNotification);
            buttons.push_back (std::move (button));
        }
    }

    ~ButtonRow()
    {
        for (auto& b : buttons)
            b->setLookAndFeel (nullptr);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    LookAndFeel_KR lookAndFeel;
    std::vector<std::unique_ptr<CustomToggleButton>> buttons;
};

void paintAllStyles (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    const bool toggledOn = state.range (1) != 0;
    ButtonRow row (toggledOn);

    const auto side = juce::roundToInt (24.0f * scale);
    juce::Image image (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        for (auto& button : row.buttons)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            button->paintEntireComponent (g, true);
        }
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) row.buttons.size());
    state.SetLabel ((juce::String ("72 buttons, scale ") + juce::String ((int) scale) + (toggledOn ? ", toggled on" : ", off")).toStdString());
}
} // namespace

BENCHMARK (paintAllStyles)->Args ({ 1, 0 })->Args ({ 2, 0 })->Args ({ 1, 1 })->Args ({ 2, 1 })->Unit (benchmark::kMicrosecond);
