/*
 * Opens a plug-in's editor in a real desktop window, waits for it to paint and returns a picture
 * of that window. Control stays on the calling thread: the capture loop runs the message loop in
 * short slices, calls the caller's hook between them, and reads the window's pixels until they
 * show more than one colour. After a settling time the pixels are read once more and converted to
 * an image. Editor and window are taken down on the way out, the window first because it refers to
 * the editor. A picture can then be stored as a PNG through a temporary file.
 */
#include "EditorCapture.h"

#include "OutputFile.h"
#include "XErrorHandler.h"
#include "XWindowPixels.h"

namespace kr::render
{
namespace
{
// Generous: a loaded machine or a sanitizer build can take many seconds to
// load the plug-in, make its editor and paint it; the wait ends at the first paint.
constexpr double giveUpAfterMs = 30000.0;
constexpr int settleMs = 300;

// Serves as the test for "not painted yet": a window that is still blank has one colour
// throughout. An empty pixel list counts as one colour too, since the loop then has nothing to
// compare.
bool isOneColour (const WindowPixels& pixels)
{
    for (auto p : pixels.argb)
        if (p != pixels.argb.front())
            return false;
    return true;
}

// Expects width * height values, row by row from the top. The index is computed in size_t so that
// the product cannot overflow an int, and the RGB format drops the alpha part.
juce::Image toImage (const WindowPixels& pixels)
{
    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            data.setPixelColour (x, y, juce::Colour (pixels.argb[(size_t) y * (size_t) pixels.width + (size_t) x]));
    return image;
}

void pumpMessages (int milliseconds, const std::function<void()>& whileOpen = {})
{
    // Without a hook one long run of the message loop will do. With one, the time is cut into
    // slices of 5 ms, the last one shorter: 12 ms gives 5, 5 and 2. Time spent inside the hook is
    // not counted.
    if (! whileOpen)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        return;
    }
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 5)
    {
        whileOpen();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmin (5, milliseconds - elapsed));
    }
}

// The host's window: a plain top-level component holding the editor at the
// screen's top-left corner, resized whenever the editor resizes itself.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow)
        : editor (editorToShow)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        // Called by hand so that the window takes the size the editor already has, whatever
        // notifications came while it was being added.
        childBoundsChanged (&editor);
    }

    void childBoundsChanged (juce::Component*) override
    {
        setBounds (0, 0, juce::jmax (1, editor.getWidth()), juce::jmax (1, editor.getHeight()));
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    juce::AudioProcessorEditor& editor;
};
} // namespace

bool EditorCapture::displayAvailable()
{
    return canOpenXDisplay();
}

EditorCaptureResult EditorCapture::capture (juce::AudioPluginInstance& plugin, float scale)
{
    return capture (plugin, scale, {});
}

EditorCaptureResult EditorCapture::capture (juce::AudioPluginInstance& plugin, float scale,
                                            const std::function<void()>& whileOpen)
{
    EditorCaptureResult result;
    if (! displayAvailable())
    {
        result.error = "no X display to open the editor on (run under xvfb-run -a)";
        return result;
    }
    // Written as a negated range so that a NaN is refused too; it would slip through a test for
    // being too small or too large.
    if (! (scale >= 0.5f && scale <= 4.0f))
    {
        result.error = "the editor scale must lie between 0.5 and 4";
        return result;
    }
    installXErrorHandler();

    // The clock starts before the editor is created, so its construction counts towards both the
    // reported time and the time limit.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
    {
        result.error = "the plug-in opened no editor";
        return result;
    }
    editor->setScaleFactor (scale);

    auto window = std::make_unique<HostWindow> (*editor);
    // The native window exists only from here on, so its handle must not be asked for earlier.
    window->addToDesktop (0);
    window->setVisible (true);

    std::string error;
    WindowPixels pixels;
    const auto windowId = (unsigned long) (juce::pointer_sized_uint) window->getWindowHandle();
    bool painted = false;
    while (juce::Time::getMillisecondCounterHiRes() - start < giveUpAfterMs)
    {
        pumpMessages (5, whileOpen);
        if (readWindowPixels (windowId, pixels, error) && ! isOneColour (pixels))
        {
            painted = true;
            break;
        }
    }
    result.openMilliseconds = juce::Time::getMillisecondCounterHiRes() - start;

    if (painted)
    {
        // Let the editor finish laying out and painting before the picture.
        pumpMessages (settleMs, whileOpen);
        // A fresh read replaces the pixels of the first paint, and it can fail on its own if the
        // window has gone in the meantime.
        if (readWindowPixels (windowId, pixels, error))
        {
            result.image = toImage (pixels);
            result.ok = true;
        }
        else
        {
            result.error = "reading the editor window failed: " + juce::String (error);
        }
    }
    else
    {
        result.error = error.empty() ? "the editor showed nothing within 30 seconds"
                                     : "reading the editor window failed: " + juce::String (error);
    }

    window->removeFromDesktop();
    window.reset();
    editor.reset();
    // Lets messages that were posted during the teardown be delivered before the caller goes on.
    pumpMessages (20);
    return result;
}

bool EditorCapture::writePng (const juce::Image& image, const juce::File& file, juce::String& errorMessage)
{
    if (! image.isValid())
    {
        errorMessage = "no image to write";
        return false;
    }
    // The lambda writes to the temporary file it is handed, while its messages name the file the
    // user asked for.
    return OutputFile::write (
        file,
        [&] (const juce::File& temporary, juce::String& error)
        {
            juce::FileOutputStream out (temporary);
            juce::PNGImageFormat png;
            if (! out.openedOk() || ! png.writeImageToStream (image, out))
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }
            // The stream buffers its data, so a failed write, on a full disk for instance, may
            // show only after the flush. The status is therefore read after it.
            out.flush();
            if (! out.getStatus().wasOk())
            {
                error = "cannot write " + file.getFullPathName() + ": " + out.getStatus().getErrorMessage();
                return false;
            }
            return true;
        },
        errorMessage);
}
} // namespace kr::render
