/*
 * Filters audio through up to four biquad stages whose wiring follows from the filter type.
 * setType turns a type index into a topology and stores three matching member function pointers,
 * for a plain frame, a state-limited frame and a limited run of frames, so the signal path is
 * fixed before audio arrives. Both the frame and the run code refresh coefficients when
 * sampleCounter stands at an update point, filter with the present sets, then step the ramps and
 * the counter. Because they share that counter, the stage states and the cached inputs, frame
 * calls and run calls can follow one another on the same signal. reset returns this shared state
 * to its start and makes the next frame an update point.
 */
#include "VcfFilter.h"

#include <core/ApproximatelyEqual.h>
#include <dsp/FastMath.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE__)
    #include <xmmintrin.h>
#endif

namespace
{
// Bit i set: stage i (S0.0, S0.1, S1.0, S1.1) takes part in the topology.
constexpr unsigned stagesUsedBy (int topology) noexcept
{
    // The numbers are the values of VcfFilter::Topology, which is private and cannot be named
    // here, so reordering that enum means reordering these cases. For example parallel2 has the
    // value 5 and gives 0x3, stages 0 and 1; bypass has the value 0 and falls to the default, no
    // stage at all.
    switch (topology)
    {
        case 1: return 0x1u;
        case 2: return 0x3u;
        case 3: return 0x7u;
        case 4: return 0xFu;
        case 5: return 0x3u;
        case 6: return 0x7u;
        case 7: return 0xFu;
        case 8: return 0xFu;
        default: return 0x0u;
    }
}

// softClip without branches, so that the loop over the states vectorises: clamping to +-2 first
// gives the same values (the parabola reaches exactly +-1 there), and NaN passes as before.
inline float softClipSelect (float x) noexcept
{
    // The same selections as x < -2 ? -2 : x and x > 2 ? 2 : x (a NaN passes), in the form
    // the compiler makes into min and max instructions.
    x = std::max (x, -2.0f);
    x = std::min (x, 2.0f);
    // The slope is 1 at zero and falls to 0 at +-2, so small states pass almost unchanged and the
    // curve meets the clamp without a corner: 1 gives 1 - 0.25 = 0.75, 2 gives 2 - 1 = 1, and -3
    // is first clamped to -2 and gives -1.
    return x - x * std::abs (x) * 0.25f;
}

template <int Count>
inline void limitValues (float* values, float inGain, float outGain) noexcept
{
    for (int k = 0; k < Count; ++k)
        values[k] = softClipSelect (inGain * values[k]) * outGain;
}
} // namespace

// The three routines start as bypass so that they can be called whatever setType does below. The
// output is sized for maximumChannels, and for at least one value, so later channel changes need
// no reallocation.
VcfFilter::VcfFilter (int channels, int maximumChannels)
    : renderRoutine (&VcfFilter::render<bypass, false>)
    , limitedRoutine (&VcfFilter::render<bypass, true>)
    , runRoutine (&VcfFilter::renderRun<bypass>)
    , numChannels ((uint8_t) std::min (channels, maximumChannels))
    , maxChannels ((uint8_t) maximumChannels)
    , output ((size_t) std::max (maximumChannels, 1), 0.0f)
{
    for (auto& stage : stages)
    {
        stage = std::make_unique<BiquadFilter> (numChannels, maxChannels);
        stage->setParameters (44100.0f, 0, 100.0f, 0.70710677f, 1.0f, 0.0f);
        stage->reset();
    }
    setType (0);
}

// Tells whether a new update would change nothing. The inputs are compared exactly, so the
// smallest modulation step counts as a change, and a NaN input never matches and leads to a
// recalculation at each update point. Type and sample rate are not compared because changing
// either ends in reset, which invalidates the cache.
template <int T>
bool VcfFilter::coefficientsAreCurrent() const noexcept
{
    constexpr unsigned used = stagesUsedBy (T);
    if (! cachedInputsValid || cachedCutoffNote != cutoffNote || cachedResonance != resonance
        || cachedSupercharge != operatingPoint.supercharge)
        return false;
    // Equal inputs are not enough: a stage in use that is still gliding also makes the answer
    // false, so the update goes ahead.
    for (int i = 0; i < numStages; ++i)
        if (((used >> i) & 1u) != 0 && stages[i]->getRampRemaining() != 0)
            return false;
    return true;
}

