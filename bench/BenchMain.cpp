// Entry point of the benchmarks: the run gets its own empty home folder, so
// the program files, settings and factory libraries that processors write
// never land in the user's application-data folder.
#include "BenchGui.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main (int argc, char** argv)
{
    const char* tmp = std::getenv ("TMPDIR");
    std::string home = std::string (tmp != nullptr ? tmp : "/tmp") + "/kr-bench-home-XXXXXX";
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // JUCE ends here, while everything its shutdown touches is still alive.
    shutdownBenchGui();

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return 0;
}
