// The arpeggiator note editor at its popup size (851 x 209, unit 19):
// - a full repaint into an image with all 64 notes in use (4 x 16 notes, one
//   per row and sixteenth of the pattern), one selected;
// - the idle load with the arpeggiator off: one 120 ms timer tick (which finds
//   nothing to show and repaints nothing); core_fraction is its share of one
//   core at the timer's rate.
#include "BenchGui.h"

#include <bassoria/BassoriaProcessor.h>
#include <bassoria/editor/ArpeggiatorEditor.h>
#include <bassoria/editor/ArpeggiatorNoteArea.h>
#include <core/PluginParameter.h>
#include <gui/lookandfeel/LookAndFeel_KR.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
struct ArpEditorFixture
{
    BassoriaProcessor processor;
    LookAndFeel_KR lookAndFeel;
    std::unique_ptr<ArpeggiatorEditor> editor;

    ArpeggiatorEditor& make()
    {
        editor = std::make_unique<ArpeggiatorEditor> (processor, 0.0005f);
        editor->setLookAndFeel (&lookAndFeel);
        editor->setUnitSize (19);
        editor->setBounds (0, 0, 851, 209);
        const int offsets[] = { 0, 13, 26, -11 };
        for (int n = 1; n <= 64; ++n)
        {
            const auto s = juce::String (n);
            const auto begin = 0.25f * (float) ((n - 1) % 16);
            processor.findParameter ("Arp" + s + "End")->setRealValue (begin + 0.2f);
            processor.findParameter ("Arp" + s + "Beg")->setRealValue (begin);
            processor.findParameter ("Arp" + s + "Off")->setRealValue ((float) offsets[(n - 1) / 16]);
            processor.findParameter ("Arp" + s + "Vel")->setRealValue ((float) (n * 3 - 96));
            editor->getNoteArea().getNote (n - 1).readParameters();
        }
        editor->getNoteArea().getNote (5).setSelected (true);
        return *editor;
    }

    ~ArpEditorFixture()
    {
        if (editor != nullptr)
            editor->setLookAndFeel (nullptr);
    }
};
} // namespace

static void BM_ArpeggiatorEditorFullRepaint (benchmark::State& state)
{
    ensureBenchGui();
    ArpEditorFixture fixture;
    auto& editor = fixture.make();
    juce::Image image (juce::Image::ARGB, 851, 209, true);
    for (auto _ : state)
    {
        // Notes are buffered to images; a full repaint after a theme change
        // repaints them too, which is the case measured here.
        for (int i = 0; i < 64; ++i)
            editor.getNoteArea().getNote (i).repaint();
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_ArpeggiatorEditorFullRepaint)->Unit (benchmark::kMillisecond);

static void BM_ArpeggiatorEditorIdleTick (benchmark::State& state)
{
    ensureBenchGui();
    ArpEditorFixture fixture;
    auto& area = fixture.make().getNoteArea();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        area.timerCallback();
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
    const auto perTick = seconds / (double) state.iterations();
    state.counters["core_fraction"] = perTick / 0.120;
}
BENCHMARK (BM_ArpeggiatorEditorIdleTick);
