#pragma once

// Reference renders: a render is kept as a short signature (length, energy, a hash of its
// sample bits and random projections) and, for a few, in full. A later render of the same
// input must match within -100 dB of the signal's RMS; the projections bound the error energy
// without storing the samples: for random +-1 vectors r, E[(r . e)^2] = |e|^2, so the mean of
// the squared projection differences over many vectors estimates the error energy.
//
// Where a render is kept in full, the rule is sample by sample: the largest difference must lie
// at least 100 dB below the reference's RMS.
//
// Set KR_RECORD_REFERENCES=1 to write the current renders as the new reference (into the
// source folder given to the store). To hold every render sample by sample against another
// build, set KR_WRITE_RENDERS=DIR in that build's run (it writes each render whole) and
// KR_COMPARE_RENDERS=DIR in this one: each render is then compared with the file of the same
// name by the sample-wise rule, and its largest difference is printed.
#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace krtest
{
/** A source file named by __FILE__, which the build may give relative to its own folder: found
    by trying the current folder and every folder above the test executable. */
inline juce::File sourceFileNamed (const char* path)
{
    if (juce::File::isAbsolutePath (path))
        return juce::File (path);
    for (auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();;
         dir = dir.getParentDirectory())
    {
        const auto candidate = dir.getChildFile (path);
        if (candidate.existsAsFile())
            return candidate;
        if (dir.isRoot())
            break;
    }
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

struct RenderSignature
{
    static constexpr int numProjections = 32;

    int channels = 0;
    int frames = 0;
    double energy = 0.0;
    uint64_t hash = 0;
    double projections[numProjections] = {};

    static uint64_t mixBits (uint64_t x) noexcept
    {
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }

    static RenderSignature of (const juce::AudioBuffer<float>& audio)
    {
        RenderSignature s;
        s.channels = audio.getNumChannels();
        s.frames = audio.getNumSamples();
        uint64_t h = 0xCBF29CE484222325ull;
        for (int c = 0; c < s.channels; ++c)
        {
            const float* x = audio.getReadPointer (c);
            for (int i = 0; i < s.frames; ++i)
            {
                const double v = x[i];
                s.energy += v * v;
                uint32_t bits;
                std::memcpy (&bits, x + i, sizeof bits);
                h = (h ^ bits) * 0x100000001B3ull;
                const uint64_t signs = mixBits ((uint64_t) c * (uint64_t) s.frames + (uint64_t) i);
                for (int k = 0; k < numProjections; ++k)
                    s.projections[k] += ((signs >> k) & 1u) != 0 ? v : -v;
            }
        }
        s.hash = h;
        return s;
    }

    std::string toLine (const std::string& name) const
    {
        std::string line = name + " " + std::to_string (channels) + " " + std::to_string (frames);
        char text[64];
        std::snprintf (text, sizeof text, " %.17g %016llx", energy, (unsigned long long) hash);
        line += text;
        for (double p : projections)
        {
            std::snprintf (text, sizeof text, " %.17g", p);
            line += text;
        }
        return line;
    }

    static bool fromLine (const juce::String& line, std::string& name, RenderSignature& s)
    {
        auto tokens = juce::StringArray::fromTokens (line.trim(), " ", "");
        if (tokens.size() != 5 + numProjections)
            return false;
        name = tokens[0].toStdString();
        s.channels = tokens[1].getIntValue();
        s.frames = tokens[2].getIntValue();
        s.energy = std::strtod (tokens[3].toRawUTF8(), nullptr);
        s.hash = (uint64_t) std::strtoull (tokens[4].toRawUTF8(), nullptr, 16);
        for (int k = 0; k < numProjections; ++k)
            s.projections[k] = std::strtod (tokens[5 + k].toRawUTF8(), nullptr);
        return true;
    }

    /** Estimated error energy relative to the reference energy (0 when both are silent). */
    double relativeErrorTo (const RenderSignature& reference) const noexcept
    {
        double sum = 0.0;
        for (int k = 0; k < numProjections; ++k)
        {
            const double d = projections[k] - reference.projections[k];
            sum += d * d;
        }
        const double errorEnergy = sum / numProjections;
        if (reference.energy <= 0.0)
            return errorEnergy > 0.0 ? 1.0 : 0.0;
        return errorEnergy / reference.energy;
    }
};

/** The signatures and full renders of one product, kept in a folder of the source tree. */
class ReferenceStore
{
public:
    /** -100 dB of the signal's RMS, as an energy ratio. */
    static constexpr double tolerance = 1.0e-10;

    explicit ReferenceStore (const juce::File& folderToUse, const juce::String& product)
        : folder (folderToUse), signatureFile (folderToUse.getChildFile (product + "-signatures.txt"))
    {
        recording = std::getenv ("KR_RECORD_REFERENCES") != nullptr;
        if (recording)
            folder.createDirectory();
        else
        {
            juce::StringArray lines;
            signatureFile.readLines (lines);
            for (const auto& line : lines)
            {
                std::string name;
                RenderSignature s;
                if (RenderSignature::fromLine (line, name, s))
                    stored[name] = s;
            }
        }
    }

    ~ReferenceStore()
    {
        if (recording && ! recorded.isEmpty())
        {
            signatureFile.replaceWithText (recorded.joinIntoString ("\n") + "\n");
        }
    }

    bool isRecording() const noexcept { return recording; }

    /** -100 dB of the reference's RMS, as a ratio of amplitudes: the largest sample-wise
        difference a render may have. */
    static constexpr double sampleTolerance = 1.0e-5;

    struct SampleComparison
    {
        double largestDifference = 0.0, referenceRms = 0.0;
        int frameOfLargest = -1;

        /** The largest difference in dB relative to the reference's RMS (-400 when none). */
        double decibels() const noexcept
        {
            if (largestDifference <= 0.0)
                return -400.0;
            return 20.0 * std::log10 (largestDifference / std::max (referenceRms, 1e-300));
        }
        bool passes() const noexcept { return largestDifference <= sampleTolerance * referenceRms; }

        std::string describe() const
        {
            if (largestDifference <= 0.0)
                return "identical";
            char text[96];
            std::snprintf (text, sizeof text, "largest difference %.1f dB below the RMS (frame %d)", -decibels(), frameOfLargest);
            return text;
        }
    };

    /** Frames [start, start + length) of audio against a reference of channels x length samples,
        channel after channel. */
    static SampleComparison compareSamples (const float* reference, const juce::AudioBuffer<float>& audio, int start, int length)
    {
        SampleComparison result;
        double energy = 0.0;
        const int channels = audio.getNumChannels();
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
            {
                const double r = reference[(size_t) c * (size_t) length + (size_t) i];
                const double d = std::abs ((double) audio.getSample (c, start + i) - r);
                energy += r * r;
                if (d > result.largestDifference)
                {
                    result.largestDifference = d;
                    result.frameOfLargest = start + i;
                }
            }
        result.referenceRms = std::sqrt (energy / std::max (1.0, (double) channels * length));
        return result;
    }

    static juce::MemoryBlock samplesOf (const juce::AudioBuffer<float>& audio, int start, int length)
    {
        juce::MemoryBlock block;
        for (int c = 0; c < audio.getNumChannels(); ++c)
            block.append (audio.getReadPointer (c, start), sizeof (float) * (size_t) length);
        return block;
    }

    /** Compares a render with its stored signature (or records it). */
    void check (const std::string& name, const juce::AudioBuffer<float>& audio)
    {
        checkAgainstOtherBuild (name, audio);
        const auto s = RenderSignature::of (audio);
        if (recording)
        {
            recorded.add (s.toLine (name));
            return;
        }

        const auto found = stored.find (name);
        ASSERT_NE (found, stored.end()) << name << " has no reference signature";
        const auto& reference = found->second;
        ASSERT_EQ (s.channels, reference.channels) << name;
        ASSERT_EQ (s.frames, reference.frames) << name;
        EXPECT_GT (reference.energy, 0.0) << name << ": the reference is silent";
        const double error = s.relativeErrorTo (reference);
        EXPECT_LE (error, tolerance) << name << ": error " << 10.0 * std::log10 (std::max (error, 1e-300)) << " dB";
        if (s.hash == reference.hash)
            ++bitExact;
        else
            std::printf ("[reference] %s differs from the reference at %.1f dB\n", name.c_str(),
                         10.0 * std::log10 (std::max (error, 1e-300)));
    }

    /** Compares frames [start, start + length) sample by sample with a stored full render. */
    void checkFull (const std::string& name, const juce::AudioBuffer<float>& audio, int start, int length)
    {
        const auto file = folder.getChildFile (juce::String (name) + ".f32");
        const int channels = audio.getNumChannels();
        ASSERT_LE (start + length, audio.getNumSamples()) << name;
        if (recording)
        {
            juce::MemoryBlock block;
            for (int c = 0; c < channels; ++c)
                block.append (audio.getReadPointer (c, start), sizeof (float) * (size_t) length);
            EXPECT_TRUE (file.replaceWithData (block.getData(), block.getSize())) << file.getFullPathName();
            return;
        }

        juce::MemoryBlock block;
        ASSERT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
        ASSERT_EQ (block.getSize(), sizeof (float) * (size_t) (length * channels)) << name;
        const auto* reference = static_cast<const float*> (block.getData());
        double energy = 0.0, error = 0.0;
        int firstDifference = -1;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
            {
                const double r = reference[c * length + i];
                const double d = audio.getSample (c, start + i) - r;
                energy += r * r;
                error += d * d;
                if (d != 0.0 && firstDifference < 0)
                    firstDifference = i;
            }
        EXPECT_GT (energy, 0.0) << name;
        EXPECT_LE (error, tolerance * energy) << name << ": first difference at frame " << start + firstDifference;
    }

    /** As checkFull, by the sample-wise rule: the largest difference at least 100 dB below the
        reference's RMS. */
    void checkFullSampleWise (const std::string& name, const juce::AudioBuffer<float>& audio, int start, int length)
    {
        const auto file = folder.getChildFile (juce::String (name) + ".f32");
        const int channels = audio.getNumChannels();
        ASSERT_LE (start + length, audio.getNumSamples()) << name;
        if (recording)
        {
            const auto block = samplesOf (audio, start, length);
            EXPECT_TRUE (file.replaceWithData (block.getData(), block.getSize())) << file.getFullPathName();
            return;
        }

        juce::MemoryBlock block;
        ASSERT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
        ASSERT_EQ (block.getSize(), sizeof (float) * (size_t) (length * channels)) << name;
        const auto result = compareSamples (static_cast<const float*> (block.getData()), audio, start, length);
        EXPECT_GT (result.referenceRms, 0.0) << name;
        EXPECT_TRUE (result.passes()) << name << ": largest difference " << result.decibels() << " dB of the RMS at frame "
                                      << result.frameOfLargest;
        std::printf ("[reference] %s (stored frames): %s\n", name.c_str(), result.describe().c_str());
    }

    /** With KR_WRITE_RENDERS, writes the whole render; with KR_COMPARE_RENDERS, holds it sample
        by sample against the render of the same name written by another build. */
    static void checkAgainstOtherBuild (const std::string& name, const juce::AudioBuffer<float>& audio)
    {
        const int frames = audio.getNumSamples();
        if (const char* dir = std::getenv ("KR_WRITE_RENDERS"))
        {
            const juce::File folder (dir);
            folder.createDirectory();
            const auto block = samplesOf (audio, 0, frames);
            EXPECT_TRUE (folder.getChildFile (name + ".f32").replaceWithData (block.getData(), block.getSize())) << name;
        }
        if (const char* dir = std::getenv ("KR_COMPARE_RENDERS"))
        {
            juce::MemoryBlock block;
            ASSERT_TRUE (juce::File (dir).getChildFile (name + ".f32").loadFileAsData (block)) << name << " has no render in " << dir;
            ASSERT_EQ (block.getSize(), sizeof (float) * (size_t) frames * (size_t) audio.getNumChannels()) << name;
            const auto result = compareSamples (static_cast<const float*> (block.getData()), audio, 0, frames);
            EXPECT_TRUE (result.passes()) << name << ": largest difference " << result.decibels() << " dB of the RMS at frame "
                                          << result.frameOfLargest;
            std::printf ("[compare] %s: %s\n", name.c_str(), result.describe().c_str());
        }
    }

    int getBitExactCount() const noexcept { return bitExact; }

private:
    juce::File folder, signatureFile;
    bool recording = false;
    std::map<std::string, RenderSignature> stored;
    juce::StringArray recorded;
    int bitExact = 0;
};
} // namespace krtest
