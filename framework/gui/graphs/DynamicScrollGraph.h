#pragma once

#include <gui/graphs/ScrollGraph.h>

/** A ScrollGraph whose head bounces: with dynamic mode on it runs right to the
    full width, then swings back to a quarter of the width, fastest in the middle
    of the way and slowing near both ends, and runs right again. */
class DynamicScrollGraph : public ScrollGraph
{
public:
    using ScrollGraph::ScrollGraph;

    void setDynamic (bool shouldBeDynamic) noexcept { dynamic = shouldBeDynamic; }
    bool isDynamic() const noexcept { return dynamic; }
    bool isReturning() const noexcept { return returning; }

    void advance (int numSamples) override;
    void resized() override;

private:
    bool dynamic = true;
    bool returning = false;
};
