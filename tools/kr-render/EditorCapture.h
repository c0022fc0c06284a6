#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kr::render
{
/** What opening and capturing a hosted editor gave. */
struct EditorCaptureResult
{
    bool ok = false;
    juce::String error;
    juce::Image image;           // the screen's pixels of the editor window
    double openMilliseconds = 0; // from asking for the editor until it first shows painted content
};

/** Opens a hosted plug-in's editor as a DAW does (in a window on the desktop,
    the plug-in's own window embedded in it), waits until it has painted, and
    reads the window's pixels back from the X server: the editor runs in the
    plug-in's own copy of JUCE, so a snapshot of our components would not show
    it. The scale goes to the editor through setScaleFactor. Needs an X display
    (xvfb-run -a); installs the X error handler. Message thread only. */
class EditorCapture
{
public:
    static EditorCaptureResult capture (juce::AudioPluginInstance& plugin, float scale);

    /** As capture, calling whileOpen every few milliseconds from the moment the
        editor exists until the picture is taken (a host feeding audio). */
    static EditorCaptureResult capture (juce::AudioPluginInstance& plugin, float scale,
                                        const std::function<void()>& whileOpen);

    /** True when an X display can be used. */
    static bool displayAvailable();

    static bool writePng (const juce::Image& image, const juce::File& file, juce::String& errorMessage);
};
} // namespace kr::render
