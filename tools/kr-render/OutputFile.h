#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace kr::render
{
/** How kr-render writes every file a user names (--out, --save-state,
    --editor-png).

    The content goes into a new temporary file beside the target, which is
    renamed over the target only when it is complete, so a failed write keeps
    the file that was there. A symbolic link is followed to the file it names:
    that file is replaced and the link stays. A path that names anything but a
    regular file or nothing (a directory, a device, a FIFO, a socket), or a
    file the user may not write, is refused and left exactly as it was: the
    tool never deletes what a path names.

    Linux (POSIX) only; not thread-safe (it reads the umask). */
class OutputFile
{
public:
    /** Empty when the path may be written; otherwise the reason it may not,
        naming the path (and, through a link, the file the link leads to). */
    static juce::String checkTarget (const juce::File& path);

    /** Checks the target, then calls writeContent with a new empty temporary
        file beside the file to be replaced; when it returns true the temporary
        file takes the target's place (an existing file's permissions, or the
        umask's for a new one). False with the reason in errorMessage otherwise;
        the temporary file is removed either way. writeContent reports its own
        failures through the error text it is given. */
    static bool write (const juce::File& path,
                       const std::function<bool (const juce::File& temporaryFile, juce::String& errorMessage)>& writeContent,
                       juce::String& errorMessage);
};
} // namespace kr::render
