#include "leftovers/LeftoverRecheck.h"

#include "leftovers/ClassReferences.h"
#include "leftovers/ExtensionLeftovers.h"
#include "leftovers/LeftoverCheck.h"
#include "leftovers/LeftoverShapes.h"
#include "leftovers/ProgramFolders.h"
#include "readings/KnownKeys.h"
#include "win/Text.h"

namespace zarnex {

RemovalContext ContextOf(const std::vector<ResultRow>& removing)
{
    RemovalContext context;
    std::set<Place> keys;
    for (const ResultRow& row : removing) {
        if (row.Kind != RowKind::Key)
            continue;
        context.goingKeys.insert(KeyName(row.RootName, row.KeyPath));
        keys.insert(Place{row.RootName, row.KeyPath});
        if (PatternOf(row.RootName, row.KeyPath) == Pattern::FileType)
            context.removedTypes[row.RootName].insert(LowerAscii(ReferenceName(Place{row.RootName, row.KeyPath})));
    }
    context.goingNames = GoingNames(keys);
    context.goneFolders = GoneProgramFolders(removing);
    return context;
}

bool IsStillLeftover(const ResultRow& row, const std::vector<ResultRow>& removing)
{
    return IsStillLeftover(row, ContextOf(removing));
}

bool IsStillLeftover(const ResultRow& row, const RemovalContext& context)
{
    // A registration of a class that goes with the removal, or is registered nowhere.
    if (row.Type == EntryKind::ShellExtension)
        if (const std::string id = ClassOfRegistration(row); !id.empty())
            return !IsClassRegistered(id, context.goingKeys);
    // A value or key naming the folder of a program that the removal shows is gone.
    if (GoneFolderOf(row, context.goneFolders, context.goingKeys))
        return true;
    const auto types = context.removedTypes.find(row.RootName);
    const std::set<std::string> none;
    const std::set<std::string>& removedTypes = types == context.removedTypes.end() ? none : types->second;
    PathLookup lookup;
    if (row.Kind == RowKind::Value && EqualIgnoringAsciiCase(row.KeyPath, "Software\\RegisteredApplications")) {
        // A default program's name, when its Capabilities key goes in the same removal.
        return context.goingKeys.count(KeyName(row.RootName, row.ValueText)) > 0;
    }
    if (row.Kind == RowKind::Value) {
        // An extension's value that names a file type going whole.
        const std::optional<std::string_view> classes = ClassesPath(row.RootName, row.KeyPath);
        if (!classes || classes->empty() || (*classes)[0] != '.')
            return false;
        const std::string name = row.ValueName.empty() ? row.ValueText : row.ValueName;
        return removedTypes.count(LowerAscii(name)) > 0;
    }
    const std::optional<Pattern> pattern = PatternOf(row.RootName, row.KeyPath);
    const std::optional<EntrySnapshot> tree = Read(Place{row.RootName, row.KeyPath});
    if (!pattern || !tree)
        return false;
    if (*pattern == Pattern::Extension) {
        const ExtensionLeftover leftover = JudgeExtension(row.RootName, *tree, removedTypes);
        return !leftover.values.empty() && leftover.nothingElse;
    }
    // The row's own name among those going is no reference of its own.
    std::set<std::string> going = context.goingNames;
    going.erase(LowerAscii(LastComponent(row.KeyPath)));
    return LeftoverCheck(row.RootName, lookup, std::move(going)).Is(*pattern, *tree);
}

} // namespace zarnex
