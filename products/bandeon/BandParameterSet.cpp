#include "BandParameterSet.h"

bool BandParameterSet::isComplete() const noexcept
{
    for (const auto* p : { makeup, attack, release, autoRelease, curveSelect, enable, midSide,
                           saturationAmount, saturationDrive, externalSideChain, compDrive, compLink })
        if (p == nullptr)
            return false;

    for (int k = 0; k < numCurves; ++k)
        if (threshold[(size_t) k] == nullptr || ratio[(size_t) k] == nullptr || range[(size_t) k] == nullptr
            || mode[(size_t) k] == nullptr || knee[(size_t) k] == nullptr)
            return false;

    return bandIndex >= 0;
}
