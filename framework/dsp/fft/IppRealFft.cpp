#include "IppRealFft.h"

#include <fftw3.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

struct IppRealFft::Plans
{
    fftwf_plan forwardPlan = nullptr;
    fftwf_plan inversePlan = nullptr;
};

namespace
{
// FFTW's planner is not thread-safe; executing a finished plan is. Plans are
// kept for the life of the process, one pair per size.
struct PlanRegistry
{
    std::mutex lock;
    std::map<int, std::unique_ptr<IppRealFft::Plans>> bySize;

    ~PlanRegistry()
    {
        for (auto& entry : bySize)
        {
            fftwf_destroy_plan (entry.second->forwardPlan);
            fftwf_destroy_plan (entry.second->inversePlan);
        }
    }
};

PlanRegistry& getRegistry()
{
    static PlanRegistry registry;
    return registry;
}

int safeSize (int n) noexcept { return n < 1 ? 1 : n; }

const IppRealFft::Plans* findOrCreatePlans (int n)
{
    auto& registry = getRegistry();
    const std::lock_guard<std::mutex> guard (registry.lock);

    auto found = registry.bySize.find (n);
    if (found != registry.bySize.end())
        return found->second.get();

    // Estimated plans: about a millisecond to make and within some 10 % of measured
    // ones at audio sizes, where measuring would hold a plug-in's construction up
    // for a second and more. Planning happens on private aligned arrays.
    auto* real = fftwf_alloc_real (static_cast<size_t> (n) + 2);
    auto* bins = fftwf_alloc_complex (static_cast<size_t> (n) / 2 + 1);
    auto plans = std::make_unique<IppRealFft::Plans>();
    plans->forwardPlan = fftwf_plan_dft_r2c_1d (n, real, bins, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    plans->inversePlan = fftwf_plan_dft_c2r_1d (n, bins, real, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    fftwf_free (real);
    fftwf_free (bins);

    auto* result = plans.get();
    registry.bySize.emplace (n, std::move (plans));
    return result;
}
} // namespace

void IppRealFft::preparePlans (const int* sizes, int numSizes)
{
    for (int i = 0; i < numSizes; ++i)
        findOrCreatePlans (safeSize (sizes[i]));
}

IppRealFft::IppRealFft (int fftSize)
    : size (static_cast<uint32_t> (safeSize (fftSize)))
    , order (static_cast<uint8_t> (std::log2 (static_cast<double> (safeSize (fftSize))) + 0.5))
    , inverseSize (1.0f / static_cast<float> (safeSize (fftSize)))
{
    const int n = static_cast<int> (size);
    realScratch = fftwf_alloc_real (static_cast<size_t> (n) + 2);
    complexScratch = reinterpret_cast<float*> (fftwf_alloc_complex (static_cast<size_t> (n) / 2 + 1));
    for (int i = 0; i < n + 2; ++i)
        realScratch[i] = 0.0f;
    for (int i = 0; i < n + 2; ++i)
        complexScratch[i] = 0.0f;
    plans = findOrCreatePlans (n);
}

IppRealFft::~IppRealFft()
{
    fftwf_free (realScratch);
    fftwf_free (complexScratch);
}

void IppRealFft::forward (float* data) noexcept
{
    const uint32_t n = size;
    if (n < 2)
        return;

    // The new-array interface needs the SIMD alignment the plan was made with.
    float* input = data;
    if (fftwf_alignment_of (data) != 0)
    {
        for (uint32_t i = 0; i < n; ++i)
            realScratch[i] = data[i];
        input = realScratch;
    }

    fftwf_execute_dft_r2c (plans->forwardPlan, input, reinterpret_cast<fftwf_complex*> (complexScratch));

    const float* bins = complexScratch;
    const uint32_t half = n / 2;
    data[0] = bins[0];
    data[1] = bins[2 * half];
    // An odd length has no room for its last imaginary part; nothing is written
    // beyond the caller's N values.
    for (uint32_t k = 1; k < half; ++k)
    {
        data[2 * k] = bins[2 * k];
        data[2 * k + 1] = bins[2 * k + 1];
    }
}

void IppRealFft::multiply (float* data, int count, float factor) noexcept
{
    for (int i = 0; i < count; ++i)
        data[i] *= factor;
}

void IppRealFft::forwardScaled (float* data) noexcept
{
    forward (data);
    multiply (data, static_cast<int> (size), inverseSize);
}

void IppRealFft::inverse (float* data) noexcept
{
    const uint32_t n = size;
    if (n < 2)
        return;

    float* bins = complexScratch;
    const uint32_t half = n / 2;
    bins[0] = data[0];
    bins[1] = 0.0f;
    bins[2 * half] = data[1];
    bins[2 * half + 1] = 0.0f;
    for (uint32_t k = 1; k < half; ++k)
    {
        bins[2 * k] = data[2 * k];
        bins[2 * k + 1] = data[2 * k + 1];
    }

    if (fftwf_alignment_of (data) == 0)
    {
        fftwf_execute_dft_c2r (plans->inversePlan, reinterpret_cast<fftwf_complex*> (bins), data);
        return;
    }

    fftwf_execute_dft_c2r (plans->inversePlan, reinterpret_cast<fftwf_complex*> (bins), realScratch);
    for (uint32_t i = 0; i < n; ++i)
        data[i] = realScratch[i];
}