template <int T>
void VcfFilter::updateIfDue() noexcept
{
    // With the same inputs the same coefficients would come out, and a stage whose ramp has
    // ended takes an unchanged set without any change: such updates are skipped.
    constexpr unsigned used = stagesUsedBy (T);
    // The mask works as a modulo because the interval is a power of two: counter 0 is an update
    // point, 1 to 15 are not. An interval such as 12 would break this test and the counter's wrap.
    if ((sampleCounter & (coefficientInterval - 1)) != 0 || coefficientsAreCurrent<T>())
        return;
    coefficientEngine.computeOperatingPoint (cutoffNote, resonance, operatingPoint);
    double numerator[3], denominator[3];
    for (int i = 0; i < numStages; ++i)
        if ((used >> i) & 1u)
        {
            // The flat stage index splits into group and position within the group: stage 2 is
            // group 1, position 0, and stage 3 is group 1, position 1. Note the argument order,
            // numerator first here but denominator first in setCoefficients.
            coefficientEngine.computeStageCoefficients (i >> 1, i & 1, operatingPoint, numerator, denominator);
            stages[i]->setCoefficients (denominator, numerator);
        }
    // Stages outside T were not given new sets, so the cache vouches for this topology alone.
    cachedInputsValid = true;
    cachedCutoffNote = cutoffNote;
    cachedResonance = resonance;
    cachedSupercharge = operatingPoint.supercharge;
}

// One frame for all channels. The update comes first, so a frame at an update point already sees
// the new targets being set, and the ramp step comes last, so the channels of a frame share the
// same coefficients.
template <int T, bool limit>
void VcfFilter::render (const float* input) noexcept
{
    constexpr unsigned used = stagesUsedBy (T);

    if constexpr (used != 0)
        updateIfDue<T>();

    // The stages' arithmetic in place (one section each, as BiquadFilter::processSample runs
    // it), with the coefficients and the state held in locals for the sample.
    struct Stage
    {
        float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f;
        float* state = nullptr;
    };
    Stage view[numStages];
    for (int i = 0; i < numStages; ++i)
        if ((used >> i) & 1u)
        {
            // Coefficients are copied because they hold still for the frame, while the state is
            // reached by pointer because each channel writes its pair back.
            const auto& k = stages[i]->getCurrent();
            view[i] = { k.c0, k.c1, k.c2, k.c3, k.c4, stages[i]->getState() != nullptr ? stages[i]->getState()->getPair (0, 0) : nullptr };
        }

    const float inGain = limitInGain, outGain = limitOutGain;
    const int channels = numChannels;
    float* out = output.data();

    const auto channel = [&view, input, out, inGain, outGain] (int c) noexcept
    {
        const auto run = [&view, c, inGain, outGain] (int i, float x) noexcept
        {
            const Stage& k = view[i];
            // A channel's two state values are adjacent: channel 0 has floats 0 and 1, channel 1
            // has floats 2 and 3.
            float* st = k.state + 2 * c;
            const float y = k.c0 * x + st[0];
            // Both new values depend on the old s0, so it is saved before anything is stored.
            // Without the limiter the state matrix is (c3, 1; c4, c3), whose poles are c3 +- sqrt
            // (c4): c3 = 0.9 with c4 = -0.01 gives 0.9 +- 0.1i, a radius of about 0.906.
            const float s0 = st[0];
            float next0 = k.c3 * s0 + k.c1 * x + st[1];
            float next1 = k.c4 * s0 + k.c2 * x + k.c3 * st[1];
            // The limit acts on the stored pair and not on y, so it is first heard in the next
            // frame. Apart from NaN, a stored value cannot exceed outGain in magnitude.
            if constexpr (limit)
            {
                // The state bound of limitState, applied as the state is stored.
                next0 = softClipSelect (inGain * next0) * outGain;
                next1 = softClipSelect (inGain * next1) * outGain;
            }
            st[0] = next0;
            st[1] = next1;
            return y;
        };

        const float x = input[c];
        float y;
        if constexpr (T == single)
            y = run (0, x);
        else if constexpr (T == series2)
            y = run (1, run (0, x));
        else if constexpr (T == series3)
            y = run (2, run (1, run (0, x)));
        else if constexpr (T == series4)
            y = run (3, run (2, run (1, run (0, x))));
        else if constexpr (T == parallel2)
        {
            // Parallel stages each take the frame's input, and their outputs add without scaling:
            // two stages that each return x give 2x.
            const float a = run (0, x);
            y = a + run (1, x);
        }
        else if constexpr (T == parallel3)
        {
            const float a = run (0, x);
            const float b = run (1, x);
            y = a + b + run (2, x);
        }
        else if constexpr (T == parallel4)
        {
            const float a = run (0, x);
            const float b = run (1, x);
            const float d = run (2, x);
            y = a + b + d + run (3, x);
        }
        else if constexpr (T == twoChains)
        {
            // Stage 0 feeds stage 1 and stage 2 feeds stage 3; both chains start from the same
            // input and meet in the sum.
            const float a = run (1, run (0, x));
            y = a + run (3, run (2, x));
        }
        else
        {
            (void) run;
            y = x;
        }
        out[c] = y;
    };

    // Stereo, the usual case, unrolled; the loop would be vectorised over channels to no gain.
    if (channels == 2)
    {
        channel (0);
        channel (1);
    }
    else
    {
        for (int c = 0; c < channels; ++c)
            channel (c);
    }

    if constexpr (used != 0)
    {
        // Ramps belong to the stages, not to the channels, so they move once per frame, after the
        // last channel has used the present set. Stepping inside the channel loop would give the
        // channels different filters.
        for (int i = 0; i < numStages; ++i)
            if (((used >> i) & 1u) != 0 && stages[i]->getRampRemaining() != 0)
                stages[i]->advanceCoefficientRamp();

        sampleCounter = (sampleCounter + 1) & (coefficientInterval - 1);
    }
}

