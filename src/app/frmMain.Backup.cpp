// frmMain: the Backup panel's commands.

#include "app/frmMain.h"

#include "app/Settings.h"
#include "backup/RegistryBackup.h"
#include "win/MessagePump.h"
#include "win/ScopedFlag.h"
#include "win/Text.h"

namespace zarnex {

namespace {

// Any attributes count, so a folder by that name also counts as existing.
bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

void frmMain::cmdBackup_Click(int index)
{
    // The editor runs while the window keeps answering; one command at a time.
    if (backupBusy_)
        return;
    // The flag stays set while the chosen command runs; a click arriving during DoEvents returns
    // at the check above.
    const ScopedFlag busy(backupBusy_);
    // 0 restores, 1 creates and 2 deletes a backup; any other index does nothing.
    switch (index) {
    case 0:
        RestoreBackup();
        break;
    case 1:
        CreateBackup();
        break;
    case 2:
        DeleteBackup();
        break;
    default:
        break;
    }
}

std::string frmMain::ChosenBackup() const
{
    return ChosenText(Control(ControlId::kBackUpList));
}

void frmMain::CreateBackup()
{
    FileRoutines& files = Files();
    const std::string backups = programFolder_ + Settings::kBackupsTail + "\\";
    // The export goes to the temp folder first; when there is no temp folder the error shows
    // without running the editor.
    const std::string temp = files.GetTempDirectory();
    ::CreateDirectoryA((programFolder_ + Settings::kBackupsTail).c_str(), nullptr);

    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // A second backup within the same second gets a name of its own.
    const std::string name = FreeFileName(BackupFileName(now, MonthName(now)), {temp, backups});
    const std::string exported = temp + name;

    // The editor's exit code says nothing; the file it wrote does.
    if (temp.empty() || !RunRegistryEditor("/e " + Quoted(exported), DoEvents) || !IsRegistryExport(exported)) {
        MessageBox(LangText("36"), MB_ICONERROR | MB_OK);
    } else {
        files.MoveFileTo(exported, backups + name);
        // The move is judged by whether the file then exists; if not, the warning names the export
        // left in temp.
        if (FileExists(backups + name))
            MessageBox(LangText("28"), MB_ICONINFORMATION | MB_OK);
        else
            MessageBox(LangText("35") + "\n" + exported, MB_ICONWARNING | MB_OK);
    }

    // The list is refilled whatever the outcome, and its first entry chosen when there is one.
    RefillBackupList();
    const HWND list = Control(ControlId::kBackUpList);
    if (::SendMessageA(list, CB_GETCOUNT, 0, 0) > 0)
        ::SendMessageA(list, CB_SETCURSEL, 0, 0);
}

void frmMain::RestoreBackup()
{
    const std::string name = ChosenBackup();
    if (name.empty())
        return;
    // A whole-registry import writes over many values: the user says so first.
    if (MessageBox(LangText("37") + "\n" + name, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;

    const std::string source = programFolder_ + Settings::kBackupsTail + "\\" + name;
    // The import runs from a temp copy, checked first to be a registry export, so the editor is
    // never given a file that fails that check.
    const std::string copy = Files().GetTempDirectory() + name;
    if (!::CopyFileA(source.c_str(), copy.c_str(), FALSE) || !IsRegistryExport(copy)) {
        MessageBox(LangText("38") + "\n" + source, MB_ICONERROR | MB_OK);
        return;
    }
    const auto exitCode = RunRegistryEditor("/s " + Quoted(copy), DoEvents);
    // An editor that could not run (no exit code) and one that ended nonzero both report failure.
    if (!exitCode || *exitCode != 0) {
        MessageBox(LangText("40") + "\n" + copy, MB_ICONERROR | MB_OK);
        return;
    }
    MessageBox(LangText("39"), MB_ICONINFORMATION | MB_OK);
}

void frmMain::DeleteBackup()
{
    Files().FileDelete(programFolder_ + Settings::kBackupsTail + "\\" + ChosenBackup());
    RefillBackupList();
}

void frmMain::txtDir_Change()
{
    // A missing or non-text setting shows as an empty field. Writing only when the text differs
    // keeps the change notification that setting an edit's text raises from calling back here in a
    // loop.
    const RegistryValue folder = Registry().GetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey, Settings::kBackUpFolder);
    const auto* text = std::get_if<std::string>(&folder);
    const std::string wanted = text ? *text : std::string();
    const HWND field = Control(ControlId::kTxtDir);
    if (WindowText(field) != wanted)
        SetWindowTextUtf8(field, wanted);
}

} // namespace zarnex
