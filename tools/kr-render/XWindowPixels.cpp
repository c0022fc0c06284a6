// Kept free of JUCE headers: Xlib's macros (None, KeyPress, ...) clash with JUCE names.
#include "XWindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kr::render
{
namespace
{
// One connection for the process, opened on first use.
Display* sharedDisplay()
{
    // The result of the first try is kept, a failed one too: once this is null, it stays null for
    // the rest of the process.
    static Display* display = XOpenDisplay (nullptr);
    return display;
}

int channelShift (unsigned long mask)
{
    // Counts the zero bits below the mask: 0xff00 gives 8. The test for a zero mask keeps the loop
    // from running forever.
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
} // namespace

bool canOpenXDisplay()
{
    return sharedDisplay() != nullptr;
}

bool readWindowPixels (unsigned long windowId, WindowPixels& pixels, std::string& error)
{
    // The checks below run from cheap to costly, and pixels is written only once the image has
    // arrived, so a failed call leaves the caller's old pixels as they were.
    auto* display = sharedDisplay();
    if (display == nullptr)
    {
        error = "no X display";
        return false;
    }

    XSync (display, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes (display, (Window) windowId, &attributes) == 0)
    {
        error = "the editor window cannot be read";
        return false;
    }
    // XGetImage raises BadMatch for a window that is not viewable, and a window counts as viewable
    // only when its ancestors are mapped too.
    if (attributes.map_state != IsViewable || attributes.width <= 0 || attributes.height <= 0)
    {
        error = "the editor window is not on screen";
        return false;
    }

    // The server only gives pixels that lie on its screen.
    XWindowAttributes root;
    // Without this test, a window reaching past the right or bottom edge would end in a bare X
    // error. At x 100 and width 1200 it needs 1300 columns, so a root 1280 wide is refused.
    if (XGetWindowAttributes (display, attributes.root, &root) != 0
        && (attributes.x + attributes.width > root.width || attributes.y + attributes.height > root.height))
    {
        error = "the editor window (" + std::to_string (attributes.width) + " x " + std::to_string (attributes.height)
                + ") does not fit on the X screen (" + std::to_string (root.width) + " x " + std::to_string (root.height)
                + "); give the virtual display a bigger screen";
        return false;
    }

    XImage* image = XGetImage (display, (Window) windowId, 0, 0, (unsigned int) attributes.width,
                               (unsigned int) attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr)
    {
        error = "the X server returned no image of the editor window";
        return false;
    }

    const int redShift = channelShift (image->red_mask);
    const int greenShift = channelShift (image->green_mask);
    const int blueShift = channelShift (image->blue_mask);

    pixels.width = attributes.width;
    pixels.height = attributes.height;
    pixels.argb.resize ((size_t) pixels.width * (size_t) pixels.height);

    // The usual 24-bit visual in 32-bit little-endian pixels is copied row by
    // row; anything else goes through XGetPixel.
    const bool plainRgb32 = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000
                            && image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            if (plainRgb32)
            {
                // Rows may be padded, so a row's start comes from bytes_per_line and not from the
                // width.
                const auto* row = reinterpret_cast<const std::uint32_t*> (image->data + (size_t) y * (size_t) image->bytes_per_line);
                // The top byte carries no colour in this layout and is replaced by full alpha:
                // 0x00123456 becomes 0xff123456.
                pixels.argb[(size_t) y * (size_t) pixels.width + (size_t) x] = 0xff000000u | (row[x] & 0xffffffu);
                continue;
            }
            const auto p = XGetPixel (image, x, y);
            // Mask first, then shift down: with a red mask of 0xff0000, 0x123456 gives 0x120000
            // and then 0x12.
            const auto r = (std::uint32_t) ((p & image->red_mask) >> redShift) & 0xff;
            const auto g = (std::uint32_t) ((p & image->green_mask) >> greenShift) & 0xff;
            const auto b = (std::uint32_t) ((p & image->blue_mask) >> blueShift) & 0xff;
            pixels.argb[(size_t) y * (size_t) pixels.width + (size_t) x] = 0xff000000u | (r << 16) | (g << 8) | b;
        }

    // Frees the pixel data along with the structure, so it has to come after the last read from
    // image.
    XDestroyImage (image);
    return true;
}
} // namespace kr::render
