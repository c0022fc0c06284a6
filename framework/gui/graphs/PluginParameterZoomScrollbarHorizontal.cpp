/*
 * Hands the shared bar body's range to a horizontal target that may be null.
 */
#include "PluginParameterZoomScrollbarHorizontal.h"

PluginParameterZoomScrollbarHorizontal::PluginParameterZoomScrollbarHorizontal (Target* targetToUse, PluginParameter* start, PluginParameter* end)
    : PluginParameterZoomScrollbar (Axis::horizontal, start, end), target (targetToUse)
{
    // Runs here because a base constructor cannot dispatch to this class's override.
    updateTarget();
}

void PluginParameterZoomScrollbarHorizontal::passRangeToTarget (float start, float end)
{
    if (target != nullptr)
        target->setVisibleRange (start, end);
}
