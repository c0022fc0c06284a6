#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component's picture of itself, kept and brought up to date as
    setBufferedToImage (true) keeps it (the same image, the same areas painted
    again), and drawn into the window with SoftwareRendererTarget::blitImage
    where juce's renderer would copy it pixel for pixel: juce clips the
    picture's whole area to the window's region on every draw, which costs a
    frame dearly when that region is many strips. Anywhere else it is drawn as
    juce draws it. The pixels are juce's. Message thread only. */
class DirectCachedImage : public juce::CachedComponentImage
{
public:
    explicit DirectCachedImage (juce::Component& owner) noexcept;

    /** Buffers the component to an image of this kind: what
        setBufferedToImage (true) does, with this picture. */
    static void bufferToImage (juce::Component& component);

    void paint (juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    juce::Component& owner;
    juce::Image image;
    juce::RectangleList<int> validArea;

    JUCE_DECLARE_NON_COPYABLE (DirectCachedImage)
};
