// JUCE's X11 window system class, for its display connection.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "IdlePaintCounter.h"

namespace krtest
{
unsigned long xRequestsSoFar()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return 0;
    // The sequence number of the next request, kept by Xlib in the display.
    return NextRequest (display);
}
} // namespace krtest