#if defined(__GNUC__) && ! defined(__clang__)
namespace
{
// Four floats operated on together: GCC's portable vector type, lowered to the target's SIMD
// registers (or to scalars where it has none).
typedef float FloatQuad __attribute__ ((vector_size (16)));
typedef int IntQuad __attribute__ ((vector_size (16)));

// softClipSelect (inGain x) x outGain on four lanes, the same selections and values per lane:
// the clamp as one max and one min instruction (x < -2 ? -2 : x is max (-2, x) and x > 2 ? 2 : x
// is min (2, x), a NaN passing either way), and the quarter of the clamped value taken straight
// from x as the clamp of x (inGain / 4) to +-0.5: a power of two scales exactly, so it is the
// same number, and it no longer waits for the clamp. The filter's state goes through this every
// sample, one sample after the other.
inline FloatQuad limitQuad (FloatQuad x, float inGain, float quarterGain, float outGain) noexcept
{
    const FloatQuad low = { -2.0f, -2.0f, -2.0f, -2.0f }, high = { 2.0f, 2.0f, 2.0f, 2.0f };
    const FloatQuad quarterLow = { -0.5f, -0.5f, -0.5f, -0.5f }, quarterHigh = { 0.5f, 0.5f, 0.5f, 0.5f };
    FloatQuad c = x * inGain, quarter = x * quarterGain;
#if defined(__SSE__)
    // The x86 min and max instructions return their second operand when either is NaN, so the
    // signal has to stand second. With the operands swapped a NaN would turn into the bound.
    c = (FloatQuad) _mm_min_ps ((__m128) high, _mm_max_ps ((__m128) low, (__m128) c));
    quarter = (FloatQuad) _mm_min_ps ((__m128) quarterHigh, _mm_max_ps ((__m128) quarterLow, (__m128) quarter));
#else
    c = c < low ? low : c;
    c = c > high ? high : c;
    quarter = quarter < quarterLow ? quarterLow : quarter;
    quarter = quarter > quarterHigh ? quarterHigh : quarter;
#endif
    // Clearing the sign bit of each lane gives the absolute value. With both gains at 1, an input
    // of 3 has c = 2, quarter = 0.75 clamped to 0.5 and magnitude 2, so the result is 2 - 0.5 x 2
    // = 1, as softClipSelect gives.
    const FloatQuad magnitude = (FloatQuad) ((IntQuad) c & (IntQuad) { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff });
    return (c - quarter * magnitude) * outGain;
}
} // namespace

