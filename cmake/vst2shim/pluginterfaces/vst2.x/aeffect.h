// Maps the VST2 header name that JUCE's VST2 wrapper expects onto the free
// VST2-compatible header from Debian's fst-dev package.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
