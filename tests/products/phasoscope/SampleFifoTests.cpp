/*
 * Checks a ring buffer that one side fills with write and the other drains through getNumReady,
 * readSample and advanceRead. Reading runs one sample behind writing: offset 0 is the sample
 * before the oldest unread one, and advanceRead carries the newest over to the next batch. The
 * single-threaded cases cover size, wrap, channel count and null input; the last one runs a writer
 * thread against a reader.
 */
#include <phasoscope/SampleFifo.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
std::vector<float> ramp (int count, float start)
{
    std::vector<float> values ((size_t) count);
    for (int i = 0; i < count; ++i)
        values[(size_t) i] = start + (float) i;
    return values;
}
} // namespace

TEST (SampleFifo, ClearedFifoHasNothingReady)
{
    SampleFifo fifo (16, 2, 2);
    EXPECT_EQ (fifo.getNumReady(), 0u);
    EXPECT_EQ (fifo.getSize(), 65536u);
}

TEST (SampleFifo, FirstReadAfterClearIsTheClearedValue)
{
    SampleFifo fifo (4, 2, 2);
    fifo.clear (-7.0f);
    auto left = ramp (10, 1.0f), right = ramp (10, 101.0f);
    const float* channels[] = { left.data(), right.data() };
    fifo.write (channels, 10);

    ASSERT_EQ (fifo.getNumReady(), 10u);
    EXPECT_EQ (fifo.readSample (0, 0), -7.0f) << "index size - 1 holds the cleared value";
    // Offset 1 is the first sample written, so the ten ready offsets read -7, 1, 2 up to 9, and 10
    // has to wait.
    for (uint32_t k = 1; k < 10; ++k)
    {
        EXPECT_EQ (fifo.readSample (0, k), (float) k);
        EXPECT_EQ (fifo.readSample (1, k), 100.0f + (float) k);
    }

    // The newest sample stays for the next frame, where it is read first.
    fifo.advanceRead (10);
    EXPECT_EQ (fifo.getNumReady(), 0u);
    auto more = ramp (3, 50.0f);
    const float* next[] = { more.data(), more.data() };
    fifo.write (next, 3);
    EXPECT_EQ (fifo.readSample (0, 0), 10.0f);
}

TEST (SampleFifo, WriterOverrunWrapsTheReadyCount)
{
    SampleFifo fifo (4, 1, 2);
    // Puts 21 samples into 16 slots. The ready count is kept modulo the size, 21 - 16 = 5, so the
    // reader cannot tell an overrun from five new samples.
    auto values = ramp (16 + 5, 0.0f);
    const float* channels[] = { values.data() };
    fifo.write (channels, (int) values.size());
    EXPECT_EQ (fifo.getNumReady(), 5u);
}

TEST (SampleFifo, ChannelCountIsLimitedAndMonoReadsAsBothSides)
{
    SampleFifo fifo (4, 2, 2);
    fifo.setNumChannels (5);
    EXPECT_EQ (fifo.getNumChannels(), 2);

    fifo.setNumChannels (1);
    auto values = ramp (4, 1.0f);
    const float* channels[] = { values.data() };
    fifo.write (channels, 4);
    for (uint32_t k = 1; k < 4; ++k)
        EXPECT_EQ (fifo.readSample (1, k), fifo.readSample (0, k));
}

TEST (SampleFifo, NullInputIsIgnored)
{
    SampleFifo fifo (4, 2, 2);
    fifo.write (nullptr, 8);
    const float* channels[] = { nullptr, nullptr };
    fifo.write (channels, 8);
    EXPECT_EQ (fifo.getNumReady(), 0u);
    EXPECT_EQ (fifo.getWritePosition(), 0u);
}

TEST (SampleFifo, ConcurrentReaderSeesSamplesInOrder)
{
    // Writer pushes a rising sequence; a reader consuming everything it is
    // offered must see it strictly rising (no torn or stale positions).
    SampleFifo fifo (12, 1, 1);
    constexpr int total = 200000;
    std::thread writer ([&fifo]
    {
        std::vector<float> block (64);
        for (int start = 0; start < total; start += 64)
        {
            for (int i = 0; i < 64; ++i)
                block[(size_t) i] = (float) (start + i + 1);
            const float* channels[] = { block.data() };
            // With 4096 slots the writer waits above 3840 ready, so a block of 64 brings the count
            // to 3904 at most and it cannot wrap.
            while (fifo.getNumReady() > fifo.getSize() - 256)
                std::this_thread::yield();
            fifo.write (channels, 64);
        }
    });

    float last = 0.0f;
    bool ordered = true;
    // The last value written is 200000, but reading lags by one sample, so 199999 is the highest
    // one offered and ends the loop.
    while (last < (float) (total - 1))
    {
        const auto n = fifo.getNumReady();
        for (uint32_t k = 0; k < n; ++k)
        {
            const float v = fifo.readSample (0, k);
            // Written values start at 1, so the cleared slot read first is skipped; its zero would
            // fail the v > last check.
            if (v != 0.0f)
            {
                ordered = ordered && v > last;
                last = v;
            }
        }
        fifo.advanceRead (n);
    }
    writer.join();
    EXPECT_TRUE (ordered);
}
