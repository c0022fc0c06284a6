#pragma once

#include <cstdint>
#include <vector>

/** One program: a name, a category and one step index per parameter.

    Name and category are fixed 64-byte buffers of zero-terminated UTF-8, so a
    program can be copied whole between the bank, the state slots and the
    clipboard without allocating. Records of different value counts never mix:
    copyFrom refuses them.
*/
class PluginProgram
{
public:
    static constexpr unsigned int nameCapacity = 64;
    static constexpr unsigned int categoryCapacity = 64;

    explicit PluginProgram (unsigned int numValues);

    PluginProgram (const PluginProgram&) = default;
    PluginProgram& operator= (const PluginProgram&) = default;

    /** Copies values, name and category; does nothing when the value counts differ. */
    bool copyFrom (const PluginProgram& other);

    /** Null is ignored; at most 63 bytes are kept, the buffer always ends with a zero. */
    void setName (const char* text);
    void setCategory (const char* text);

    const char* getName() const noexcept { return name; }
    const char* getCategory() const noexcept { return category; }

    unsigned int getNumValues() const noexcept { return (unsigned int) values.size(); }

    /** 0 for an index past the end. */
    uint16_t getValue (unsigned int index) const noexcept;

    /** Ignored for an index past the end. */
    void setValue (unsigned int index, uint16_t step) noexcept;

    bool operator== (const PluginProgram& other) const noexcept;
    bool operator!= (const PluginProgram& other) const noexcept { return ! operator== (other); }

private:
    static void copyText (char* destination, unsigned int capacity, const char* text);

    std::vector<uint16_t> values;
    char name[nameCapacity] {};
    char category[categoryCapacity] {};
};