// Stages in series on one channel, the state updates of each pair of stages in one quad: lanes
// 0 and 1 the first stage's next0 and next1, lanes 2 and 3 the second's. Each lane computes what
// run() computes ((c3 s0 + c1 x) + s1, (c4 s0 + c2 x) + c3 s1; 1 x s1 is s1), so the values
// are the same. A third stage without a partner fills its quad with a stage of zeros.
template <int Stages>
void VcfFilter::stepRampRows (int count) noexcept
{
    // What renderRun's sample-by-sample stepping does: each sample with the present sets, then
    // one ramp step of every stage still gliding.
    for (int j = 0; j < count; ++j)
    {
        // A row holds one frame's coefficients, 16 floats per pair of stages: 0 to 3 multiply s0,
        // 4 to 7 multiply the input, 8 to 11 multiply s1, and 12 and 13 are the two c0 values.
        // processSeriesQuads reads the same offsets, so both must change together. renderRun asks
        // for at most 16 rows at a time.
        float* row = rampRows + j * rampRowFloats;
        for (int s = 0; s < Stages; ++s)
        {
            const auto& k = stages[s]->getCurrent();
            float* quad = row + 16 * (s / 2);
            const int lane = 2 * (s & 1);
            quad[lane] = k.c3;
            quad[lane + 1] = k.c4;
            quad[4 + lane] = k.c1;
            quad[4 + lane + 1] = k.c2;
            quad[8 + lane] = 1.0f;
            quad[8 + lane + 1] = k.c3;
            quad[12 + (s & 1)] = k.c0;
        }
        if constexpr (Stages % 2 != 0)
        {
            float* quad = row + 16 * (Stages / 2);
            // The missing partner's lanes are written explicitly because the reader loads whole
            // quads and would otherwise pick up whatever the row held before. The 1 in lane 10
            // does no harm, as it multiplies a state that is zero.
            quad[2] = quad[3] = quad[6] = quad[7] = quad[11] = quad[13] = 0.0f;
            quad[10] = 1.0f;
        }
        // After the last row the stages already hold the sets that belong after the stretch, so
        // the stretch's audio has to take its coefficients from the rows and not from getCurrent.
        for (int s = 0; s < Stages; ++s)
            if (stages[s]->getRampRemaining() != 0)
                stages[s]->advanceCoefficientRamp();
    }
}

// Filters one channel's samples in place, with the state in local quads from start to end.
// Unramped, the sets read at the start serve all count frames, so the caller must not let an
// update point or a ramp step fall inside; Ramped, each frame loads its row, which stepRampRows
// must have filled beforehand.
template <int Stages, bool Ramped>
void VcfFilter::processSeriesQuads (float* x, int count, int channel) noexcept
{
    kr::cpu::dispatch ([&] () KR_ALWAYS_INLINE {
        constexpr int numQuads = (Stages + 1) / 2;
        FloatQuad p[numQuads], q[numQuads], u[numQuads], state[numQuads];
        float c0[2 * numQuads] = {};
        float* pairs[2 * numQuads] = {};
        float zeros[2] = { 0.0f, 0.0f };
        for (int s = 0; s < 2 * numQuads; ++s)
        {
            BiquadFilter::CoefficientSet k {};
            if (s < Stages)
            {
                k = stages[s]->getCurrent();
                pairs[s] = stages[s]->getState()->getPair (0, 0) + 2 * channel;
            }
            else
            {
                // An odd stage count is rounded up to full quads. The padding stage points at a
                // local zero pair, so no real state is read for it.
                k.c0 = k.c1 = k.c2 = k.c3 = k.c4 = 0.0f;
                pairs[s] = zeros;
            }
            c0[s] = k.c0;
            const int lane = 2 * (s & 1);
            p[s / 2][lane] = k.c3;
            p[s / 2][lane + 1] = k.c4;
            q[s / 2][lane] = k.c1;
            q[s / 2][lane + 1] = k.c2;
            u[s / 2][lane] = 1.0f;
            u[s / 2][lane + 1] = k.c3;
            state[s / 2][lane] = pairs[s][0];
            state[s / 2][lane + 1] = pairs[s][1];
        }
        const float inGain = limitInGain, quarterGain = limitInGain * 0.25f, outGain = limitOutGain;

        for (int j = 0; j < count; ++j)
        {
            if constexpr (Ramped)
            {
                const float* row = rampRows + j * rampRowFloats;
                for (int g = 0; g < numQuads; ++g)
                {
                    // Copying by memcpy makes no demand on the alignment of the row, which a
                    // direct vector load would.
                    __builtin_memcpy (&p[g], row + 16 * g, sizeof (p[g]));
                    __builtin_memcpy (&q[g], row + 16 * g + 4, sizeof (q[g]));
                    __builtin_memcpy (&u[g], row + 16 * g + 8, sizeof (u[g]));
                    c0[2 * g] = row[16 * g + 12];
                    c0[2 * g + 1] = row[16 * g + 13];
                }
            }
            // The stage outputs from the old states, stage after stage.
            float y[2 * numQuads + 1];
            y[0] = x[j];
            // This part is serial, since each stage's input is the output of the one before. It
            // must finish before the states change, because it reads the old s0 of each stage, in
            // lane 0 or 2 of its quad.
            for (int s = 0; s < Stages; ++s)
                y[s + 1] = c0[s] * y[s] + state[s / 2][2 * (s & 1)];
            for (int g = 0; g < numQuads; ++g)
            {
                const FloatQuad s0 = __builtin_shuffle (state[g], IntQuad { 0, 0, 2, 2 });
                const FloatQuad s1 = __builtin_shuffle (state[g], IntQuad { 1, 1, 3, 3 });
                // The second stage of a quad takes the first one's output as input. With three
                // stages, quad 0 gets y[0] and y[1], while quad 1 gets y[2] and a zero for the
                // padding lanes.
                const float second = 2 * g + 1 < Stages ? y[2 * g + 1] : 0.0f;
                const FloatQuad inputs = { y[2 * g], y[2 * g], second, second };
                // The shuffles have doubled s0 and s1 within each stage, so one expression yields
                // next0 and next1 of both stages at once.
                const FloatQuad next = p[g] * s0 + q[g] * inputs + u[g] * s1;
                state[g] = limitQuad (next, inGain, quarterGain, outGain);
            }
            x[j] = y[Stages];
        }

        // Until here the stages' own state is out of date. The loop stops at Stages, so the
        // padding pair is dropped.
        for (int s = 0; s < Stages; ++s)
        {
            pairs[s][0] = state[s / 2][2 * (s & 1)];
            pairs[s][1] = state[s / 2][2 * (s & 1) + 1];
        }
    });
}
#endif

