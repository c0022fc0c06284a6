#pragma once

// A VST2 library loaded the way a VST2 host loads it: dlopen, the entry point
// VSTPluginMain given a host callback that answers only the host version, the
// dispatcher, and on the way out effClose and dlclose.
#include <pluginterfaces/fst/aeffectx.h>

#include <cstdint>

#include <dlfcn.h>

namespace krtest
{
/** A four-character code as the VST2 interface writes it ("VstP", "PreS"). */
constexpr int32_t fourCharacterCode (const char* code)
{
    return (int32_t) (((uint32_t) (uint8_t) code[0] << 24) | ((uint32_t) (uint8_t) code[1] << 16)
                      | ((uint32_t) (uint8_t) code[2] << 8) | (uint32_t) (uint8_t) code[3]);
}

struct Vst2Library
{
    /** With openEffect, effOpen is sent once the effect exists. */
    Vst2Library (const char* path, bool openEffect)
    {
        handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;
        if (auto entry = reinterpret_cast<EntryPoint> (dlsym (handle, "VSTPluginMain")))
            effect = entry (reinterpret_cast<audioMasterCallback> (&hostCallback));
        if (effect != nullptr && openEffect)
            call (effOpen);
    }

    ~Vst2Library()
    {
        if (effect != nullptr)
            call (effClose);
        if (handle != nullptr)
            dlclose (handle);
    }

    VstIntPtr call (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    void* handle = nullptr;
    AEffect* effect = nullptr;

    Vst2Library (const Vst2Library&) = delete;
    Vst2Library& operator= (const Vst2Library&) = delete;

private:
    using EntryPoint = AEffect* (*) (audioMasterCallback);

    static VstIntPtr hostCallback (AEffect*, int opcode, int, VstIntPtr, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }
};
} // namespace krtest
