/*
 * Packs a parameter's step and its position into one 64-bit item filed under a source identifier,
 * so that another parameter can later take the step from the same position. Storing and recalling
 * search linearly, first for the identifier, then for the position key. The step index travels,
 * not the real value, so a recall into a parameter with another range gives that range's value for
 * the step.
 */
#include "PluginParameterClipboard.h"

ParameterClipboardEntry PluginParameterClipboard::getEntry (int index) const
{
    if (index >= 0 && index < entries.size())
        return entries.getReference (index);

    return {};
}

void PluginParameterClipboard::clearEntries()
{
    if (entries.isEmpty())
        return;

    entries.clearQuick();
    sendChangeMessage();
}

void PluginParameterClipboard::storeParameter (const PluginParameter& parameter, int position, const juce::String& sourceId)
{
    ParameterClipboardEntry* entry = nullptr;

    for (auto& e : entries)
    {
        if (e.sourceId == sourceId)
        {
            entry = &e;
            break;
        }
    }

    if (entry == nullptr)
    {
        ParameterClipboardEntry created;
        created.sourceId = sourceId;
        // The array keeps its own copy and may move its storage while adding, so the pointer is
        // taken from the array afterwards, not from the local object.
        entries.add (created);
        entry = &entries.getReference (entries.size() - 1);
    }

    const auto step = parameter.getStepIndex();

    for (auto& item : entry->values)
    {
        if (ParameterClipboardEntry::getKey (item) == position)
        {
            if (ParameterClipboardEntry::getStep (item) == step)
                return;

            // Replaced in place to keep one item per position: storing step 12 over step 10 at
            // position 3 leaves a single item with key 3.
            item = ParameterClipboardEntry::makeItem (position, step);
            sendChangeMessage();
            return;
        }
    }

    entry->values.add (ParameterClipboardEntry::makeItem (position, step));
    sendChangeMessage();
}

bool PluginParameterClipboard::recallParameter (PluginParameter& parameter, int position, const juce::String& sourceId) const
{
    for (const auto& entry : entries)
    {
        if (entry.sourceId != sourceId)
            continue;

        for (auto item : entry.values)
        {
            if (ParameterClipboardEntry::getKey (item) == position)
            {
                const auto step = ParameterClipboardEntry::getStep (item);

                if (step != parameter.getStepIndex())
                    parameter.setStepIndex (step);

                return true;
            }
        }
    }

    return false;
}

bool PluginParameterClipboard::hasEntry (const juce::String& sourceId) const
{
    for (const auto& entry : entries)
        if (entry.sourceId == sourceId)
            return true;

    return false;
}

bool PluginParameterClipboard::hasValues (const juce::String& sourceId) const
{
    for (const auto& entry : entries)
        if (entry.sourceId == sourceId)
            return ! entry.values.isEmpty();

    return false;
}
