/*
 * Draws audio pictograms, each from constants given in units of the frame's square. A painter
 * collects its outline in local juce::Path objects through the frame's add helpers, which convert
 * to pixels at once, and then hands them to the frame to be stroked or filled; a few draw bars
 * directly with the frame's line. Nothing here sets a colour or keeps state between calls, so
 * every symbol appears in the colour the graphics context holds when it is painted. Line widths
 * follow the size of the square, mostly with a lower bound in pixels so that small buttons keep a
 * visible line.
 */
#include <gui/symbols/SignalSymbols.h>

namespace
{
// The noise trace shared by the noise symbols with and without the arrow.
void addNoiseTrace (const SymbolFrame& f, juce::Path& p)
{
    // Appends one open sub-path and draws nothing itself, so the caller can add more shapes to the
    // same path and stroke them together at one width.
    f.addPolyline (p, { { 0.25f, 0.45f }, { 0.3f, 0.4f }, { 0.4f, 0.7f }, { 0.5f, 0.45f },
                        { 0.6f, 0.6f }, { 0.7f, 0.35f }, { 0.75f, 0.55f } });
}

// Waveforms shrink their line with the square: no minimum width.
float waveformWidth (const SymbolFrame& f)
{
    // A square of 20 pixels gives 1.6 pixels and one of 5 pixels gives 0.4, where a symbol with a
    // 0.5 pixel minimum would stop shrinking.
    return f.lineWidth (0.08f);
}
} // namespace

void SignalSymbols::halfFilledCircle (const SymbolFrame& f)
{
    // The box 0.2 to 0.8 gives centre 0.5 and radius 0.3, the same as the arc below; change both
    // together or the filled half no longer fits the ring.
    f.ellipseOutline (0.2f, 0.2f, 0.6f, 0.6f, f.lineWidth (0.08f, 0.5f));

    juce::Path half;
    // The sweep is 403.2 - 223.2 = 180 degrees, from the lower left over nine and twelve o'clock
    // to the upper right. Closing it adds the slanted diameter, so the upper left half is filled.
    f.addArc (half, 0.5f, 0.5f, 0.3f, 0.3f, 223.2f, 403.2f);
    half.closeSubPath();
    f.fill (half);
}

void SignalSymbols::gauge (const SymbolFrame& f)
{
    juce::Path p;
    // The two arcs leave a gap from 27 to 72 degrees. The needle runs at about 50 degrees and is
    // about 0.39 long against a radius of 0.3, so it passes out through that gap without crossing
    // the arc.
    f.addArc (p, 0.5f, 0.55f, 0.3f, 0.3f, -126.0f, 27.0f);
    f.addArc (p, 0.5f, 0.55f, 0.3f, 0.3f, 72.0f, 126.0f);
    f.addPolyline (p, { { 0.5f, 0.55f }, { 0.8f, 0.3f } });
    f.stroke (p, f.lineWidth (0.1f, 0.5f));
}

void SignalSymbols::ringWithCentreDot (const SymbolFrame& f)
{
    juce::Path p;
    // The arc covers 288 degrees and leaves 72 open around nine o'clock, where the horizontal line
    // enters on its way to the centre.
    f.addArc (p, 0.5f, 0.5f, 0.28f, 0.28f, -54.0f, 234.0f);
    f.addPolyline (p, { { 0.15f, 0.5f }, { 0.5f, 0.5f } });
    // The dot is stroked, not filled: its radius is 0.05 and half the line is 0.04, so the hole
    // that remains is only 0.01 of the square in radius.
    f.addEllipse (p, 0.45f, 0.45f, 0.1f, 0.1f);
    f.stroke (p, f.lineWidth (0.08f, 0.5f));
}

void SignalSymbols::headphones (const SymbolFrame& f)
{
    juce::Path p;
    // The band is open for 108 degrees at the bottom; the two upright bars stand inside its ends,
    // which lie near u = 0.26 and 0.74.
    f.addArc (p, 0.5f, 0.55f, 0.3f, 0.3f, -126.0f, 126.0f);
    f.addPolyline (p, { { 0.35f, 0.5f }, { 0.35f, 0.75f } });
    f.addPolyline (p, { { 0.65f, 0.5f }, { 0.65f, 0.75f } });
    f.stroke (p, f.lineWidth (0.08f, 0.5f));
}