// Runs count frames starting at first with one fixed coefficient set per stage. It neither
// updates, steps ramps nor moves the counter; renderRun does that and picks count so that the sets
// really do hold still.
template <int T>
void VcfFilter::processFrames (float* const* data, int numData, int first, int count) noexcept
{
    constexpr unsigned used = stagesUsedBy (T);
    const float inGain = limitInGain, outGain = limitOutGain;

#if defined(__GNUC__) && ! defined(__clang__)
    if constexpr (T == series2 || T == series3 || T == series4)
    {
        constexpr int numSeries = T == series2 ? 2 : (T == series3 ? 3 : 4);
        for (int c = 0; c < numData; ++c)
        {
            processSeriesQuads<numSeries, false> (data[c] + first, count, c);
            // getOutput reports the last frame of a run, as it would after single-frame calls. An
            // empty run leaves the earlier output in place.
            if (count > 0)
                output[(size_t) c] = data[c][first + count - 1];
        }
        return;
    }
#endif

    // One channel at a time through all frames, coefficients and states in locals: each frame
    // sees the arithmetic of render<T, true>.
    for (int c = 0; c < numData; ++c)
    {
        struct Stage
        {
            float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f, s0 = 0.0f, s1 = 0.0f;
        };
        Stage k[numStages];
        for (int i = 0; i < numStages; ++i)
            if ((used >> i) & 1u)
            {
                const auto& set = stages[i]->getCurrent();
                const float* st = stages[i]->getState()->getPair (0, 0) + 2 * c;
                k[i] = { set.c0, set.c1, set.c2, set.c3, set.c4, st[0], st[1] };
            }

        const auto run = [inGain, outGain] (Stage& s, float x) noexcept
        {
            const float y = s.c0 * x + s.s0;
            const float next0 = s.c3 * s.s0 + s.c1 * x + s.s1;
            const float next1 = s.c4 * s.s0 + s.c2 * x + s.c3 * s.s1;
            // Both next values are ready before either is stored, since next1 still needs the old
            // s0.
            s.s0 = softClipSelect (inGain * next0) * outGain;
            s.s1 = softClipSelect (inGain * next1) * outGain;
            return y;
        };

        float* x = data[c] + first;
        for (int j = 0; j < count; ++j)
        {
            const float in = x[j];
            float y;
            if constexpr (T == single)
                y = run (k[0], in);
            else if constexpr (T == series2)
                y = run (k[1], run (k[0], in));
            else if constexpr (T == series3)
                y = run (k[2], run (k[1], run (k[0], in)));
            else if constexpr (T == series4)
                y = run (k[3], run (k[2], run (k[1], run (k[0], in))));
            else if constexpr (T == parallel2)
            {
                const float a = run (k[0], in);
                y = a + run (k[1], in);
            }
            else if constexpr (T == parallel3)
            {
                const float a = run (k[0], in);
                const float b = run (k[1], in);
                y = a + b + run (k[2], in);
            }
            else if constexpr (T == parallel4)
            {
                const float a = run (k[0], in);
                const float b = run (k[1], in);
                const float d = run (k[2], in);
                y = a + b + d + run (k[3], in);
            }
            else if constexpr (T == twoChains)
            {
                const float a = run (k[1], run (k[0], in));
                y = a + run (k[3], run (k[2], in));
            }
            else
            {
                (void) run;
                y = in;
            }
            x[j] = y;
        }

        for (int i = 0; i < numStages; ++i)
            if ((used >> i) & 1u)
            {
                // The states were kept in locals for speed, so they go back to the stage now,
                // where the next stretch, a frame call or copyChannelState will look for them.
                float* st = stages[i]->getState()->getPair (0, 0) + 2 * c;
                st[0] = k[i].s0;
                st[1] = k[i].s1;
            }
        if (count > 0)
            output[(size_t) c] = x[count - 1];
    }
}

