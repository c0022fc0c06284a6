#pragma once

#include <gui/graphs/PluginParameterZoomScrollbar.h>
#include <gui/graphs/ZoomScrollbarTarget.h>

/** The horizontal zoom scroll bar: see PluginParameterZoomScrollbar. Its target
    receives the range in the start and end parameters' real values. */
class PluginParameterZoomScrollbarHorizontal : public PluginParameterZoomScrollbar
{
public:
    using Target = ZoomScrollbarHorizontalTarget;

    /** The target is not owned and may be null. */
    PluginParameterZoomScrollbarHorizontal (Target* target, PluginParameter* start, PluginParameter* end);

protected:
    void passRangeToTarget (float start, float end) override;

private:
    Target* target;
};
