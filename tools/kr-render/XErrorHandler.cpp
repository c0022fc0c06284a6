/*
 * Counts X protocol errors in an atomic and returns, so that the process goes on after each one.
 */
#include "XErrorHandler.h"

#include <X11/Xlib.h>

#include <atomic>

namespace
{
std::atomic<int> errorCount { 0 };

int swallowError (Display*, XErrorEvent*)
{
    ++errorCount;
    return 0;
}
} // namespace

namespace kr::render
{
void installXErrorHandler()
{
    XSetErrorHandler (swallowError);
}

int getXErrorCount()
{
    return errorCount.load();
}
} // namespace kr::render