// Cuts the block into stretches within which no update falls. With the counter at 10 and 40 frames
// to go and no ramp running, the stretches are 6, 16, 16 and 2 frames, and the counter ends at 2.
template <int T>
void VcfFilter::renderRun (float* const* data, int numData, int count) noexcept
{
    kr::cpu::dispatch ([&] () KR_ALWAYS_INLINE {
        constexpr unsigned used = stagesUsedBy (T);
        if constexpr (used == 0)
        {
            // Bypass leaves the samples as they are and does not move the counter, just as render
            // does for a topology without stages.
            for (int c = 0; c < numData && count > 0; ++c)
                output[(size_t) c] = data[c][count - 1];
            return;
        }

        for (int j = 0; j < count;)
        {
            updateIfDue<T>();
            // Checked after updateIfDue, because the update itself can start a ramp. One gliding
            // stage is enough to put the whole topology on the ramped path.
            bool ramping = false;
            for (int i = 0; i < numStages; ++i)
                if (((used >> i) & 1u) != 0 && stages[i]->getRampRemaining() != 0)
                    ramping = true;

            // A gliding set moves every frame; a resting one holds until the next update point.
            const int toUpdate = (int) (coefficientInterval - (sampleCounter & (coefficientInterval - 1)));
    #if defined(__GNUC__) && ! defined(__clang__)
            if constexpr (T == series2 || T == series3 || T == series4)
            {
                // Stages in series step their ramps up to the next update point first and then run
                // the stretch frame after frame with each frame's sets: no other update falls in it.
                if (ramping)
                {
                    constexpr int numSeries = T == series2 ? 2 : (T == series3 ? 3 : 4);
                    const int length = std::min (count - j, toUpdate);
                    // The rows are filled once and then read by each channel, so all channels
                    // follow the same glide and the ramps advance once per frame, however many
                    // channels there are.
                    stepRampRows<numSeries> (length);
                    for (int c = 0; c < numData; ++c)
                    {
                        processSeriesQuads<numSeries, true> (data[c] + j, length, c);
                        // The index is valid because length is at least 1: j is below count and
                        // toUpdate is never 0.
                        output[(size_t) c] = data[c][j + length - 1];
                    }
                    sampleCounter = (sampleCounter + (uint32_t) length) & (coefficientInterval - 1);
                    j += length;
                    continue;
                }
            }
    #endif
            // Without precomputed rows a ramp forces stretches of one frame, so that the step
            // below comes between any two frames.
            const int length = ramping ? 1 : std::min (count - j, toUpdate);
            processFrames<T> (data, numData, j, length);
            if (ramping)
                for (int i = 0; i < numStages; ++i)
                    if (((used >> i) & 1u) != 0 && stages[i]->getRampRemaining() != 0)
                        stages[i]->advanceCoefficientRamp();
            sampleCounter = (sampleCounter + (uint32_t) length) & (coefficientInterval - 1);
            j += length;
        }
    });
}

// A topology added to the enum needs a case here, in routineFor and in stagesUsedBy, and a branch
// in render and processFrames; where one is left out, the signal passes through unfiltered.
VcfFilter::RunRoutine VcfFilter::runRoutineFor (int t) noexcept
{
    switch (t)
    {
        case single: return &VcfFilter::renderRun<single>;
        case series2: return &VcfFilter::renderRun<series2>;
        case series3: return &VcfFilter::renderRun<series3>;
        case series4: return &VcfFilter::renderRun<series4>;
        case parallel2: return &VcfFilter::renderRun<parallel2>;
        case parallel3: return &VcfFilter::renderRun<parallel3>;
        case parallel4: return &VcfFilter::renderRun<parallel4>;
        case twoChains: return &VcfFilter::renderRun<twoChains>;
        default: return &VcfFilter::renderRun<bypass>;
    }
}

void VcfFilter::processLimitedRun (float* const* data, int numData, int count, float inGain, float outGain) noexcept
{
    // The gains travel through members so that frame and run routines keep short, uniform
    // signatures; they have to be stored before the routine is called.
    limitInGain = inGain;
    limitOutGain = outGain;
    if (maxChannels == 0)
        return;
    // With numData of 1 channel 0 moves on alone, so equality can no longer be assumed until
    // copyChannelState or reset restores it.
    statesMatch = false;
    (this->*runRoutine) (data, std::min (numData, (int) numChannels), count);
}

