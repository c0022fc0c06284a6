#pragma once

/** What a zoom scroll bar drives: it passes the visible range, in the real values
    of its start and end parameters, whenever either changes and end > start.

    Two distinct interfaces, so that one component can be the target of a
    horizontal and a vertical bar at once (the zoom bars name them as their
    nested Target). */
class ZoomScrollbarHorizontalTarget
{
public:
    virtual ~ZoomScrollbarHorizontalTarget() = default;
    virtual void setVisibleRange (float start, float end) = 0;
};

class ZoomScrollbarVerticalTarget
{
public:
    virtual ~ZoomScrollbarVerticalTarget() = default;
    virtual void setVisibleRange (float start, float end) = 0;
};
