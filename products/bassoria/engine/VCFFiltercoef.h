#pragma once

#include <cstdint>

namespace CDSP
{
/** One second-order stage of a filter type: indices of its analog numerator and denominator
    prototypes (-1: no stage). */
struct VcfStageRecord
{
    int32_t numerator;
    int32_t denominator;
    int32_t oscillatesUnderSupercharge; // descriptive: the stage's limit is lossless
};

struct VcfGroupRecord
{
    uint8_t kindCode;       // descriptive only
    uint8_t stagesInSeries; // 1: stage 1 follows stage 0; 0: both take the group input, outputs summed
    VcfStageRecord stage[2];
};

struct VcfTypeRecord
{
    char name[64];
    uint8_t groupsInSeries;     // 1: group 1 follows group 0; 0: both take the input, outputs summed
    uint8_t superchargeAllowed; // the response function applies the supercharge blend
    VcfGroupRecord group[2];
};

/** Where a filter currently works: type, supercharge, cutoff and the two resonance rows. */
struct VcfOperatingPoint
{
    uint8_t typeIndex = 255;
    uint8_t supercharge = 0;
    double cutoffHz = 0.0;
    int32_t rowLow = 0;
    int32_t rowHigh = 0;
    double rowFraction = 0.0;
};

/** Truncates towards zero and steps down by one where that lies above the argument. */
double floorAsDouble (double x) noexcept;

/** Divides the p^2 coefficients by x^2 and the p coefficients by x (triples are p^2, p, 1). */
void scalePrototypeSection (double x, double numerator[3], double denominator[3]) noexcept;

/** Maps an analog section (triples p^2, p, 1) to a digital biquad by p -> K (1 - 1/z) / (1 + 1/z).
    Outputs are (b0, b1, b2) and (1, a1, a2). */
void bilinearTransformSection (const double analogNumerator[3], const double analogDenominator[3], double K,
                               double digitalNumerator[3], double digitalDenominator[3]) noexcept;

/** Coefficient engine of the multimode filter.

    Turns a cutoff note and a resonance into digital biquad coefficients for each stage of one of 21
    filter types. The analog prototypes are tabulated at 37 resonance rows; coefficients are
    interpolated between the two nearest rows, optionally blended towards a supercharge limit,
    scaled to the cutoff and mapped with a bilinear transform prewarped at the cutoff. Holds only the
    sample rate; the tables are constant and shared, so getResponseDb may run on any thread.
*/
class VCFFiltercoef
{
public:
    static constexpr int numTypes = 21;
    static constexpr int numRows = 37;
    static constexpr int numDenominators = 25;
    static constexpr int numNumerators = 27;

    VCFFiltercoef() = default;
    virtual ~VCFFiltercoef() = default;

    void setSampleRate (float fs) noexcept { sampleRate = fs; }
    float getSampleRate() const noexcept { return sampleRate; }

    /** Writes cutoffHz and the resonance rows of point; returns rowLow. */
    int computeOperatingPoint (double note, double resonance, VcfOperatingPoint& point) const noexcept;

    /** The digital biquad of stage S group.stage at point: numerator (b0, b1, b2), denominator (1, a1, a2). */
    void computeStageCoefficients (int group, int stage, const VcfOperatingPoint& point,
                                   double numerator[3], double denominator[3]) const noexcept;

    /** Magnitude in dB, 10 log10 (|H|^2 + 1e-12), of the analog model of a type (0..20) at count
        frequencies given relative to the cutoff. */
    static void getResponseDb (int type, float resonance, bool supercharge, const float* relativeFrequency,
                               int count, float* outDb) noexcept;

    static const VcfTypeRecord& typeRecord (int index) noexcept;
    static bool stageExists (int type, int group, int stage) noexcept;
    static bool groupExists (int type, int group) noexcept;
    static bool groupsInSeries (int type) noexcept;
    static bool stagesInSeries (int type, int group) noexcept;
    static bool superchargeAllowed (int type) noexcept;

    /** Prototype triples (p^2, p, 1) of a row (0..36), and the supercharge limits. */
    static const double* denominatorPrototype (int index, int row) noexcept;
    static const double* numeratorPrototype (int index, int row) noexcept;
    static const double* superchargeLimit (int index) noexcept;

private:
    float sampleRate = 44100.0f;
};
} // namespace CDSP