bool VcfFilter::channelStatesEqual (int a, int b) const noexcept
{
    if (a >= numChannels || b >= numChannels)
        return false;
    // The flag speaks of channels 0 and 1 alone, so with room for more channels the states are
    // compared one by one.
    if (statesMatch && maxChannels <= 2)
        return true;
    const unsigned used = stagesUsedBy (topology);
    for (int i = 0; i < numStages; ++i)
    {
        if (((used >> i) & 1u) == 0)
            continue;
        const auto* state = stages[i]->getState();
        const float* pa = state->getPair (0, 0) + 2 * a;
        const float* pb = state->getPair (0, 0) + 2 * b;
        // An exact comparison: a NaN makes the channels unequal, even if both hold it. In bypass
        // no stage is visited and the answer is true.
        if (pa[0] != pb[0] || pa[1] != pb[1])
            return false;
    }
    return true;
}

void VcfFilter::copyChannelState (int from, int to) noexcept
{
    if (from >= numChannels || to >= numChannels)
        return;
    const unsigned used = stagesUsedBy (topology);
    for (int i = 0; i < numStages; ++i)
    {
        if (((used >> i) & 1u) == 0)
            continue;
        float* pair = stages[i]->getState()->getPair (0, 0);
        pair[2 * to] = pair[2 * from];
        pair[2 * to + 1] = pair[2 * from + 1];
    }
    // The output value goes along, so getOutput also shows the copied channel as equal.
    output[(size_t) to] = output[(size_t) from];
    statesMatch = maxChannels <= 2;
}

template <bool limit>
VcfFilter::RenderRoutine VcfFilter::routineFor (int t) noexcept
{
    switch (t)
    {
        case single: return &VcfFilter::render<single, limit>;
        case series2: return &VcfFilter::render<series2, limit>;
        case series3: return &VcfFilter::render<series3, limit>;
        case series4: return &VcfFilter::render<series4, limit>;
        case parallel2: return &VcfFilter::render<parallel2, limit>;
        case parallel3: return &VcfFilter::render<parallel3, limit>;
        case parallel4: return &VcfFilter::render<parallel4, limit>;
        case twoChains: return &VcfFilter::render<twoChains, limit>;
        default: return &VcfFilter::render<bypass, limit>;
    }
}

int VcfFilter::topologyOf (int typeIndex) noexcept
{
    // A stage counts as present when both its numerator and denominator entries are non-negative,
    // and as absent when both are negative. One with just one of them is neither, so it fits no
    // pattern that tests it.
    const auto& r = CDSP::VCFFiltercoef::typeRecord (typeIndex);
    auto present = [&r] (int g, int s)
    { return r.group[g].stage[s].numerator >= 0 && r.group[g].stage[s].denominator >= 0; };
    auto absent = [&r] (int g, int s)
    { return r.group[g].stage[s].numerator < 0 && r.group[g].stage[s].denominator < 0; };

    const bool G = r.groupsInSeries != 0;
    const bool A = r.group[0].stagesInSeries != 0;
    const bool B = r.group[1].stagesInSeries != 0;
    const bool p00 = present (0, 0), p01 = present (0, 1), p10 = present (1, 0), p11 = present (1, 1);
    const bool a00 = absent (0, 0), a01 = absent (0, 1), a10 = absent (1, 0), a11 = absent (1, 1);

    // The patterns are exact and exclude one another, so their order does not matter. A record
    // that fits none, such as parallel pairs placed in series, is treated as bypass.
    if (G && A && B && a00 && a01 && a10 && a11)
        return bypass;
    if (G && A && B && p00 && a01 && a10 && a11)
        return single;
    if (G && A && B && p00 && p01 && a10 && a11)
        return series2;
    if (G && A && B && p00 && p01 && p10 && a11)
        return series3;
    if (G && A && B && p00 && p01 && p10 && p11)
        return series4;
    // Group 0 adds its two stages and the empty group 1 follows in series, so the sum alone
    // remains.
    if (G && ! A && B && p00 && p01 && a10 && a11)
        return parallel2;
    // Here the groups are parallel while the stages inside each are in series, which makes two
    // chains of two.
    if (! G && A && B && p00 && p01 && p10 && p11)
        return twoChains;
    if (! G && ! A && ! B && p00 && p01 && p10 && p11)
        return parallel4;
    if (! G && ! A && B && p00 && p01 && p10 && a11)
        return parallel3;
    return bypass;
}