void SignalSymbols::eighthNote (const SymbolFrame& f)
{
    juce::Path p;
    // The head ends at u = 0.54 and the stem, centred on 0.55, is at least 0.1 wide, so the two
    // strokes overlap and leave no gap.
    f.addEllipse (p, 0.3f, 0.6f, 0.24f, 0.2f);
    f.addPolyline (p, { { 0.55f, 0.75f }, { 0.55f, 0.15f } });
    f.addPolyline (p, { { 0.55f, 0.35f }, { 0.7f, 0.45f } });
    f.stroke (p, f.lineWidth (0.1f, 0.5f));
}

void SignalSymbols::speakerWithSparkles (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.27f, 0.4f }, { 0.5f, 0.2f }, { 0.5f, 0.8f }, { 0.27f, 0.6f } });
    f.addStar (p, 0.75f, 0.35f, 0.05f, 0.15f);
    f.addStar (p, 0.65f, 0.55f, 0.03f, 0.08f);
    f.addStar (p, 0.77f, 0.7f, 0.04f, 0.1f);
    f.fill (p);

    // The back plate needs its own stroke, since a two-point line encloses no area and would
    // vanish in the fill above.
    juce::Path back;
    f.addPolyline (back, { { 0.2f, 0.4f }, { 0.2f, 0.6f } });
    f.stroke (back, f.lineWidth (0.06f, 0.5f));
}

void SignalSymbols::valve (const SymbolFrame& f)
{
    // The frame's own rounded rectangle rounds all four corners, so the glass goes to juce::Path
    // directly. Its position and lengths must therefore be converted to pixels by hand, here and
    // in the call below.
    const auto s = f.getSize();
    const auto topLeft = f.at (0.3f, 0.2f);

    juce::Path p;
    // The glass: only the top two corners are rounded.
    p.addRoundedRectangle (topLeft.x, topLeft.y, 0.4f * s, 0.45f * s, 0.15f * s, 0.15f * s,
                           true, true, false, false);
    f.addPolyline (p, { { 0.57f, 0.3f }, { 0.57f, 0.55f } });
    f.addPolyline (p, { { 0.2f, 0.65f }, { 0.8f, 0.65f } });
    f.addPolyline (p, { { 0.35f, 0.65f }, { 0.35f, 0.8f } });
    f.addPolyline (p, { { 0.5f, 0.65f }, { 0.5f, 0.8f } });
    f.addPolyline (p, { { 0.65f, 0.65f }, { 0.65f, 0.8f } });
    f.stroke (p, f.lineWidth (0.07f, 0.5f));
}

void SignalSymbols::curveInFrame (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.3f, 0.65f }, { 0.4f, 0.4f }, { 0.5f, 0.55f }, { 0.6f, 0.35f }, { 0.7f, 0.5f } });
    f.addRoundedRectangle (p, 0.22f, 0.22f, 0.56f, 0.56f, 0.1f);
    f.stroke (p, f.lineWidth (0.08f, 0.5f));
}

void SignalSymbols::sineWave (const SymbolFrame& f)
{
    juce::Path p;
    // The first half runs left to right over the top, the second right to left through the bottom.
    // They are separate sub-paths that meet at (0.5, 0.5), so no joint is drawn there.
    f.addArc (p, 0.375f, 0.5f, 0.125f, 0.25f, -90.0f, 90.0f);
    f.addArc (p, 0.625f, 0.5f, 0.125f, 0.25f, 90.0f, 270.0f);
    f.stroke (p, waveformWidth (f));
}

void SignalSymbols::triangleWave (const SymbolFrame& f)
{
    juce::Path p;
    // One period spans u = 0.25 to 0.75, with the peak after a quarter and the trough after three
    // quarters. Because v grows downwards, the peak has the smaller v.
    f.addPolyline (p, { { 0.25f, 0.5f }, { 0.375f, 0.25f }, { 0.625f, 0.75f }, { 0.75f, 0.5f } });
    f.stroke (p, waveformWidth (f));
}

void SignalSymbols::squareWave (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.25f, 0.5f }, { 0.25f, 0.25f }, { 0.5f, 0.25f }, { 0.5f, 0.75f },
                        { 0.75f, 0.75f }, { 0.75f, 0.5f } });
    f.stroke (p, waveformWidth (f));
}

