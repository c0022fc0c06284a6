#pragma once

#include "BassoriaSlots.h"

#include <core/ParameterRow.h>
#include <core/PluginParameter.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The synthesizer's parameter table: every parameter's identifier, name, unit,
    steps, range, default, scale, global flag and version hint by slot, and the
    group tree that fixes the host order.

    The identifiers are the attribute names of the program files, so they are
    part of the file format and never change. */
class BassoriaParameterTable
{
public:
    using Row = ParameterRow;

    using Slots = std::array<PluginParameter*, BassoriaSlots::numSlots>;

    /** The rows by slot. */
    static const std::array<Row, BassoriaSlots::numSlots>& getRows();

    /** Creates all parameters, stores each at its slot and adds the groups to
        the processor in host order. Called once, by the processor's constructor. */
    static void createParameters (juce::AudioProcessor& processor, Slots& slots);

    /** Attaches the value labels (MIDI channel, waveforms, noise and filter
        types, play mode, LFO waves) once all parameters exist. */
    static void attachValueLabels (const Slots& slots);
};
