// One product, one set of user files: the VST2, the VST3 and the Standalone of
// a product are named alike, so they resolve the same programs folder and the
// same settings file. Programs saved in one format are seen by the others and
// the factory library is installed once.
#include "Vst2Library.h"

#include <HostedPlugin.h>

#include <pluginterfaces/fst/aeffectx.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include <dlfcn.h>

namespace
{
struct Deliverables
{
    const char* name;
    const char* vst2;
    const char* vst3Binary;
    const char* standalone;
};

const Deliverables deliverables[] = {
#if defined(KR_VST2_Bassoria) && defined(KR_VST3_Bassoria) && defined(KR_STANDALONE_Bassoria)
    { "KR_Bassoria_v1", KR_VST2_Bassoria, KR_VST3_Bassoria, KR_STANDALONE_Bassoria },
#endif
#if defined(KR_VST2_Larynth) && defined(KR_VST3_Larynth) && defined(KR_STANDALONE_Larynth)
    { "KR_Larynth_v4", KR_VST2_Larynth, KR_VST3_Larynth, KR_STANDALONE_Larynth },
#endif
#if defined(KR_VST2_Bandeon) && defined(KR_VST3_Bandeon) && defined(KR_STANDALONE_Bandeon)
    { "KR_Bandeon_v1", KR_VST2_Bandeon, KR_VST3_Bandeon, KR_STANDALONE_Bandeon },
#endif
#if defined(KR_VST2_Phasoscope) && defined(KR_VST3_Phasoscope) && defined(KR_STANDALONE_Phasoscope)
    { "KR_Phasoscope_v1", KR_VST2_Phasoscope, KR_VST3_Phasoscope, KR_STANDALONE_Phasoscope },
#endif
};

// Test names show the product, not the bytes of the row.
void PrintTo (const Deliverables& row, std::ostream* out)
{
    *out << row.name;
}

struct Vst2Instance : public krtest::Vst2Library
{
    explicit Vst2Instance (const char* path) : krtest::Vst2Library (path, true) {}

    juce::String programName (int index)
    {
        char name[256] = {};
        call (effGetProgramNameIndexed, index, 0, name);
        return juce::String::fromUTF8 (name);
    }
};

// Every test gets an empty home folder of its own, so the first format that
// loads installs the factory library and the others find it.
class ProgramFolder : public ::testing::TestWithParam<Deliverables>
{
protected:
    void SetUp() override
    {
        previousHome = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        home = juce::File::createTempFile ("home");
        ASSERT_TRUE (home.createDirectory());
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        setenv ("HOME", previousHome.getFullPathName().toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File makerFolder() const { return home.getChildFile (".config/Kestrune"); }

    // The names in the maker folder, sorted, one string.
    std::string makerFolderEntries() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (makerFolder(), false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names.joinIntoString (" ").toStdString();
    }

    juce::File home, previousHome;
};

// The bank of a VST2 state chunk (gzip-compressed or plain XML).
std::unique_ptr<juce::XmlElement> parseChunk (const void* data, size_t size)
{
    juce::MemoryInputStream raw (data, size, false);
    juce::GZIPDecompressorInputStream unzipped (raw);
    const auto text = unzipped.readEntireStreamAsString();
    return juce::parseXML (text.isNotEmpty() ? text : juce::String::fromUTF8 ((const char*) data, (int) size));
}
} // namespace

TEST_P (ProgramFolder, AllFormatsOfAProductShareOneProgramsFolderAndSettingsFile)
{
    const auto& product = GetParam();
    const juce::String name (product.name);

    // The binaries carry the plug-in's name in every format.
    EXPECT_EQ (juce::File (product.vst2).getFileName(), name + ".so");
    EXPECT_EQ (juce::File (product.vst3Binary).getFileName(), name + ".so");
    EXPECT_EQ (juce::File (product.standalone).getFileName(), name);

    const auto programsOnly = (name + "_programs").toStdString();
    const auto programsAndSettings = (name + "_programs " + name + "_settings.xml").toStdString();

    std::unique_ptr<juce::XmlElement> bank;
    {
        Vst2Instance vst2 (product.vst2);
        ASSERT_NE (vst2.effect, nullptr) << dlerror();
        EXPECT_EQ (makerFolderEntries(), programsOnly) << "the VST2 installed its factory content elsewhere";
        EXPECT_TRUE (makerFolder().getChildFile (name + "_programs/factoryversion.txt").existsAsFile());

        void* chunk = nullptr;
        const auto size = vst2.call (effGetChunk, 0, 0, &chunk);
        ASSERT_GT (size, 0);
        bank = parseChunk (chunk, (size_t) size);
    }
    ASSERT_NE (bank, nullptr);

    // A bank saved as the product's settings: every format must start from it.
    auto* first = bank->getChildByName ("Program0");
    ASSERT_NE (first, nullptr);
    const juce::String probe ("Shared settings probe");
    first->setAttribute ("Name", probe);
    ASSERT_TRUE (bank->writeTo (makerFolder().getChildFile (name + "_settings.xml")));

    {
        juce::String error;
        auto vst3 = kr::render::HostedPlugin::loadVst3 (juce::File (product.vst3Binary).getParentDirectory().getParentDirectory().getParentDirectory(),
                                                         48000.0, 512, error);
        ASSERT_NE (vst3, nullptr) << error;
        EXPECT_EQ (makerFolderEntries(), programsAndSettings) << "the VST3 resolved other files than the VST2";
        if (vst3->getNumPrograms() > 1)
            EXPECT_EQ (vst3->getProgramName (0), probe) << "the VST3 did not read the product's settings file";
    }

    Vst2Instance vst2 (product.vst2);
    ASSERT_NE (vst2.effect, nullptr);
    EXPECT_EQ (vst2.programName (0), probe) << "the VST2 did not read the product's settings file";
    EXPECT_EQ (makerFolderEntries(), programsAndSettings);
}

INSTANTIATE_TEST_SUITE_P (Products, ProgramFolder, ::testing::ValuesIn (deliverables),
                          [] (const ::testing::TestParamInfo<Deliverables>& info)
                          {
                              return std::string (info.param.name).substr (3);
                          });
