/*
 * Replaces or creates a file in one step, so that its name leads to the old content or the
 * complete new content. resolve follows links to the real target and refuses what may not be
 * replaced. write then has the caller fill a temporary file in the target's folder, gives it the
 * right permissions, resolves the path a second time and renames. checkTarget runs the first step
 * alone, so a bad path can be reported before any work is done.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kr::render
{
namespace
{
// Linux follows at most 40 links in one path; so does the tool.
constexpr int maxLinkHops = 40;

juce::String kindOf (mode_t mode)
{
    if (S_ISDIR (mode)) return "a directory";
    if (S_ISCHR (mode)) return "a character device";
    if (S_ISBLK (mode)) return "a block device";
    if (S_ISFIFO (mode)) return "a FIFO (named pipe)";
    if (S_ISSOCK (mode)) return "a socket";
    return "not a regular file";
}

juce::String systemError()
{
    return juce::String (std::strerror (errno));
}

// What the path finally names once its symbolic links are followed.
struct Target
{
    std::string path;         // the file to replace or create
    bool exists = false;
    mode_t mode = 0;          // of an existing file
    juce::String description; // the path as the user gave it, and where a link led
};

juce::String describe (const std::string& given, const std::string& resolved)
{
    if (given == resolved)
        return juce::String (given);
    return juce::String (resolved) + " (where the link " + juce::String (given) + " leads)";
}

// Follows links by hand with lstat, one per turn, so that the final path is known and can be given
// to rename; renaming over the link itself would replace the link. On success target holds that
// path, and on failure errorMessage is set.
bool resolve (const juce::File& file, Target& target, juce::String& errorMessage)
{
    const std::string given = file.getFullPathName().toStdString();
    std::string current = given;

    for (int hops = 0;; ++hops)
    {
        struct stat info;
        if (::lstat (current.c_str(), &info) != 0)
        {
            // A missing file is a valid target, to be created. This also covers a link whose
            // destination doesn't exist yet, and a missing parent folder, which write creates.
            if (errno == ENOENT)
            {
                target.path = current;
                target.description = describe (given, current);
                return true;
            }
            errorMessage = "cannot examine " + describe (given, current) + ": " + systemError();
            return false;
        }

        if (S_ISLNK (info.st_mode))
        {
            // hops counts the links already followed, so 40 are allowed and the 41st is refused. A
            // loop of links ends here too.
            if (hops >= maxLinkHops)
            {
                errorMessage = juce::String (given) + " leads through too many symbolic links";
                return false;
            }
            // Some file systems report a link size of 0, hence the spare 256 bytes. readlink cuts
            // off silently and adds no terminator, so a completely filled buffer counts as a
            // failure and the string is cut to the returned length.
            std::string link ((size_t) info.st_size + 256, '\0');
            const auto length = ::readlink (current.c_str(), link.data(), link.size());
            if (length < 0 || (size_t) length >= link.size())
            {
                errorMessage = "cannot read the symbolic link " + juce::String (current) + ": " + systemError();
                return false;
            }
            link.resize ((size_t) length);
            // A relative link is read from the folder that holds it: "../c.png" in /a/b/link
            // becomes /a/b/../c.png.
            if (link.empty() || link.front() != '/')
            {
                const auto slash = current.rfind ('/');
                link = (slash == std::string::npos ? std::string (".") : current.substr (0, slash)) + "/" + link;
            }
            current = link;
            continue;
        }

        target.path = current;
        target.description = describe (given, current);
        if (! S_ISREG (info.st_mode))
        {
            errorMessage = target.description + " is " + kindOf (info.st_mode)
                           + "; kr-render writes only regular files and leaves it as it is";
            return false;
        }
        // rename needs write permission only on the folder, so without this test a read-only file
        // would be replaced.
        if (::access (current.c_str(), W_OK) != 0)
        {
            errorMessage = "cannot write " + target.description + ": " + systemError();
            return false;
        }
        target.exists = true;
        target.mode = info.st_mode;
        return true;
    }
}

// The umask can be read only by setting it, so it is put back at once. A mask of 022 gives 0666 &
// ~022 = 0644.
mode_t newFileMode()
{
    const auto mask = ::umask (0);
    ::umask (mask);
    return (mode_t) (0666 & ~mask);
}
} // namespace

juce::String OutputFile::checkTarget (const juce::File& path)
{
    Target target;
    juce::String error;
    return resolve (path, target, error) ? juce::String() : error;
}

bool OutputFile::write (const juce::File& path,
                        const std::function<bool (const juce::File&, juce::String&)>& writeContent,
                        juce::String& errorMessage)
{
    Target target;
    if (! resolve (path, target, errorMessage))
        return false;

    const juce::File finalFile { juce::String (target.path) };
    const auto folder = finalFile.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory())
    {
        errorMessage = "cannot create the folder " + folder.getFullPathName() + " for " + target.description;
        return false;
    }

    // A hidden name beside the target, made exclusively: nothing that exists is reused.
    std::string temporaryName = folder.getChildFile ("." + finalFile.getFileName() + ".kr-render-XXXXXX")
                                    .getFullPathName()
                                    .toStdString();
    // mkstemp writes the chosen name into temporaryName in place. Being in the target's folder
    // keeps the later rename within one file system, where it is atomic.
    const int descriptor = ::mkstemp (temporaryName.data());
    if (descriptor < 0)
    {
        errorMessage = "cannot write " + target.description + ": " + systemError();
        return false;
    }
    ::close (descriptor);
    const juce::File temporary { juce::String (temporaryName) };

    // Kept apart from errorMessage so that a callback that fails without giving a reason still
    // yields a message.
    juce::String contentError;
    bool ok = writeContent (temporary, contentError);
    if (! ok)
        errorMessage = contentError.isNotEmpty() ? contentError : "cannot write " + target.description;

    // mkstemp creates files as 0600, so the mode must be set explicitly. The mask 07777 drops the
    // file type bits: 0100640 becomes 0640.
    if (ok && ::chmod (temporaryName.c_str(), target.exists ? (target.mode & 07777) : newFileMode()) != 0)
    {
        errorMessage = "cannot set the permissions of " + target.description + ": " + systemError();
        ok = false;
    }

    // Checked again just before the rename: the path may have changed while the
    // content was written, and rename would replace whatever is there now.
    Target now;
    if (ok && ! resolve (path, now, errorMessage))
        ok = false;
    // Catches a link that was pointed elsewhere in the meantime; the content was prepared for the
    // first target, with its folder and permissions.
    if (ok && now.path != target.path)
    {
        errorMessage = juce::String (path.getFullPathName()) + " changed while it was written; nothing was written";
        ok = false;
    }
    if (ok && ::rename (temporaryName.c_str(), target.path.c_str()) != 0)
    {
        errorMessage = "cannot write " + target.description + ": " + systemError();
        ok = false;
    }

    // After a successful rename the temporary name is gone, so only the failure paths have
    // something to remove.
    if (! ok)
        ::unlink (temporaryName.c_str());
    return ok;
}
} // namespace kr::render
