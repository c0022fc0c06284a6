#pragma once

#include <core/PluginParameter.h>

class PluginParameterClipboard;

#include <array>

/** The parameters of one band position: pointers into the processor's
    parameter list (the list owns them), so the layout queries, the parameter
    application and the editor reach a band's controls without searching.
    Per-curve parameters are indexed by curve number - 1. */
struct BandParameterSet
{
    static constexpr int maxCurves = 2;

    int numCurves = maxCurves;
    int bandIndex = -1;

    PluginParameter* makeup = nullptr;
    PluginParameter* attack = nullptr;
    PluginParameter* release = nullptr;
    PluginParameter* autoRelease = nullptr;
    PluginParameter* curveSelect = nullptr;
    PluginParameter* enable = nullptr;
    PluginParameter* midSide = nullptr;
    PluginParameter* saturationAmount = nullptr;
    PluginParameter* saturationDrive = nullptr;
    PluginParameter* externalSideChain = nullptr;
    PluginParameter* compDrive = nullptr;
    PluginParameter* compLink = nullptr;

    std::array<PluginParameter*, maxCurves> threshold {};
    std::array<PluginParameter*, maxCurves> ratio {};
    std::array<PluginParameter*, maxCurves> range {};
    std::array<PluginParameter*, maxCurves> mode {};
    std::array<PluginParameter*, maxCurves> knee {};

    /** True when every pointer is set (the processor has filled the record). */
    bool isComplete() const noexcept;

    /** The source id under which band settings travel on the clipboard. */
    static constexpr const char* clipboardSourceId = "BandParameters";

    /** Block order: the twelve single parameters as declared above, then per
        curve threshold, ratio, range, mode and knee. The position of a
        parameter on the clipboard is the number of non-null parameters before
        it in this order, so a null pointer shifts the later positions. */
    template <typename Function>
    void forEachInBlockOrder (Function&& function) const
    {
        for (auto* p : { makeup, attack, release, autoRelease, curveSelect, enable, midSide,
                         saturationAmount, saturationDrive, externalSideChain, compDrive, compLink })
            function (p);

        for (int k = 0; k < juce::jmin (numCurves, maxCurves); ++k)
            for (auto* p : { threshold[(size_t) k], ratio[(size_t) k], range[(size_t) k], mode[(size_t) k], knee[(size_t) k] })
                function (p);
    }

    /** Sets each parameter to the step of the parameter in the same place of
        the source; places where either pointer is null are skipped. Unchanged
        steps are not written. Message thread. */
    void copyFrom (const BandParameterSet& source);

    /** Stores every step under "BandParameters" at its block position. */
    void copyToClipboard (PluginParameterClipboard& clipboard) const;

    /** Sets every parameter that has a value under "BandParameters" at its
        block position; nothing happens before the first copy. */
    void pasteFromClipboard (PluginParameterClipboard& clipboard) const;

    /** Every parameter to its default step; those at it are not written. */
    void resetToDefaults() const;
};

/** The editor's name for the same record: a band's parameters as one block. */
using BandParameterBlock = BandParameterSet;
