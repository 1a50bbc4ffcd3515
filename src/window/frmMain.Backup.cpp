// frmMain: the Backup panel's commands.

#include "window/frmMain.h"

#include "program/Settings.h"
#include "backup/RegFile.h"
#include "backup/RegistryBackup.h"
#include "backup/UndoEntries.h"
#include "results/mAVI.h"
#include "win/MessagePump.h"
#include "win/ScopedFlag.h"
#include "win/Text.h"

namespace zarnex {

namespace {

bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The sections of a whole .reg file; nothing when it cannot be read or parsed.
std::optional<std::vector<RegFileSection>> SectionsOf(const std::string& path, const std::function<void()>& yield)
{
    const std::optional<std::wstring> text = ReadRegFile(path);
    return text ? ParseRegFileText(*text, yield) : std::nullopt;
}

} // namespace

void frmMain::cmdBackup_Click(int index)
{
    // The editor runs while the window keeps answering; one long command at a time (an
    // export started during a scan, or a scan during an export, lost the other's end).
    if (LongCommandRuns())
        return;
    const ScopedFlag busy(backupBusy_);
    switch (index) {
    case 0:
        RestoreBackup();
        break;
    case 3:
        RestoreChosenEntries();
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
    const std::string temp = files.GetTempDirectory();
    ::CreateDirectoryA((programFolder_ + Settings::kBackupsTail).c_str(), nullptr);

    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // A second backup within the same second gets a name of its own.
    const std::string name = FreeFileName(BackupFileName(now, MonthName(now)), {temp, backups});
    const std::string exported = temp + name;

    // An export takes seconds: the window shows that it is busy meanwhile.
    ShowStatus(FillPlaceholders(LangText("92", "Saving the registry to %1..."), {name}));
    // Shown where the user is: on the Backup panel.
    OpenAnimation(Control(ControlId::kBackupBusy), "", BusyAnimation(Control(ControlId::kBackupBusy)), true, true);
    const HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_APPSTARTING));
    // The editor's exit code says nothing; the file it wrote does. It counts only
    // whole: a disk that filled up leaves a piece of an export that parses no further,
    // or, cut between two keys, parses but leaves the disk full and lacks the last key
    // the editor writes. A whole export on a disk it nearly fills still ends with it.
    const bool ran = !temp.empty() && RunRegistryEditor("/e " + Quoted(exported), DoEvents);
    const bool exportedWhole =
        ran && IsWholeRegFile(exported, [this] { YieldToWindow(); }) &&
        (!FileRoutines::IsDiskFull(temp) || EndsWithTheLastKey(exported, HKEY_USERS, "HKEY_USERS"));
    ::SetCursor(previous);
    CloseAnimation();
    ShowIdleAnimation();
    ShowStatus(LangText("82", "Ready"));
    if (!exportedWhole) {
        const bool wrote = FileExists(exported);
        ::DeleteFileA(exported.c_str());
        const std::string cutShort = LangText("94", "The export was cut short (is the disk full?) and was removed.");
        MessageBox(LangText("36") + (wrote ? "\n" + cutShort : std::string()), MB_ICONERROR | MB_OK);
    } else if (files.MoveFileTo(exported, backups + name)) {
        MessageBox(LangText("28") + "\n" + name, MB_ICONINFORMATION | MB_OK);
    } else {
        // Not moved (a full disk leaves no piece behind): the whole export stays where it is.
        const DWORD why = ::GetLastError();
        MessageBox(LangText("35") + "\n" + exported + "\n" + SystemErrorText(why), MB_ICONWARNING | MB_OK);
    }

    RefillBackupList();
}

void frmMain::RestoreBackup()
{
    const std::string name = ChosenBackup();
    if (name.empty())
        return;
    const std::string source = programFolder_ + Settings::kBackupsTail + "\\" + name;
    const std::string copy = Files().GetTempDirectory() + name;
    // Parsed whole before anything is written: a cut or damaged file is not imported as
    // far as the editor gets.
    // The window answers while a large file is read.
    const auto yield = [this] { YieldToWindow(); };
    if (!::CopyFileA(source.c_str(), copy.c_str(), FALSE) || !IsWholeRegFile(copy, yield)) {
        ::DeleteFileA(copy.c_str());
        MessageBox(LangText("38") + "\n" + source + "\n" +
                       LangText("93", "It is cut short or damaged, so nothing was imported."),
                   MB_ICONERROR | MB_OK);
        return;
    }
    // An import writes over what is there: the user says so first. An undo file
    // brings back what a removal took; a backup, the whole registry.
    std::optional<std::vector<UndoEntry>> undoEntries;
    if (IsUndoFileName(name))
        if (std::optional<std::vector<RegFileSection>> sections = SectionsOf(copy, yield))
            undoEntries = UndoEntriesOf(std::move(*sections));
    if (undoEntries && RestoreIsRefused()) {
        ::DeleteFileA(copy.c_str());
        return;
    }
    const std::string question =
        undoEntries ? CountText("88", undoEntries->size(),
                                "This undo file brings back %1 removed entry. Bring it back now?",
                                "This undo file brings back %1 removed entries. Bring them back now?")
                    : LangText("37") + "\n" + name;
    if (MessageBox(question, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES) {
        ::DeleteFileA(copy.c_str());
        return;
    }
    // An undo file's entries are written back exactly, as the chosen ones are: what is
    // there again is overwritten only when the user says so, and saved first.
    if (undoEntries) {
        ::DeleteFileA(copy.c_str());
        std::vector<const UndoEntry*> all;
        for (const UndoEntry& entry : *undoEntries)
            all.push_back(&entry);
        RestoreUndoEntries(all);
        return;
    }
    // A backup of the whole registry goes through the registry editor, once a key a
    // removal cut short left set aside has its name back. (Its entries are not read
    // back: a whole registry holds keys that change all the time.)
    GiveBackWhatARemovalLeft();
    const auto exitCode = RunRegistryEditor("/s " + Quoted(copy), DoEvents);
    ::DeleteFileA(copy.c_str());
    if (!exitCode || *exitCode != 0) {
        MessageBox(LangText("40") + "\n" + source, MB_ICONERROR | MB_OK);
        return;
    }
    MessageBox(LangText("39"), MB_ICONINFORMATION | MB_OK);
}

void frmMain::DeleteBackup()
{
    const std::string name = ChosenBackup();
    if (name.empty())
        return;
    if (MessageBox(FillPlaceholders(LangText("87", "Delete %1? It cannot be brought back."), {name}),
                   MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    Files().FileDelete(programFolder_ + Settings::kBackupsTail + "\\" + name);
    RefillBackupList();
}

void frmMain::OpenBackupFolder()
{
    const std::string folder = programFolder_ + Settings::kBackupsTail;
    ::CreateDirectoryA(folder.c_str(), nullptr); // there to be opened before the first backup
    OpenOrSayWhyNot(folder, "");
}

void frmMain::txtDir_Change()
{
    const RegistryValue folder = Registry().GetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey, Settings::kBackUpFolder);
    const auto* text = std::get_if<std::string>(&folder);
    const std::string wanted = text ? *text : std::string();
    const HWND field = Control(ControlId::kTxtDir);
    if (WindowText(field) != wanted)
        SetWindowTextUtf8(field, wanted);
}

} // namespace zarnex
