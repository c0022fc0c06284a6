/*
 * Holds each program's steps in a vector sized by the constructor, with the two texts beside it in
 * fixed buffers. Both setters go through copyText, whose zero fill keeps the texts terminated, and
 * operator== relies on that when it calls strcmp.
 */
#include "PluginProgram.h"

#include <cstring>

PluginProgram::PluginProgram (unsigned int numValues)
    : values (numValues, 0)
{
}

bool PluginProgram::copyFrom (const PluginProgram& other)
{
    if (other.values.size() != values.size())
        return false;

    if (&other != this)
    {
        values = other.values;
        std::memcpy (name, other.name, nameCapacity);
        std::memcpy (category, other.category, categoryCapacity);
    }

    return true;
}

void PluginProgram::copyText (char* destination, unsigned int capacity, const char* text)
{
    if (text == nullptr)
        return;

    unsigned int i = 0;
    for (; i + 1 < capacity && text[i] != 0; ++i)
        destination[i] = text[i];

    // The loop stops at capacity - 1 at the latest, so at least one zero is written: 70 characters
    // into 64 bytes keep 63, and byte 63 becomes 0.
    std::memset (destination + i, 0, capacity - i);
}

void PluginProgram::setName (const char* text)
{
    copyText (name, nameCapacity, text);
}

void PluginProgram::setCategory (const char* text)
{
    copyText (category, categoryCapacity, text);
}

uint16_t PluginProgram::getValue (unsigned int index) const noexcept
{
    return index < values.size() ? values[index] : (uint16_t) 0;
}

void PluginProgram::setValue (unsigned int index, uint16_t step) noexcept
{
    if (index < values.size())
        values[index] = step;
}

bool PluginProgram::operator== (const PluginProgram& other) const noexcept
{
    return values == other.values
           && std::strcmp (name, other.name) == 0
           && std::strcmp (category, other.category) == 0;
}
