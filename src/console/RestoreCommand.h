#pragma once
// zarnex /restore FILE [/value "ROOT\KEY" "NAME"]... [/key "ROOT\KEY"]... [/overwrite]
// Writes back the entries of an undo file: all of them, or the values and the keys that
// went whole named (ROOT spelled as /scan prints it, "" for a key's default value). An
// entry that is there again is kept unless /overwrite is given; what is overwritten is
// saved first to an undo file of the restore's own.

#include <functional>
#include <string>
#include <vector>

namespace zarnex {

// The arguments after "/restore", split as the command line splits them; the exit code
// (0 all restored, 2 an error and nothing restored, 3 some entries not restored).
int RunRestoreCommand(const std::vector<std::wstring>& arguments, const std::string& programFolder,
                      const std::function<void(const std::string&)>& out,
                      const std::function<void(const std::string&)>& err);

} // namespace zarnex
