#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kr::render
{
/** Pixels read back from the X server: width x height, rows top to bottom,
    each pixel 0xffRRGGBB. */
struct WindowPixels
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

/** True when an X display can be opened (DISPLAY names a running server). */
bool canOpenXDisplay();

/** Reads what the screen shows of a mapped window, its visible child windows
    included (an embedded plug-in editor lives in one), through a connection of
    its own. Returns false with a message when the window cannot be read. */
bool readWindowPixels (unsigned long windowId, WindowPixels& pixels, std::string& error);
} // namespace kr::render
