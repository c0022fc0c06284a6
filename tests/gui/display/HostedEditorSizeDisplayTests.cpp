// Editor sizes as a VST3 host drives them: each product's built bundle hosted
// by JUCE's VST3 hosting, its editor in a window on the display, and the host
// resizing its view (the host's view size goes through the plug-in's size
// check, then to the plug-in as its new size). Bassoria's size rule must hold
// at the end with no further resizing; no product may take a size too large to
// draw, at scale 1 or 2.
//
// The sizes at the drawable limit are checked as the host applies them and
// the editor is closed before the message loop runs again, so that neither
// side ever paints them (a 16384 x 16384 picture is a gigabyte).
#include <HostedPlugin.h>
#include <XWindowPixels.h>

#include <ImageProbe.h>
#include <PngSheet.h>

#include <common/MessagePump.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Size = juce::Point<int>;

struct Product
{
    const char* name;
    const char* bundle;
    Size defaultSize;
};

const Product products[] = {
#ifdef KR_VST3_BUNDLE_Bassoria
    { "Bassoria", KR_VST3_BUNDLE_Bassoria, { 1150, 430 } },
#endif
#ifdef KR_VST3_BUNDLE_Larynth
    { "Larynth", KR_VST3_BUNDLE_Larynth, { 900, 600 } },
#endif
#ifdef KR_VST3_BUNDLE_Bandeon
    { "Bandeon", KR_VST3_BUNDLE_Bandeon, { 800, 500 } },
#endif
#ifdef KR_VST3_BUNDLE_Phasoscope
    { "Phasoscope", KR_VST3_BUNDLE_Phasoscope, { 1000, 480 } },
#endif
};

void PrintTo (const Product& product, std::ostream* out)
{
    *out << product.name;
}

Size sizeOf (const juce::Component& c)
{
    return { c.getWidth(), c.getHeight() };
}

