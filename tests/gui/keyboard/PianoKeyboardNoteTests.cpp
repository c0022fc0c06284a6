// PianoKeyboard's note and frequency conversions against the equal-tempered scale.
#include <gui/keyboard/PianoKeyboard.h>

#include <gtest/gtest.h>

namespace
{
TEST (PianoKeyboardNotes, ConversionsMatchTheEqualTemperedScale)
{
    struct Row { float note; float hz; };
    // Both conversions run over these rows, so each row holds one matching pair: note 81 lies
    // twelve above 69, which doubles 440 Hz to 880.
    const Row rows[] = { { 69.0f, 440.0f }, { 81.0f, 880.0f }, { 57.0f, 220.0f }, { 60.0f, 261.6256f }, { 15.486821f, 20.0f }, { 136.7263f, 22000.0f } };
    for (const auto& row : rows)
    {
        // This tolerance grows with the frequency, from 0.004 Hz at 20 Hz to 4.4 Hz at 22000.
        EXPECT_NEAR (PianoKeyboard::noteToFrequency (row.note, 440.0f), row.hz, row.hz * 2.0e-4f) << row.note;
        EXPECT_NEAR (PianoKeyboard::frequencyToNote (row.hz, 440.0f), row.note, 0.01f) << row.hz;
    }
    EXPECT_NEAR (PianoKeyboard::noteToFrequency (-1.0f, 440.0f), 7.717f, 0.005f) << "no key: 440 x 2^(-70/12)";
    EXPECT_NEAR (PianoKeyboard::noteToFrequency (69.0f, 432.0f), 432.0f, 1.0e-3f);
}

} // namespace
