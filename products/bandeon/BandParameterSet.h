#pragma once

#include <core/PluginParameter.h>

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
};

/** The editor's name for the same record: a band's parameters as one block. */
using BandParameterBlock = BandParameterSet;
