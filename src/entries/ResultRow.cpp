/*
 * Turns a ResultRow into the display texts of its six columns and into a one-line name for where
 * it lives.
 */
#include "entries/ResultRow.h"

namespace zarnex {

std::string ResultRow::Column(int column) const
{
    switch (column) {
    case 0:
        return RootName;
    case 1:
        return KeyPath;
    case 2:
        return Kind == RowKind::Key ? "N/A" : ValueName;
    case 3: {
        if (Kind == RowKind::Key)
            return "N/A";
        // A multi-string's strings, one after the other.
        std::string text;
        // Each NUL becomes "; ", so "a\0b\0" reads "a; b; ".
        for (const char c : ValueText)
            c == '\0' ? text.append("; ") : text.append(1, c);
        return text;
    }
    case 4:
        return NameOf(Type).English;
    case 5:
        return Program;
    default:
        // Any other column number gives the empty text.
        return {};
    }
}

std::string EntryName(const ResultRow& row)
{
    std::string name = row.RootName + "\\" + row.KeyPath;
    if (row.Kind == RowKind::Value)
        name += " \"" + row.ValueName + "\"";
    return name;
}

} // namespace zarnex
