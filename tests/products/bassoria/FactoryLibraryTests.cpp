// The factory library carried in the deliverable: its 131 programs, in
// categories, each a setting of its own (no program repeats another's
// parameters). That every one of them plays is the plug-in test's part.
#include <BassoriaBinaryData.h>
#include <bassoria/BassoriaProcessor.h>

#include <gtest/gtest.h>

#include <map>

TEST (BassoriaFactoryLibrary, CarriesOneHundredThirtyOneDistinctPrograms)
{
    juce::MemoryInputStream archive (BassoriaData::BassoriaFactory_zip, (size_t) BassoriaData::BassoriaFactory_zipSize, false);
    juce::ZipFile zip (archive);

    std::map<juce::String, int> perCategory;
    std::map<juce::String, juce::String> settings; // every attribute but name and category -> program
    int programs = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto path = zip.getEntry (i)->filename;
        SCOPED_TRACE (path);
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        ASSERT_NE (in, nullptr);
        const auto document = juce::parseXML (in->readEntireStreamAsString());
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getIntAttribute ("pluginCode"), BassoriaProcessor::pluginCode);
        const auto* program = document->getChildByName ("Program");
        ASSERT_NE (program, nullptr);

        const auto category = program->getStringAttribute ("Category");
        EXPECT_EQ ("Factory/" + category + "/" + program->getStringAttribute ("Name") + ".xml", path);
        ++perCategory[category];
        ++programs;

        juce::String key;
        for (int a = 0; a < program->getNumAttributes(); ++a)
            if (program->getAttributeName (a) != "Name" && program->getAttributeName (a) != "Category")
                key << program->getAttributeName (a) << '=' << program->getAttributeValue (a) << ' ';
        const auto [existing, inserted] = settings.emplace (key, path);
        EXPECT_TRUE (inserted) << "the same settings as " << existing->second;
    }

    EXPECT_EQ (programs, 131);
    EXPECT_GE (perCategory.size(), 8u);
    for (const auto& [category, count] : perCategory)
        EXPECT_GE (count, 4) << category << " is too small to be a category";
}
