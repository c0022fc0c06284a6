#pragma once

namespace kr::render
{
/** Installs a process-wide X error handler that logs nothing and carries on.
    Without one, Xlib's default handler ends the process on the first protocol
    error, and a virtual display without a window manager answers some of
    JUCE's window requests with BadAtom. JUCE installs its own only in
    stand-alone applications. Safe to call more than once. */
void installXErrorHandler();

/** The number of X errors the handler has swallowed so far. */
int getXErrorCount();
} // namespace kr::render
