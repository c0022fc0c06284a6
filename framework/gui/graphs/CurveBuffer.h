#pragma once

#include <juce_core/juce_core.h>

/** The point store a graph keeps for its series: an owned array of floats,
    zeroed at construction (512 points unless another count is given). The array
    never moves after construction, so a DataGraph series may point into it. */
class CurveBuffer
{
public:
    enum Spacing
    {
        linearSpacing = 0,
        logarithmicSpacing = 1
    };

    CurveBuffer();
    explicit CurveBuffer (int numPoints);

    /** Point i = lo + i (hi - lo) / (n - 1) (linear) or exp (ln lo + i (ln hi - ln lo) / (n - 1))
        (logarithmic; lo and hi above 0). Nothing when lo > hi, the buffer is empty,
        a logarithmic bound is not above 0, or the mode is another value. */
    void fillSpaced (float lo, float hi, int mode);
    void fillLogSpaced (float lo, float hi) { fillSpaced (lo, hi, logarithmicSpacing); }
    void fill (float value);

    float* getData() noexcept { return data.get(); }
    const float* getData() const noexcept { return data.get(); }
    int size() const noexcept { return numPoints; }
    float& operator[] (int i) noexcept { return data[i]; }
    float operator[] (int i) const noexcept { return data[i]; }

private:
    juce::HeapBlock<float> data;
    int numPoints = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveBuffer)
};
