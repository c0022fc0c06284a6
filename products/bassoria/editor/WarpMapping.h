#pragma once

/** The warped zoom of one axis of the arpeggiator grid: maps the whole range
    0..1 onto 0..1 so that the visible range [start, end] gets a larger share
    while the rest is squeezed; map (0) = 0 and map (1) = 1 always. A visible
    range narrower than 0.05 acts as 0.05. Plain value type, any thread. */
class WarpMapping
{
public:
    WarpMapping();

    /** Re-derive the curve only when the value really changes. */
    void setStart (float newStart);
    void setEnd (float newEnd);

    float getStart() const noexcept { return start; }
    float getEnd() const noexcept { return end; }

    float map (float u) const noexcept;
    float unmap (float v) const noexcept;

private:
    void derive();
    float sigmoid (float u) const noexcept;

    float start = 0.0f, end = 1.0f;
    float mu = 0.5f, k = 1.0f, scale = 1.0f, shift = 0.0f;
};
