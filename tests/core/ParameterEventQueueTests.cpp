/*
 * Tests a bounded queue that several threads may push to while one thread pops. The first test
 * works on a single thread and covers the capacity, the refusal when full and the order across the
 * wrap. The second lets four producers compete for a small queue and checks that nothing is lost,
 * doubled or reordered within a producer.
 */
#include <core/ParameterEventQueue.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (ParameterEventQueue, FirstInFirstOutUntilFull)
{
    ParameterEventQueue queue (5);
    EXPECT_EQ (queue.getCapacity(), 8) << "rounded up to a power of two";

    ParameterEventQueue::Event event;
    EXPECT_FALSE (queue.pop (event)) << "empty";

    for (int i = 0; i < 8; ++i)
    {
        event.index = i;
        EXPECT_TRUE (queue.push (event));
    }
    // The refused event must leave no trace: 99 would break the sequence that the rounds below
    // expect.
    event.index = 99;
    EXPECT_FALSE (queue.push (event)) << "full: the push fails instead of waiting";

    // Round 0 takes out 0 to 7 and puts in 8 to 15, round 1 takes those out, and so on. The queue
    // goes from full to empty and back, so its positions pass the end of the storage.
    for (int round = 0; round < 3; ++round)
    {
        // Wrapping around many times keeps the order.
        for (int i = 0; i < 8; ++i)
        {
            ASSERT_TRUE (queue.pop (event));
            EXPECT_EQ (event.index, round * 8 + i);
        }
        for (int i = 0; i < 8; ++i)
        {
            event.index = (round + 1) * 8 + i;
            ASSERT_TRUE (queue.push (event));
        }
    }
}

TEST (ParameterEventQueue, ManyProducersOneConsumerLoseNothing)
{
    constexpr int producers = 4;
    constexpr int perProducer = 20000;
    // 80000 events pass through 256 places, so producers can find the queue full and have to retry
    // until the consumer makes room.
    ParameterEventQueue queue (256);

    std::vector<std::thread> threads;

    for (int p = 0; p < producers; ++p)
    {
        threads.emplace_back ([&, p] {
            ParameterEventQueue::Event event;
            // The fields are used as labels here: index names the producer and timeNs is its
            // running number.
            event.index = p;
            for (int i = 0; i < perProducer; ++i)
            {
                event.timeNs = i;
                while (! queue.push (event))
                    std::this_thread::yield();
            }
        });
    }

    std::vector<juce::int64> nextExpected (producers, 0);
    int received = 0;
    ParameterEventQueue::Event event;

    while (received < producers * perProducer)
    {
        if (queue.pop (event))
        {
            ASSERT_GE (event.index, 0);
            ASSERT_LT (event.index, producers);
            // Expecting exactly the next number catches a lost, a repeated and a swapped event
            // alike. Order between different producers is left open.
            ASSERT_EQ (event.timeNs, nextExpected[(size_t) event.index]) << "each producer's events arrive in order, once";
            ++nextExpected[(size_t) event.index];
            ++received;
        }
        else
        {
            std::this_thread::yield();
        }
    }

    for (auto& t : threads)
        t.join();

    EXPECT_FALSE (queue.pop (event));
    for (auto n : nextExpected)
        EXPECT_EQ (n, perProducer);
}
