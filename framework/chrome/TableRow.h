#pragma once

#include <juce_core/juce_core.h>

/** One row of a TableComponent: an id given by whoever fills the table (-1
    means no row), a visibility flag, a pinned flag (pinned rows sort first)
    and one text per column, indexed by the column's position in the table, not
    by its id. A row may hold fewer cells than the table has columns; a missing
    cell reads as empty. */
struct TableRow
{
    int id = -1;
    bool visible = true;
    bool pinned = false;
    juce::StringArray cells;

    /** The cell at a column index; empty when the row has none. */
    juce::String getCell (int columnIndex) const
    {
        return juce::isPositiveAndBelow (columnIndex, cells.size()) ? cells[columnIndex] : juce::String();
    }

    bool hasCell (int columnIndex) const noexcept { return juce::isPositiveAndBelow (columnIndex, cells.size()); }
};
