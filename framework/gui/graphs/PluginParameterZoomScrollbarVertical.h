#pragma once

#include <gui/graphs/PluginParameterZoomScrollbar.h>
#include <gui/graphs/ZoomScrollbarTarget.h>

/** The vertical zoom scroll bar: see PluginParameterZoomScrollbar. Its target
    receives the range in the start and end parameters' real values. */
class PluginParameterZoomScrollbarVertical : public PluginParameterZoomScrollbar
{
public:
    using Target = ZoomScrollbarVerticalTarget;

    /** The target is not owned and may be null. */
    PluginParameterZoomScrollbarVertical (Target* target, PluginParameter* start, PluginParameter* end);

protected:
    void passRangeToTarget (float start, float end) override;

private:
    Target* target;
};
