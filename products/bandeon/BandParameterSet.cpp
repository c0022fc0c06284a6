/*
 * Moves the settings of a band as a whole: to another band, to and from the clipboard, or back to
 * the defaults. Copying between bands pairs the parameters member by member, while the clipboard
 * and the reset walk them in block order. No method here replaces a pointer, so a band keeps its
 * own parameter objects.
 */
#include "BandParameterSet.h"

#include <core/PluginParameterClipboard.h>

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

    // createParameters sets bandIndex first and compDrive and compLink last, so a half-built
    // record already fails on the pointers above.
    return bandIndex >= 0;
}

// Steps can be copied without conversion because createParameters gives a member the same range
// and step count in all bands. bandIndex and numCurves stay as they are.
void BandParameterSet::copyFrom (const BandParameterSet& source)
{
    const auto copyOne = [] (PluginParameter* to, const PluginParameter* from)
    {
        if (to != nullptr && from != nullptr)
            to->setStepIndex (from->getStepIndex());
    };

    copyOne (makeup, source.makeup);
    copyOne (attack, source.attack);
    copyOne (release, source.release);
    copyOne (autoRelease, source.autoRelease);
    copyOne (curveSelect, source.curveSelect);
    copyOne (enable, source.enable);
    copyOne (midSide, source.midSide);
    copyOne (saturationAmount, source.saturationAmount);
    copyOne (saturationDrive, source.saturationDrive);
    copyOne (externalSideChain, source.externalSideChain);
    copyOne (compDrive, source.compDrive);
    copyOne (compLink, source.compLink);

    for (int k = 0; k < juce::jmin (numCurves, maxCurves); ++k)
    {
        const auto i = (size_t) k;
        copyOne (threshold[i], source.threshold[i]);
        copyOne (ratio[i], source.ratio[i]);
        copyOne (range[i], source.range[i]);
        copyOne (mode[i], source.mode[i]);
        copyOne (knee[i], source.knee[i]);
    }
}

void BandParameterSet::copyToClipboard (PluginParameterClipboard& clipboard) const
{
    // With two curves and no null pointer the positions run from 0 to 21: curve 1 starts at 12,
    // curve 2 at 17. pasteFromClipboard has to count in the same way.
    int position = 0;
    forEachInBlockOrder ([&] (PluginParameter* p)
                         {
                             if (p != nullptr)
                                 clipboard.storeParameter (*p, position++, clipboardSourceId);
                         });
}

void BandParameterSet::pasteFromClipboard (PluginParameterClipboard& clipboard) const
{
    int position = 0;
    forEachInBlockOrder ([&] (PluginParameter* p)
                         {
                             if (p != nullptr)
                                 clipboard.recallParameter (*p, position++, clipboardSourceId);
                         });
}

void BandParameterSet::resetToDefaults() const
{
    forEachInBlockOrder ([] (PluginParameter* p)
                         {
                             if (p != nullptr)
                                 p->resetToDefault();
                         });
}
