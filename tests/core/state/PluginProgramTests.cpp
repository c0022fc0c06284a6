/*
 * Checks one program record on its own, with no processor or state around it. The constructor
 * fixes the number of values, and that count decides which indices are valid and which records may
 * be copied into each other. Name and category are each cut to 63 bytes.
 */
#include <core/state/PluginProgram.h>

#include <gtest/gtest.h>

#include <string>

TEST (PluginProgram, StartsEmptyAndIgnoresIndicesPastTheEnd)
{
    PluginProgram program (3);
    EXPECT_EQ (program.getNumValues(), 3u);
    EXPECT_STREQ (program.getName(), "");
    EXPECT_STREQ (program.getCategory(), "");
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ (program.getValue (i), 0);

    // With 3 values the last index is 2, so 3 is the first one past the end: the write is dropped
    // and the read gives 0.
    program.setValue (3, 7);
    EXPECT_EQ (program.getValue (3), 0);
    program.setValue (2, 65535);
    EXPECT_EQ (program.getValue (2), 65535);
}

TEST (PluginProgram, TextsAreCutAfter63Bytes)
{
    struct Case
    {
        std::string text;
        std::string expected;
        const char* why;
    };

    const std::string hundred (100, 'n');
    // 62 ASCII bytes then a two-byte character: its second byte would be the
    // 64th, so only its first byte survives (the cut is by bytes).
    const std::string cutInside = std::string (62, 'a') + "\xc3\xa9";

    const Case cases[] = {
        { "Bass", "Bass", "a short name" },
        { hundred, std::string (63, 'n'), "a 100-byte name keeps its first 63 bytes" },
        { std::string (63, 'x'), std::string (63, 'x'), "exactly 63 bytes fit" },
        { cutInside, std::string (62, 'a') + "\xc3", "a multi-byte character cut after byte 63" },
        { "", "", "an empty text clears" },
    };

    for (const auto& c : cases)
    {
        PluginProgram program (1);
        // The longer old text would show leftovers: after "Bass" no "ious" may follow, and "" has
        // to clear it.
        program.setName ("previous");
        program.setName (c.text.c_str());
        EXPECT_EQ (std::string (program.getName()), c.expected) << c.why;

        program.setCategory (c.text.c_str());
        EXPECT_EQ (std::string (program.getCategory()), c.expected) << c.why;
    }

    PluginProgram program (1);
    program.setName ("kept");
    // A null pointer keeps the old text, whereas "" clears it.
    program.setName (nullptr);
    EXPECT_STREQ (program.getName(), "kept");
}

TEST (PluginProgram, CopyFromRefusesAnotherValueCount)
{
    PluginProgram source (2);
    source.setName ("Lead");
    source.setCategory ("Synth");
    source.setValue (0, 11);
    source.setValue (1, 22);

    PluginProgram same (2);
    EXPECT_TRUE (same.copyFrom (source));
    EXPECT_EQ (same, source);

    PluginProgram longer (3);
    longer.setName ("Mine");
    longer.setValue (0, 5);
    // A record of 2 values does not fit one of 3, and the refusal leaves name and values as they
    // were.
    EXPECT_FALSE (longer.copyFrom (source));
    EXPECT_STREQ (longer.getName(), "Mine");
    EXPECT_EQ (longer.getValue (0), 5);
}
