// The files kr-render writes (--out, --save-state, --editor-png): a path that
// names anything but a regular file is refused and left exactly as it was; a
// symbolic link is followed to the file it names; a regular file is replaced
// whole, never deleted first.
#include "KrRenderRun.h"

#include <RenderJob.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef KR_HAVE_ALL_PLUGINS
using namespace kr::render::testing;

namespace
{
struct PathInfo
{
    bool exists = false;
    mode_t type = 0; // the S_IFMT bits, of the path itself (a link is a link)
    ino_t inode = 0;
    dev_t device = 0; // of a device node
};

PathInfo examine (const juce::File& file)
{
    struct stat info;
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    return { true, info.st_mode & S_IFMT, info.st_ino, info.st_rdev };
}

juce::String linkText (const juce::File& link)
{
    char text[4096] = {};
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
    return length < 0 ? juce::String() : juce::String::fromUTF8 (text, (int) length);
}

// A fresh, empty folder for one case.
juce::File freshFolder (const juce::String& name)
{
    // std::filesystem removes FIFOs and sockets too, which juce::File's walk skips.
    const auto folder = temporaryFolder().getChildFile (name);
    std::error_code error;
    std::filesystem::remove_all (folder.getFullPathName().toStdString(), error);
    EXPECT_TRUE (folder.createDirectory());
    return folder;
}

// A listening Unix socket at the path, closed (and its node left) by the caller.
int makeSocket (const juce::File& path)
{
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto name = path.getFullPathName();
    if (fd < 0 || (size_t) name.getNumBytesAsUTF8() >= sizeof (address.sun_path))
        return -1;
    std::strcpy (address.sun_path, name.toRawUTF8());
    if (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        return -1;
    }
    return fd;
}

// The arguments of a run that writes its file to path through each option.
juce::StringArray writingTo (const juce::String& option, const juce::File& path)
{
    if (option == "--editor-png")
        return { bundle ("Phasoscope"), "--editor-png", path.getFullPathName() };
    return { bundle ("Phasoscope"), "--seconds", "0.1", option, path.getFullPathName() };
}
} // namespace

TEST (KrRenderOutputFiles, WhatIsNoRegularFileIsRefusedAndLeftAsItWas)
{
    // The system's null device is only ever reached through a link of our own.
    const juce::File nullDevice ("/dev/null");
    const auto nullBefore = examine (nullDevice);
    ASSERT_EQ (nullBefore.type, (mode_t) S_IFCHR);

    struct Kind
    {
        const char* name;
        const char* message; // part of what kr-render must say
    };
    const Kind kinds[] = {
        { "fifo", "is a FIFO (named pipe)" },
        { "directory", "is a directory" },
        { "device link", "/dev/null (where the link" },
        { "socket", "is a socket" },
    };

    for (const auto* option : { "--out", "--save-state", "--editor-png" })
    {
        for (const auto& kind : kinds)
        {
            SCOPED_TRACE (juce::String (option) + " naming a " + kind.name);
            const auto folder = freshFolder ("refused");
            const auto path = folder.getChildFile ("target");
            int socket = -1;
            const juce::String name (kind.name);
            if (name == "fifo")
                ASSERT_EQ (::mkfifo (path.getFullPathName().toRawUTF8(), 0644), 0);
            else if (name == "directory")
                ASSERT_TRUE (path.getChildFile ("kept.txt").create());
            else if (name == "device link")
                ASSERT_EQ (::symlink ("/dev/null", path.getFullPathName().toRawUTF8()), 0);
            else
                ASSERT_GE (socket = makeSocket (path), 0);
            const auto before = examine (path);

            const auto run = runKrRender (writingTo (option, path));
            if (socket >= 0)
                ::close (socket);

            EXPECT_EQ (run.exitCode, 2) << run.output;
            EXPECT_TRUE (run.output.contains (option)) << run.output;
            EXPECT_TRUE (run.output.contains (kind.message)) << run.output;
            EXPECT_TRUE (run.output.contains ("writes only regular files")) << run.output;

            // The same node as before, of the same kind; nothing new beside it.
            const auto after = examine (path);
            EXPECT_TRUE (after.exists);
            EXPECT_EQ (after.type, before.type);
            EXPECT_EQ (after.inode, before.inode);
            if (name == "directory")
                EXPECT_TRUE (path.getChildFile ("kept.txt").existsAsFile());
            if (name == "device link")
                EXPECT_EQ (linkText (path), "/dev/null");
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0) << "a temporary file was left";
        }
    }

    const auto nullAfter = examine (nullDevice);
    EXPECT_EQ (nullAfter.type, (mode_t) S_IFCHR);
    EXPECT_EQ (nullAfter.inode, nullBefore.inode);
    EXPECT_EQ (nullAfter.device, nullBefore.device);
}

TEST (KrRenderOutputFiles, ALinkIsFollowedAndARegularFileReplacedWhole)
{
    const auto folder = freshFolder ("followed");
    const auto real = folder.getChildFile ("real.wav");
    const auto link = folder.getChildFile ("link.wav");
    const auto existing = folder.getChildFile ("existing.wav");
    const auto nested = folder.getChildFile ("new/sub/out.wav");
    ASSERT_TRUE (real.replaceWithText ("old content of the link's target"));
    ASSERT_EQ (::symlink ("real.wav", link.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (existing.replaceWithText ("an older render"));
    ASSERT_EQ (::chmod (existing.getFullPathName().toRawUTF8(), 0640), 0);
    const auto existingBefore = examine (existing);

    // A 0.1 s stereo render is 4800 frames of two channels at 48 kHz.
    const auto isRender = [] (const juce::File& file)
    {
        juce::AudioBuffer<float> audio;
        double rate = 0.0;
        juce::String error;
        return kr::render::RenderJob::readWav (file, audio, rate, error) && rate == 48000.0 && audio.getNumChannels() == 2
               && audio.getNumSamples() == 4800;
    };

    for (const auto& target : { link, existing, nested })
    {
        SCOPED_TRACE (target.getFullPathName());
        const auto run = runKrRender (writingTo ("--out", target));
        ASSERT_EQ (run.exitCode, 0) << run.output;
    }

    // The link is still the same link; the file it names is the render.
    EXPECT_EQ (examine (link).type, (mode_t) S_IFLNK);
    EXPECT_EQ (linkText (link), "real.wav");
    EXPECT_EQ (examine (real).type, (mode_t) S_IFREG);
    EXPECT_TRUE (isRender (real));

    // A regular file is replaced (a new node, the render in it) and keeps its permissions.
    struct stat info;
    ASSERT_EQ (::stat (existing.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, (mode_t) 0640);
    EXPECT_NE (info.st_ino, existingBefore.inode);
    EXPECT_TRUE (isRender (existing));
    EXPECT_TRUE (isRender (nested));

    // The state goes the same way through a link, and loads back from the file it names.
    const auto stateTarget = folder.getChildFile ("saved.state");
    const auto stateLink = folder.getChildFile ("state-link");
    ASSERT_TRUE (stateTarget.replaceWithText ("old"));
    ASSERT_EQ (::symlink ("saved.state", stateLink.getFullPathName().toRawUTF8()), 0);
    const auto saved = runKrRender (writingTo ("--save-state", stateLink));
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    EXPECT_EQ (linkText (stateLink), "saved.state");
    const auto loaded = runKrRender ({ bundle ("Phasoscope"), "--seconds", "0.1", "--state", stateTarget.getFullPathName() });
    EXPECT_EQ (loaded.exitCode, 0) << loaded.output;

    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0) << "a temporary file was left";
}
#endif