void SignalSymbols::risingSawtooth (const SymbolFrame& f)
{
    juce::Path p;
    // The steep edges are 0.05 wide rather than vertical. The falling version below swaps v = 0.25
    // and 0.75 and keeps every u.
    f.addPolyline (p, { { 0.25f, 0.5f }, { 0.3f, 0.75f }, { 0.7f, 0.25f }, { 0.75f, 0.5f } });
    f.stroke (p, waveformWidth (f));
}

void SignalSymbols::fallingSawtooth (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.25f, 0.5f }, { 0.3f, 0.25f }, { 0.7f, 0.75f }, { 0.75f, 0.5f } });
    f.stroke (p, waveformWidth (f));
}

void SignalSymbols::noise (const SymbolFrame& f)
{
    juce::Path p;
    addNoiseTrace (f, p);
    f.stroke (p, waveformWidth (f));
}

void SignalSymbols::noiseWithArrow (const SymbolFrame& f)
{
    juce::Path p;
    addNoiseTrace (f, p);
    f.addPolyline (p, { { 0.85f, 0.85f }, { 0.75f, 0.75f }, { 0.85f, 0.65f } });
    f.stroke (p, waveformWidth (f));
}

void SignalSymbols::lightning (const SymbolFrame& f)
{
    juce::Path p;
    f.addClosedPolygon (p, { { 0.4675f, 0.175f }, { 0.695f, 0.175f }, { 0.5f, 0.435f }, { 0.695f, 0.37f },
                             { 0.3375f, 0.825f }, { 0.4025f, 0.5325f }, { 0.2725f, 0.63f } });
    f.fill (p);
}

void SignalSymbols::mutedSpeaker (const SymbolFrame& f)
{
    juce::Path p;
    // The lower left part of the speaker, cut along v = u + 0.135. The next polygon joins the
    // upper right part to the slash, whose lower edge is v = u, so an empty strip 0.135 high
    // separates the two.
    f.addClosedPolygon (p, { { 0.19f, 0.37f }, { 0.235f, 0.37f }, { 0.595f, 0.73f }, { 0.595f, 0.865f },
                             { 0.325f, 0.64f }, { 0.19f, 0.64f } });
    f.addClosedPolygon (p, { { 0.19f, 0.19f }, { 0.865f, 0.865f }, { 0.865f, 0.82f }, { 0.595f, 0.55f },
                             { 0.595f, 0.19f }, { 0.37f, 0.325f }, { 0.19f, 0.145f } });
    f.fill (p);
}

void SignalSymbols::snowflake (const SymbolFrame& f)
{
    juce::Path arm;
    f.addPolyline (arm, { { 0.5f, 0.5f }, { 0.5f, 0.2f } });
    f.addPolyline (arm, { { 0.5f, 0.3f }, { 0.4f, 0.2f } });
    f.addPolyline (arm, { { 0.5f, 0.3f }, { 0.6f, 0.2f } });

    const auto t = f.lineWidth (0.06f, 1.0f);
    // The arm is already in pixels, so the turn must be about the centre in pixels too. The arm
    // starts at that centre, which keeps its inner end fixed.
    const auto turn = f.rotationAboutCentre (juce::MathConstants<float>::pi / 3.0f);

    // The transform accumulates in the path: each pass draws the arm and then turns it by 60
    // degrees, so six passes give arms at 0, 60 and so on up to 300 degrees.
    for (int i = 0; i < 6; ++i)
    {
        f.stroke (arm, t);
        arm.applyTransform (turn);
    }
}

void SignalSymbols::risingStep (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.2f, 0.75f }, { 0.35f, 0.75f }, { 0.65f, 0.25f }, { 0.8f, 0.25f } });
    f.stroke (p, f.lineWidth (0.09f, 1.0f));
}

void SignalSymbols::lowPassCurve (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.2f, 0.5f }, { 0.4f, 0.5f }, { 0.55f, 0.3f }, { 0.8f, 0.75f } });
    f.stroke (p, f.lineWidth (0.09f, 1.0f));
}

