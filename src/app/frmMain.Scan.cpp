// frmMain: the scan, its results and their removal.

#include "app/frmMain.h"

#include "registry/RootKeys.h"
#include "scan/MissingFileRule.h"
#include "win/Text.h"

#include <cstdlib>

namespace zarnex {

namespace {

// Clears a flag however the scope is left.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) noexcept : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

void frmMain::RunScan()
{
    // A stopped search may still be winding up on the stack below this click; the
    // engine must never run twice at once, so the click is ignored until it has.
    if (searchRunning_)
        return;

    cList_.Clear();
    SetWindowTextUtf8(Control(ControlId::kLblCount), "0");
    bScanning_ = true;
    SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("26"));

    FindEmptyExtensions();

    cReg_->RootKey(nullptr);
    cReg_->SearchFlags(cRegSearch::kValueData);
    cReg_->SearchString(":\\");
    {
        const FlagGuard running(searchRunning_);
        cReg_->DoSearch();
    }

    if (!exiting_ && ::SendMessageA(Control(ControlId::kChAutoClean), BM_GETCHECK, 0, 0) == BST_CHECKED)
        AutomaticCleanup();
}

void frmMain::FindEmptyExtensions()
{
    RegistryRoutines registry;
    for (const std::string& name : registry.EnumRegistryKeys(HKEY_CLASSES_ROOT, "")) {
        if (name.empty() || name.front() != '.')
            continue;
        if (!IsEmptyText(registry.GetRegValue(HKEY_CLASSES_ROOT, name, "")))
            continue;
        if (!registry.EnumRegistryKeys(HKEY_CLASSES_ROOT, name).empty())
            continue;
        bool carriesText = false;
        for (const RegistryEntry& entry : registry.EnumRegistryValues(HKEY_CLASSES_ROOT, name))
            if (!IsEmptyText(registry.GetRegValue(HKEY_CLASSES_ROOT, name, entry.Name))) {
                carriesText = true;
                break;
            }
        if (carriesText)
            continue;
        // A key that cannot even be read is not known to be empty.
        if (!registry.KeyExists(HKEY_CLASSES_ROOT, name))
            continue;

        SetWindowTextUtf8(Control(ControlId::kLblie), LangText("22"));
        AddResult(ResultRow{RowKind::Key, HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", name, {}, {}, false});
    }
}

void frmMain::AddResult(ResultRow row)
{
    SetWindowTextUtf8(Control(ControlId::kLblCount), std::to_string(cList_.Count() + 1));
    cList_.Append(std::move(row));
}

void frmMain::SearchFound(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                          const std::string& sValue, long /*lFound*/)
{
    if (!NamesMissingFile(sValue))
        return;
    SetWindowTextUtf8(Control(ControlId::kLblie), LangText("22"));
    AddResult(ResultRow{RowKind::Value, RootKeyFromName(sRootKey).value_or(nullptr), sRootKey, sKey, sValueN,
                        sValue, false});
}

void frmMain::SearchFinished(long /*lReason*/)
{
    bScanning_ = false;
    if (exiting_)
        return;
    MessageBox(LangText("27"), MB_ICONINFORMATION | MB_OK);
    SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("0"));
}

void frmMain::RemoveSelected()
{
    RegistryRoutines& registry = Registry();
    for (size_t index = 0; index < cList_.Count();) {
        const ResultRow& row = cList_.Row(index);
        if (!row.Ticked) {
            ++index;
            continue;
        }
        if (row.Root != nullptr) {
            if (row.Kind == RowKind::Value)
                registry.DeleteValue(row.Root, row.KeyPath, row.ValueName);
            else
                registry.DeleteKey(row.Root, row.KeyPath);
        }
        // The row leaves the list whether or not the deletion succeeded; the next
        // row moves into its place.
        cList_.Remove(index);
        const HWND counter = Control(ControlId::kLblCount);
        SetWindowTextUtf8(counter, std::to_string(std::atol(WindowText(counter).c_str()) - 1));
    }
}

void frmMain::AutomaticCleanup()
{
    cList_.SetAllTicked(true);
    RemoveSelected();
    bScanning_ = false;
}

} // namespace zarnex
