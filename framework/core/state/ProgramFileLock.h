#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

/** The lock around every write into the maker's folder.

    A named juce::InterProcessLock excludes other processes, but on POSIX systems
    its record locks belong to the process, so two instances inside one host would
    both get it. Each lock name therefore also has one process-wide mutex, taken
    first: two instances in one host and two hosts both serialise their writes.
    All locks of one name in a process share the mutex and the system lock, so
    one thread may nest scopes of the same name (through the same or another
    instance) without releasing the system lock early.
*/
class ProgramFileLock
{
public:
    explicit ProgramFileLock (const juce::String& lockName);
    ~ProgramFileLock();

    /** Waits without time limit; false only when the system lock could not be
        created (the process-wide mutex is held all the same). */
    bool enter();
    void exit();

    const juce::String& getName() const noexcept { return name; }

    class ScopedLock
    {
    public:
        explicit ScopedLock (ProgramFileLock& lockToEnter) : lock (lockToEnter) { lock.enter(); }
        ~ScopedLock() { lock.exit(); }

    private:
        ProgramFileLock& lock;
        JUCE_DECLARE_NON_COPYABLE (ScopedLock)
    };

private:
    struct Shared;

    juce::String name;
    std::shared_ptr<Shared> shared;

    JUCE_DECLARE_NON_COPYABLE (ProgramFileLock)
};