void SignalSymbols::highPassCurve (const SymbolFrame& f)
{
    juce::Path p;
    // The low-pass points mirrored by u = 1 - u, for example 0.55 becomes 0.45; edit both lists
    // together to keep the pair symmetrical.
    f.addPolyline (p, { { 0.8f, 0.5f }, { 0.6f, 0.5f }, { 0.45f, 0.3f }, { 0.2f, 0.75f } });
    f.stroke (p, f.lineWidth (0.09f, 1.0f));
}

void SignalSymbols::stepWithBaseLine (const SymbolFrame& f)
{
    juce::Path p;
    f.addPolyline (p, { { 0.2f, 0.65f }, { 0.4f, 0.65f }, { 0.6f, 0.35f }, { 0.8f, 0.35f } });
    // Picks up the lower level again beneath the raised part, leaving it open from u = 0.4 to 0.6
    // where the step climbs.
    f.addPolyline (p, { { 0.6f, 0.65f }, { 0.8f, 0.65f } });
    f.stroke (p, f.lineWidth (0.11f, 1.0f));
}

void SignalSymbols::pianoKeyboard (const SymbolFrame& f)
{
    juce::Path outline;
    f.addRectangle (outline, 0.2f, 0.2f, 0.6f, 0.6f);
    // The separators stop at v = 0.5, exactly where the black keys end (0.2 + 0.3), and the keys
    // are centred on them: 0.32 to 0.48 about 0.4, and 0.52 to 0.68 about 0.6.
    f.addPolyline (outline, { { 0.4f, 0.8f }, { 0.4f, 0.5f } });
    f.addPolyline (outline, { { 0.6f, 0.8f }, { 0.6f, 0.5f } });
    f.stroke (outline, f.lineWidth (0.07f, 1.0f));

    juce::Path blackKeys;
    f.addRectangle (blackKeys, 0.32f, 0.2f, 0.16f, 0.3f);
    f.addRectangle (blackKeys, 0.52f, 0.2f, 0.16f, 0.3f);
    f.fill (blackKeys);
}

void SignalSymbols::overlappingRings (const SymbolFrame& f)
{
    juce::Path p;
    f.addEllipse (p, 0.2f, 0.3f, 0.4f, 0.4f);
    f.addEllipse (p, 0.4f, 0.3f, 0.4f, 0.4f);
    f.stroke (p, f.lineWidth (0.07f, 1.0f));
}

// The two lines, notch, zigzag and knee symbols draw every segment as its own
// flat-ended bar: no joins.
void SignalSymbols::twoHorizontalLines (const SymbolFrame& f)
{
    const auto t = f.lineWidth (0.08f, 1.0f);
    f.line (0.2f, 0.3f, 0.8f, 0.3f, t);
    f.line (0.2f, 0.7f, 0.8f, 0.7f, t);
}

void SignalSymbols::notchCurve (const SymbolFrame& f)
{
    const auto t = f.lineWidth (0.08f, 1.0f);
    f.line (0.2f, 0.3f, 0.3f, 0.3f, t);
    f.line (0.3f, 0.3f, 0.5f, 0.7f, t);
    f.line (0.5f, 0.7f, 0.7f, 0.3f, t);
    f.line (0.7f, 0.3f, 0.8f, 0.3f, t);
}

void SignalSymbols::zigzag (const SymbolFrame& f)
{
    const auto t = f.lineWidth (0.08f, 1.0f);
    f.line (0.2f, 0.3f, 0.4f, 0.6f, t);
    f.line (0.4f, 0.6f, 0.5f, 0.3f, t);
    f.line (0.5f, 0.3f, 0.6f, 0.7f, t);
    f.line (0.6f, 0.7f, 0.8f, 0.3f, t);
}

void SignalSymbols::kneeCurve (const SymbolFrame& f)
{
    // The first three bars form one trace. The last is a separate diagonal on the line u + v = 1,
    // which also carries the first bar; it ends at (0.5, 0.5), below the trace, which passes there
    // at about v = 0.39.
    const auto t = f.lineWidth (0.08f, 1.0f);
    f.line (0.8f, 0.2f, 0.65f, 0.35f, t);
    f.line (0.65f, 0.35f, 0.3f, 0.45f, t);
    f.line (0.3f, 0.45f, 0.2f, 0.55f, t);
    f.line (0.2f, 0.8f, 0.5f, 0.5f, t);
}