// The topology and routines are switched before the coefficients are computed, and reset comes
// last so that the stages jump to the new type's sets instead of gliding from the old ones.
// Choosing the current type again returns early and keeps the ringing state.
void VcfFilter::setType (int typeIndex)
{
    const int index = std::clamp (typeIndex, 0, CDSP::VCFFiltercoef::numTypes - 1);
    if (index == operatingPoint.typeIndex)
        return;

    operatingPoint.typeIndex = (uint8_t) index;
    topology = topologyOf (index);
    renderRoutine = routineFor<false> (topology);
    limitedRoutine = routineFor<true> (topology);
    runRoutine = runRoutineFor (topology);
    updateCoefficients();
    reset();
}

// Just records the flag. The next update point sees that it differs from the cached one and
// computes new targets, so switching it in mid-note is smooth.
void VcfFilter::setSupercharge (bool on) noexcept
{
    const uint8_t flag = on ? 1 : 0;
    if (flag != operatingPoint.supercharge)
        operatingPoint.supercharge = flag;
}

void VcfFilter::updateCoefficients()
{
    // Leaving the cache invalid makes the next due update recompute even if the inputs stay the
    // same.
    cachedInputsValid = false;
    coefficientEngine.computeOperatingPoint (cutoffNote, resonance, operatingPoint);
    double numerator[3], denominator[3];
    for (int i = 0; i < numStages; ++i)
    {
        // The ramp length must be in place before setCoefficients, so that a glide to the new set
        // spans one update interval.
        if (stages[i]->getRampLength() != coefficientInterval)
            stages[i]->setRampLength (coefficientInterval);
        coefficientEngine.computeStageCoefficients (i >> 1, i & 1, operatingPoint, numerator, denominator);
        stages[i]->setCoefficients (denominator, numerator);
    }
}

void VcfFilter::reset()
{
    cachedInputsValid = false;
    std::fill (output.begin(), output.end(), 0.0f);
    for (auto& stage : stages)
        stage->reset();
    // Counter 0 makes the next filtered frame an update point, so cutoff or resonance changes made
    // meanwhile take effect at once.
    sampleCounter = 0;
    statesMatch = true;
}

void VcfFilter::setSampleRate (float fs)
{
    if (kr::approximatelyEqual (fs, sampleRate))
        return;

    // Zero and negative rates are stored as 1. The engine must know the rate before the
    // coefficients are computed from it.
    sampleRate = std::max (1.0f, fs);
    coefficientEngine.setSampleRate (sampleRate);
    updateCoefficients();
    reset();
}

void VcfFilter::setNumChannels (int n)
{
    n = std::clamp (n, 0, (int) maxChannels);
    if (n == numChannels)
        return;

    // The output keeps its full size; just the number of values in use changes.
    numChannels = (uint8_t) n;
    for (auto& stage : stages)
        stage->setNumChannels (n);
    reset();
}

void VcfFilter::processWithMix (const float* input, float mix) noexcept
{
    if (! enabled)
    {
        // While disabled, the states, ramps and counter stand still, so enabling the filter again
        // resumes from where it stopped unless reset is called.
        std::copy (input, input + numChannels, output.begin());
        return;
    }

    statesMatch = false;
    (this->*renderRoutine) (input);
    // The dry value is read after filtering, so input must not point into the output buffer, or
    // the result would be mixed with itself. With mix 0.25, an input of 1 and a filtered 0 give
    // 0.75.
    if (mix < 1.0f)
        for (int c = 0; c < numChannels; ++c)
            output[(size_t) c] = (1.0f - mix) * input[c] + mix * output[(size_t) c];
}

void VcfFilter::processLimited (const float* input, float inGain, float outGain) noexcept
{
    limitInGain = inGain;
    limitOutGain = outGain;
    statesMatch = false;
    (this->*limitedRoutine) (input);
}

void VcfFilter::limitState (float inGain, float outGain) noexcept
{
    if (! enabled)
        return;
    statesMatch = false;

    // Stages outside the topology are never processed, so their state stays zero (every type
    // change clears it) and limiting it would leave it zero: only the stages in use are visited.
    const unsigned used = stagesUsedBy (topology);
    for (int i = 0; i < numStages; ++i)
    {
        if (((used >> i) & 1u) == 0)
            continue;

        auto* state = stages[i]->getState();
        if (state == nullptr)
            continue;

        // The pairs of the active channels of a section lie side by side.
        const int count = 2 * stages[i]->getNumChannels();
        // All sections of a stage are limited here, while processLimited works on section 0 alone,
        // so the two agree for stages of one section. In stereo each section has four values to
        // limit.
        const int sections = stages[i]->getNumSections();
        for (int section = 0; section < sections; ++section)
        {
            float* values = state->getPair (section, 0);
            for (int k = 0; k < count; ++k)
                values[k] = softClipSelect (inGain * values[k]) * outGain;
        }
    }
}
