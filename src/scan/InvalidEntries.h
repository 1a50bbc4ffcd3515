#pragma once
// The two kinds of invalid entry a scan lists, as rows of the results list.

#include "entries/ResultRow.h"
#include "readings/PathLookup.h"
#include "readings/Places.h"
#include "registry/cRegSearch.h"
#include "registry/RegistryRoutines.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

// The empty extension keys under HKEY_CLASSES_ROOT, in the order the registry lists them.
[[nodiscard]] std::vector<ResultRow> FindEmptyExtensionRows();

// Sets the search engine up for a scan: every stored key once, every value whose
// data or name holds a backslash, a colon or a dot (every path does, "%SystemRoot%\...",
// "file:///C:/..." and a bare "arial.ttf" too), with expandable strings compared as
// the text they hold.
void SetUpScanSearch(cRegSearch& search);

// True for the trees the scan leaves unwalked: those it never judges.
[[nodiscard]] bool IsSkippedByScan(const std::string& rootName, const std::string& keyPath) noexcept;

// The row for a value the search reported, when it names a missing file. A value
// whose name and data both hold a backslash is reported twice; only the report of
// what is judged (its name in the lists, its data elsewhere) makes a row. `reading` is
// the value's place's (ReadingOf).
[[nodiscard]] std::optional<ResultRow> MissingFileRow(Reading reading, const std::string& sRootKey,
                                                      const std::string& sKey, const std::string& sValueN,
                                                      const std::string& sValue, long lFound, PathLookup& lookup);

// A text of the language file by key, with English where the file lacks it.
using LanguageText = std::function<std::string(const char* key, std::string_view english)>;

// Why the row is listed, in the language's words: its kind (and the program that left it)
// and its problem, "Startup program of Fenwick Studio: C:\App\app.exe does not exist".
// The file is looked for again.
[[nodiscard]] std::string WhyListed(const ResultRow& row, const LanguageText& text);

} // namespace zarnex
