#pragma once

#include "LookAndFeel_Phasoscope.h"

#include <chrome/EditorShell.h>
#include <gui/controls/PluginParameterSlider.h>
#include <gui/mixins/TimerOnVBlank.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <limits>
#include <memory>

class PhasoscopeProcessor;
class PluginParameter;
class PluginTitleBar;
class LocalTooltipWindow;
struct PhasoscopeColours;

/** The phase scope's window: title bar, the LINE, FADE, BLUR and ZOOM knobs,
    the LOG and SLOW toggles, the scope with its persistence and blur, the per-band
    pan and correlation displays, the correlation and balance arcs and the
    "PAUSED" tag. A click on the background or a display toggles the pause (the
    Bypass parameter).

    It only reads what the processor publishes (the sample FIFO, the three running
    mean squares, the band analyser) and writes only parameters and the processor's
    editor-showing flag. Message thread only. */
class PhasoscopeEditor : public juce::AudioProcessorEditor,
                         public juce::Timer,
                         public juce::ChangeListener,
                         public juce::ChangeBroadcaster,
                         public juce::KeyListener
{
public:
    class PhasoTextButton;
    class BypassComponent;
    class ImageComponent;
    class ShowingWatcher;

    /** One persistent single-channel picture and the component that shows it.
        Besides the picture a record keeps what a frame needs to touch only the
        lit part of it and to repaint only what it changed: the area the frame
        drew into, the picture as the screen last got it, and the area the last
        frame changed (empty when it left every pixel as it was). */
    struct DisplayRecord
    {
        DisplayRecord (int widthToUse, int heightToUse, int marginToUse);

        int width = 0, height = 0, margin = 0;
        juce::Image image;
        std::unique_ptr<ImageComponent> component;

        juce::Rectangle<int> lit, drawn, changed, shownLit;
        juce::HeapBlock<juce::uint8> shown;
    };

    /** Milliseconds of wall-clock time; replaceable for tests. */
    using Clock = std::function<juce::int64()>;

    /** Which keys are down now; replaceable for tests. */
    using KeyState = EditorKeyState;

    explicit PhasoscopeEditor (PhasoscopeProcessor& processor);
    ~PhasoscopeEditor() override;

    //==============================================================================
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void lookAndFeelChanged() override { invalidateFrame(); }
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    /** Brings theme, tooltips and size in line with the PluginState. */
    void syncWithState();

    /** One display frame: fades the three pictures by the time since the last
        frame, draws what arrived since, blurs, and notes in
        getFrameRepaintArea what the frame changed on screen: the pixels of
        the pictures that changed and the slices of the arcs that moved. */
    void renderDisplays();

    /** What the last frame changed, in editor coordinates (empty when it left
        everything as it was); the timer repaints this. */
    const juce::RectangleList<int>& getFrameRepaintArea() const noexcept { return frameRepaintArea; }
    void drawScope();
    void drawPan();
    void drawCorrelation();

    juce::Rectangle<int> getScopeArea() const;
    juce::Rectangle<int> getCorrelationArea() const;
    juce::Rectangle<int> getPanArea() const;
    juce::Rectangle<int> getKnobArea() const;

    //==============================================================================
    // Seams and read access for the tests and the benchmarks.
    void setClock (Clock newClock) { clock = std::move (newClock); }
    void setKeyState (KeyState newKeyState) { shell.setKeyState (std::move (newKeyState)); }

    int getUnit() const noexcept { return unit; }
    PluginTitleBar* getTitleBar() const noexcept { return shell.getTitleBar(); }
    juce::Component* getTitleBand() const noexcept { return shell.getTitleBar(); }
    PluginParameterSlider* getKnob (int index) const noexcept;
    PhasoTextButton* getLogButton() const noexcept { return logButton.get(); }
    PhasoTextButton* getSlowButton() const noexcept { return slowButton.get(); }
    BypassComponent* getPausedTag() const noexcept { return pausedTag.get(); }
    LocalTooltipWindow* getTooltipWindow() const noexcept { return shell.getTooltipWindow(); }
    LookAndFeel_Phasoscope& getPhasoLookAndFeel() noexcept { return *lookAndFeel; }
    DisplayRecord& getScopeRecord() noexcept { return scope; }
    DisplayRecord& getPanRecord() noexcept { return pan; }
    DisplayRecord& getCorrelationRecord() noexcept { return correlation; }
    juce::int64 getLastFrameTime() const noexcept { return lastFrameTime; }
    PhasoscopeProcessor& getPhasoscopeProcessor() noexcept { return phaso; }

    /** The title-bar logo: a 1024 x 1024 PNG carried by the plug-in. */
    static const void* getLogoData() noexcept;
    static int getLogoDataSize() noexcept;

    static constexpr int timerIntervalMs = 20;
    static constexpr int titleBarUnits = 4;

private:
    PluginParameter* parameter (int slot) const noexcept;
    float parameterValue (int slot) const noexcept;
    bool isBypassed() const noexcept;

    void fadeOrClear (DisplayRecord& record, juce::int64 dt, float fadeSeconds);
    void blurDisplay (DisplayRecord& record);
    void finishFrame (DisplayRecord& record);
    void noteMovedArcs();
    juce::Rectangle<int> getArcArea (float fromRadians, float toRadians) const;
    void flash (juce::Component* button);

    void paintFrame (juce::Graphics& g, const PhasoscopeColours& colours);
    void invalidateFrame();
    void paintScopeFrame (juce::Graphics& g, const PhasoscopeColours& colours);
    void paintArcs (juce::Graphics& g, const PhasoscopeColours& colours);
    void paintCorrelationPanel (juce::Graphics& g, const PhasoscopeColours& colours);
    void paintPanPanel (juce::Graphics& g, const PhasoscopeColours& colours);

    PhasoscopeProcessor& phaso;
    // The shell's look-and-feel, which paint draws with.
    LookAndFeel_Phasoscope* lookAndFeel = nullptr;

    std::unique_ptr<PluginParameterSlider> lineKnob, fadeKnob, blurKnob, zoomKnob;
    std::unique_ptr<BypassComponent> pausedTag;
    std::unique_ptr<PhasoTextButton> logButton, slowButton;

    juce::int64 lastFrameTime = 0;
    int unit = 0;
    DisplayRecord scope { 300, 300, 0 };
    DisplayRecord pan { 200, 400, 10 };
    DisplayRecord correlation { 400, 200, 10 };
    juce::MemoryBlock blurWorkBuffer;
    juce::Image frameCache, opaqueFrameCache;
    // The arcs' angles as last painted; not a number until the first paint.
    juce::RectangleList<int> frameRepaintArea;
    float shownBalance = std::numeric_limits<float>::quiet_NaN(), shownCorrelationAngle = std::numeric_limits<float>::quiet_NaN();
    float frameCacheScale = 0.0f;

    std::unique_ptr<ShowingWatcher> showingWatcher;
    Clock clock;
    // The frame timer's ticks share the window's vertical-blank wake-ups.
    TimerOnVBlank timerOnVBlank { *this, *this };

    // The look-and-feel, tooltip window, title bar, size and shortcuts. Last,
    // so that it goes first and releases every panel from its look-and-feel.
    EditorShell shell;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhasoscopeEditor)
};
