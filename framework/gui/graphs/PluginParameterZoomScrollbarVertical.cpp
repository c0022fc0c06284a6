/*
 * Hands the shared bar body's range to a vertical target that may be null.
 */
#include "PluginParameterZoomScrollbarVertical.h"

PluginParameterZoomScrollbarVertical::PluginParameterZoomScrollbarVertical (Target* targetToUse, PluginParameter* start, PluginParameter* end)
    : PluginParameterZoomScrollbar (Axis::vertical, start, end), target (targetToUse)
{
    // Runs here because a base constructor cannot dispatch to this override.
    updateTarget();
}

void PluginParameterZoomScrollbarVertical::passRangeToTarget (float start, float end)
{
    if (target != nullptr)
        target->setVisibleRange (start, end);
}
