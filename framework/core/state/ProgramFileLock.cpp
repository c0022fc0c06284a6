/*
 * Lets all lock objects of one name in a process share one mutex and one system lock, found by
 * name in a registry. Entering takes the mutex and then the system lock; leaving releases them in
 * reverse order.
 */
#include "ProgramFileLock.h"

#include <map>

struct ProgramFileLock::Shared
{
    explicit Shared (const juce::String& lockName) : systemLock (lockName) {}

    std::recursive_mutex processMutex;
    juce::InterProcessLock systemLock;
};

namespace
{
    template <typename SharedType>
    std::shared_ptr<SharedType> getShared (const juce::String& name)
    {
        // The registry holds weak pointers only; it is leaked on purpose so that
        // locks destroyed during static destruction still find it.
        static auto* registryLock = new std::mutex();
        static auto* registry = new std::map<juce::String, std::weak_ptr<SharedType>>();

        std::lock_guard<std::mutex> guard (*registryLock);
        auto& entry = (*registry)[name];

        // A new name and a name whose last owner is gone both give null here, so either gets a
        // fresh pair below.
        if (auto existing = entry.lock())
            return existing;

        auto created = std::make_shared<SharedType> (name);
        entry = created;
        return created;
    }
} // namespace

ProgramFileLock::ProgramFileLock (const juce::String& lockName)
    : name (lockName)
    , shared (getShared<Shared> (lockName))
{
}

ProgramFileLock::~ProgramFileLock() = default;

bool ProgramFileLock::enter()
{
    // The mutex stays held even when the system lock fails, so each enter() needs its exit()
    // whatever it returned.
    shared->processMutex.lock();
    return shared->systemLock.enter (-1);
}

void ProgramFileLock::exit()
{
    shared->systemLock.exit();
    shared->processMutex.unlock();
}