// The host's window: a fixed size on the display, the host's view of the
// plug-in's editor at its top-left corner (a larger view is clipped by it).
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::Component& view)
    {
        setOpaque (true);
        addAndMakeVisible (view);
        view.setTopLeftPosition (0, 0);
        setBounds (0, 0, 1400, 1200);
    }

    ~HostWindow() override { removeAllChildren(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

// Counts the view's size changes, whoever makes them.
struct ResizeCounter : private juce::ComponentListener
{
    explicit ResizeCounter (juce::Component& c) : component (c) { component.addComponentListener (this); }
    ~ResizeCounter() override { component.removeComponentListener (this); }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            ++resizes;
    }

    juce::Component& component;
    int resizes = 0;
};

// One hosted editor on the display: the bundle loaded through JUCE's VST3
// hosting, its editor (JUCE's host-side view) in a host window, shown and
// painted. The view's setSize is the host resizing it.
class HostedEditor
{
public:
    bool open (const Product& product, float scale)
    {
        juce::String error;
        plugin = kr::render::HostedPlugin::loadVst3 (juce::File (product.bundle), 48000.0, 512, error);
        if (plugin == nullptr)
        {
            ADD_FAILURE() << error;
            return false;
        }
        view.reset (plugin->createEditorIfNeeded());
        if (view == nullptr)
        {
            ADD_FAILURE() << "no editor";
            return false;
        }
        view->setScaleFactor (scale);
        window = std::make_unique<HostWindow> (*view);
        window->addToDesktop (0);
        window->setVisible (true);

        const auto shown = krtest::pumpMessagesUntil ([this] { return hasPainted(); }, 30000);
        EXPECT_TRUE (shown) << "the editor never painted";
        return shown;
    }

    /** Closes the editor before anything else runs on the message loop. */
    void close()
    {
        view.reset();
        window.reset();
        krtest::pumpMessagesFor (20);
    }

    ~HostedEditor() { close(); }

    bool hasPainted() const
    {
        kr::render::WindowPixels pixels;
        std::string error;
        if (! kr::render::readWindowPixels ((unsigned long) (juce::pointer_sized_uint) window->getWindowHandle(), pixels, error))
            return false;
        const auto inside = [&] (int x, int y) { return pixels.argb[(size_t) y * (size_t) pixels.width + (size_t) x]; };
        const int w = juce::jmin (pixels.width, view->getWidth()), h = juce::jmin (pixels.height, view->getHeight());
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7)
                if (inside (x, y) != inside (0, 0))
                    return true;
        return false;
    }

    /** What the window shows of the view. */
    juce::Image picture() const
    {
        kr::render::WindowPixels pixels;
        std::string error;
        if (! kr::render::readWindowPixels ((unsigned long) (juce::pointer_sized_uint) window->getWindowHandle(), pixels, error))
            return {};
        const int w = juce::jmin (pixels.width, view->getWidth()), h = juce::jmin (pixels.height, view->getHeight());
        juce::Image image (juce::Image::RGB, w, h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt (x, y, juce::Colour (pixels.argb[(size_t) y * (size_t) pixels.width + (size_t) x]));
        return image;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> view;
    std::unique_ptr<HostWindow> window;
};

class HostedEditorSize : public ::testing::TestWithParam<Product>
{
};

std::string productName (const ::testing::TestParamInfo<Product>& info)
{
    return info.param.name;
}
} // namespace

TEST (HostedBassoriaEditor, EveryHostSizeEndsAtTheSizeRuleWithoutFurtherResizing)
{
#ifdef KR_VST3_BUNDLE_Bassoria
    const struct
    {
        Size asked, expected;
        const char* why;
    } rows[] = {
        { { 1300, 430 }, { 1300, 486 }, "below the default aspect: grows to int (1300 x 430 / 1150)" },
        { { 1150, 1200 }, { 1150, 1058 }, "above 0.92 w: shrinks to int (1150 x 0.92)" },
        { { 100, 50 }, { 287, 107 }, "below the smallest: a quarter of the default each way" },
        { { 1300, 430 }, { 1300, 486 }, "the first size once more, after others" },
    };

    HostedEditor hosted;
    ASSERT_TRUE (hosted.open (products[0], 1.0f));
    krtest::PngSheet sheet ("hosted-Bassoria-sizes", 1);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.why);
        hosted.view->setSize (row.asked.x, row.asked.y);
        ASSERT_TRUE (krtest::pumpMessagesUntil ([&] { return sizeOf (*hosted.view) == row.expected; }, 10000))
            << "ended at " << hosted.view->getWidth() << " x " << hosted.view->getHeight();

        // No exchange of sizes goes on after the end.
        ResizeCounter counter (*hosted.view);
        krtest::pumpMessagesFor (300);
        EXPECT_EQ (counter.resizes, 0);
        EXPECT_EQ (sizeOf (*hosted.view), row.expected);

        if (row.asked == Size (1300, 430) && krtest::pumpMessagesUntil ([&] { return hosted.hasPainted(); }))
            sheet.add ("host asked 1300 x 430, the editor is 1300 x 486", hosted.picture());
    }
    sheet.write();
#else
    GTEST_SKIP() << "no Bassoria VST3 in this build";
#endif
}

TEST_P (HostedEditorSize, AHostAskingForMoreThanCanBeDrawnGetsTheLimitAtScaleOneAndTwo)
{
    const auto& product = GetParam();
    // The host's view is in device pixels: at most 16384 x 16384 of them at
    // either scale, sqrt (2^28); at scale 2 the editor is 8192 x 8192.
    const struct
    {
        float scale;
        Size asked, expected;
        const char* why;
    } rows[] = {
        { 1.0f, { 24000, 24000 }, { 16384, 16384 }, "far more at scale 1" },
        { 1.0f, { 16385, 900 }, { 16384, 900 }, "one pixel too wide at scale 1" },
        { 2.0f, { 16384, 16384 }, { 16384, 16384 }, "the limit itself at scale 2" },
        { 2.0f, { 16386, 16386 }, { 16384, 16384 }, "one editor pixel more each way at scale 2" },
        { 2.0f, { 24000, 24000 }, { 16384, 16384 }, "far more at scale 2" },
    };

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        HostedEditor hosted;
        ASSERT_TRUE (hosted.open (product, scale));
        ASSERT_EQ (sizeOf (*hosted.view), product.defaultSize * (int) scale);

        // Checked as the host applies them, never painted: closed right after.
        for (const auto& row : rows)
        {
            if (row.scale != scale)
                continue;
            hosted.view->setSize (row.asked.x, row.asked.y);
            EXPECT_EQ (sizeOf (*hosted.view), row.expected) << row.why;
        }
        hosted.close();
    }
}

INSTANTIATE_TEST_SUITE_P (Products, HostedEditorSize, ::testing::ValuesIn (products), productName);
