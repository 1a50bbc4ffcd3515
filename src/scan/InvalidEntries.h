#pragma once
// The two kinds of invalid entry a scan lists, as rows of the results list.

#include "registry/RegistryRoutines.h"
#include "registry/cRegSearch.h"
#include "scan/PathLookup.h"
#include "scan/ResultRow.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

// True when the direct sub key name of HKEY_CLASSES_ROOT is a file extension that
// carries nothing: no sub key, and every value read whole with none holding text (a
// string with a character in it, a number, binary data). A key with anything that
// cannot be read is not known to be empty.
[[nodiscard]] bool IsEmptyExtensionKey(const std::string& name);

// The empty extension keys under HKEY_CLASSES_ROOT, in the order the registry lists them.
[[nodiscard]] std::vector<ResultRow> FindEmptyExtensionRows();

// Sets the search engine up for a scan: every stored key once, every value whose
// data or name holds a backslash, a colon or a dot (every path does, "%SystemRoot%\...",
// "file:///C:/..." and a bare "arial.ttf" too), with expandable strings compared as
// the text they hold.
void SetUpScanSearch(cRegSearch& search);

// True for the trees the scan leaves unwalked: those it never judges.
[[nodiscard]] bool IsSkippedByScan(const std::string& rootName, const std::string& keyPath) noexcept;

// True when the value names a missing file, read as its place says (Places.h): its
// name in the lists that keep files by name, else its data as the scan renders it.
// The places never listed, and the keys Windows Installer advertises, are not. lookup remembers the paths seen
// during one scan.
[[nodiscard]] bool IsMissingFileValue(const std::string& rootName, const std::string& keyPath,
                                      const std::string& valueName, const std::string& valueText,
                                      PathLookup& lookup, std::string* missing = nullptr);

// The row for a value the search reported, when it names a missing file. A value
// whose name and data both hold a backslash is reported twice; only the report of
// what is judged (its name in the lists, its data elsewhere) makes a row.
[[nodiscard]] std::optional<ResultRow> MissingFileRow(const std::string& sRootKey, const std::string& sKey,
                                                      const std::string& sValueN, const std::string& sValue,
                                                      long lFound, PathLookup& lookup);

// A text of the language file by key, with English where the file lacks it.
using LanguageText = std::function<std::string(const char* key, std::string_view english)>;

// Why the row is listed, in the language's words: its kind and its problem,
// "Startup program: C:\App\app.exe does not exist". The file is looked for again.
[[nodiscard]] std::string WhyListed(const ResultRow& row, const LanguageText& text);

} // namespace zarnex
