#pragma once
// The main window: the menu of panels, the results list, the backup and options
// panels, the About panel. Its load handler is the program's start-up.

#include "window/FormDesign.h"
#include "backup/FileRoutines.h"
#include "backup/UndoEntries.h"
#include "controls/xpcmdbutton.h"
#include "controls/xpgroupbox.h"
#include "lang/cINI.h"
#include "lang/cLang.h"
#include "registry/RegistryRoutines.h"
#include "removal/EntryRemoval.h"
#include "results/frmTip.h"
#include "results/ResultsList.h"
#include "scan/IgnoredEntries.h"
#include "scan/Scan.h"
#include "win/BaseWindow.h"
#include "win/Container.h"
#include "win/ControlTip.h"
#include "win/MessageBox.h"
#include "win/UniqueHandle.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarnex {

// Opens an address (a file, a web page, "mailto:") with the given working folder; false
// when nothing could open it.
using LinkOpener = std::function<bool(const std::string& address, const std::string& folder)>;

// The system shell's "Open".
bool OpenWithShell(const std::string& address, const std::string& folder);

// Shows the rows a running scan found, a few times a second: each showing repaints
// the list, which costs as much as a few hundred registry keys.
inline constexpr UINT_PTR kShowRowsTimer = 1;
inline constexpr UINT kShowRowsEvery = 250; // ms
// The walk's progress in the status bar, once a second: setting a status bar's text
// repaints it there and then (about 2 ms under Wine), and a key path that changed four
// times a second could not be read anyway.
inline constexpr unsigned long long kShowProgressEvery = 1000; // ms

class frmMain : public BaseWindow<frmMain>, private ScanEvents, private cLangTarget {
public:
    // programFolder: where Language and Backups lie; empty means the folder of the .exe.
    explicit frmMain(MessageBoxFunction messageBox = ShowMessageBox, std::string programFolder = {});
    ~frmMain();

    // Creates the window and its controls and runs the load handler; the window is
    // shown with nCmdShow. False when the window cannot be created.
    bool Create(int nCmdShow);

    [[nodiscard]] HWND Control(int id) const noexcept;
    [[nodiscard]] xpcmdbutton* Button(int id) const noexcept
    {
        const auto found = buttons_.find(id);
        return found != buttons_.end() ? found->second.get() : nullptr;
    }
    [[nodiscard]] xpgroupbox* GroupBox(int id) const noexcept
    {
        const auto found = groupBoxes_.find(id);
        return found != groupBoxes_.end() ? found->second.get() : nullptr;
    }
    [[nodiscard]] const cINI& Ini() const noexcept { return ini_; }
    [[nodiscard]] const std::string& ProgramFolder() const noexcept { return programFolder_; }
    [[nodiscard]] ResultsList& Results() noexcept { return cList_; }
    // The Backup panel's list of the chosen undo file's entries, and what its list of files
    // shows of the file at `index`.
    [[nodiscard]] ResultsList& UndoEntries() noexcept { return undoList_; }
    [[nodiscard]] std::wstring BackupText(size_t index) const
    {
        return index < backupTexts_.size() ? backupTexts_[index] : std::wstring();
    }
    [[nodiscard]] bool Scanning() const noexcept { return bScanning_; }
    [[nodiscard]] const frmTip* Tip() const noexcept { return tip_.get(); }
    void SetLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void CreateControls();
    HWND CreateControl(const ControlDesign& design, HWND parent);
    [[nodiscard]] HFONT FontFor(FontDesign font) const noexcept;
    void Form_Load();
    void Form_Resize();
    void chAutoClean_Click();
    void OnCommand(int id, int code);
    RegistryRoutines& Registry();
    [[nodiscard]] std::string ReasonText(const RemovalResult& result) const;
    [[nodiscard]] std::string NotRemovedText(const std::vector<std::string>& lines) const;
    [[nodiscard]] std::string LangText(const char* key) const;
    // A text added to the language files later: English when the file lacks it.
    [[nodiscard]] std::string LangText(const char* key, std::string_view english) const;
    // A text that counts, with its number in it: the language's words for one where it
    // has them ("<key>.one"), else its words for any count.
    [[nodiscard]] std::string CountText(const char* key, size_t count, std::string_view englishOne,
                                        std::string_view englishOther) const;
    int MessageBox(const std::string& text, UINT type);

    // Panels and commands.
    void cmdClean_Click(int index);
    void ShowPanel(int index);
    void ShowBackupPanel();
    void RefillBackupList();
    void ShowOptionsPanel();
    FileRoutines& Files();
    void cmdLang_Click();

    // The Backup panel.
    void cmdBackup_Click(int index);
    [[nodiscard]] std::string ChosenBackup() const;
    void CreateBackup();
    void RestoreBackup();
    void DeleteBackup();
    // The chosen undo file's entries, shown in the panel's list to be ticked; nothing for
    // a backup of the whole registry.
    void ShowUndoEntries();
    // Writes back the ticked entries; asks before overwriting what is there again.
    void RestoreChosenEntries();
    // Writes back entries of the chosen undo file, asking first before overwriting what is
    // there again (naming it; what is there as the file holds it needs nothing), a slice at
    // a time with progress and Stop, and says what became of them.
    void RestoreUndoEntries(const std::vector<const UndoEntry*>& chosen);
    // True, and the user told, when a removal or a restore runs (here or elsewhere).
    [[nodiscard]] bool RestoreIsRefused();
    // The Backup panel's list draws each file as its kind, date and number of entries.
    [[nodiscard]] std::wstring DescribeBackup(const std::string& name, const FILETIME& written);
    void DrawBackupItem(const DRAWITEMSTRUCT& item);
    // Whether the undo entry a row of the Backup panel's list shows is there again, asked
    // of the registry when the row is first drawn (a file may hold 100,000 entries).
    [[nodiscard]] bool IsThereAgain(const ResultRow& row);
    // The entries of the undo file in the Backups folder, read once while it is unchanged.
    [[nodiscard]] const std::vector<UndoEntry>* UndoFileEntries(const std::string& name, const FILETIME& written);
    void txtDir_Change();
    void ExitProgram();

    // The scan and its results.
    void RunScan();
    void ShowResults();
    void RowFound(ResultRow row) override;
    std::vector<ResultRow> TakeRowsFound() override;
    void ScanFinished(std::vector<ResultRow> rows, const ScanSummary& summary) override;
    void KeyReached(const std::string& fullKeyName) override;
    void ShowStatus(const std::string& text);
    // Removes the ticked rows' entries; asks first when `ask` (the user's command, not
    // the automatic cleanup they chose in advance).
    void RemoveSelected(bool ask);
    // Ticks the listed rows the ticked row goes with (an extension's file type, a
    // registration's class: ticked alone, it would be kept) and those that go only with it
    // (its registrations, its extensions), and theirs in turn.
    void TickRowsNeededBy(size_t index);
    // With Ctrl held, ticks or unticks every row of the row's program as the row is.
    void TickProgramWith(ResultsList& list, size_t index);
    // Gives what a removal cut short left set aside its name back, and says what could not.
    void GiveBackWhatARemovalLeft();
    // Enables the rows' commands when a scan is not running and there are rows.
    void UpdateListButtons();
    [[nodiscard]] std::string Why(const ResultRow& row) const;
    void IgnoreSelected();
    void StopIgnoring();
    void FillIgnoredList();
    void AutomaticCleanup();
    // The automatic cleanup is to run once the scan that just ended is over.
    [[nodiscard]] bool AutomaticCleanupFollows() const;
    // The removal's question, counting the ticked rows by the programs that left them.
    [[nodiscard]] std::string RemovalQuestion(const std::vector<ResultRow>& ticked) const;
    // A list's columns as its rows' texts need them (the results, an undo file's entries).
    void FitColumnsToRows(ResultsList& rows);
    void YieldToWindow() noexcept;

    // The entry popup, the About panel and its links.
    void CloseTip() noexcept;
    // The selected row's popup: at the pointer, or at the row when opened by the keyboard.
    void OpenTip(bool atRow);
    // A key row's popup says what goes with the key: its values and the keys below it.
    void TellWhatGoesWith(const ResultRow& row, TipEntry& entry) const;
    bool OnListNotify(const NMHDR& header, LRESULT* result);
    void FillAbout();
    // A text of a row of the About panel: it keeps its designed column, or follows
    // the text before it.
    struct RowText {
        int id;
        bool keepsColumn;
    };
    void LayOutRow(std::initializer_list<RowText> texts);
    void OpenLink(int id);
    [[nodiscard]] std::string LanguageFilePath();
    void ShowIdleAnimation();
    // Every colour the user's scheme decides, set anew: at start, and when it changes.
    void ApplySchemeColours();
    // The largest of the program's busy clips that fits the animation control `box`.
    [[nodiscard]] long BusyAnimation(HWND box) const;
    // A scan, a removal or a Backup command runs: the others wait for it.
    [[nodiscard]] bool LongCommandRuns() const noexcept
    {
        return bScanning_ || searchRunning_ || removing_ || backupBusy_;
    }
    void OpenBackupFolder();
    // Opens an address with the link opener; a message says so when nothing could.
    void OpenOrSayWhyNot(const std::string& address, const std::string& folder);

    // Relabelling from a language file.
    void SetCaption(int controlId, const std::string& text) override;
    void SetColumnHeading(int column, const std::string& text) override;

    std::string programFolder_;
    std::map<int, HWND> controls_;
    std::map<int, std::unique_ptr<xpgroupbox>> groupBoxes_;
    std::map<int, std::unique_ptr<xpcmdbutton>> buttons_;
    std::vector<UniqueGdiObject> pictures_;
    std::vector<std::unique_ptr<Container>> frames_;
    std::array<UniqueGdiObject, 5> fonts_;
    cINI ini_;
    cINI english_; // English, for every text the chosen language file lacks
    std::unique_ptr<RegistryRoutines> registry_;
    std::unique_ptr<FileRoutines> files_;
    MessageBoxFunction messageBox_;
    LinkOpener linkOpener_ = OpenWithShell;
    ResultsList cList_;
    ResultsList undoList_;                      // the chosen undo file's entries
    std::vector<UndoEntry> undoEntries_;        // behind undoList_'s rows
    std::map<std::string, size_t> undoEntryOf_; // EntryName of a row -> its entry
    std::map<std::string, bool> thereAgain_;    // EntryName -> there again, asked when first shown
    // The undo file read last, kept for the list of its entries: "name|written" and its entries.
    std::string parsedUndoFile_;
    std::vector<UndoEntry> parsedUndoEntries_;
    std::vector<std::wstring> backupTexts_;     // what the Backup panel's list shows of each file
    std::map<std::string, std::pair<unsigned long long, size_t>> undoCounts_; // name -> (written, entries)
    std::unique_ptr<Scan> scan_;
    std::unique_ptr<frmTip> tip_;
    std::unique_ptr<IgnoredEntries> ignored_;
    std::vector<std::string> languageFiles_; // the language files behind the Options panel's list
    ControlTip folderTip_;                   // the Backup panel's folder, whole
    ControlTip backupTip_;                   // the chosen file's kind, date and entries, whole
    std::string lblieText_;   // what the counter's caption was last set to
    std::string scanCaption_; // key 22 of the language the running scan shows
    std::string scanStatus_;  // key 48, likewise
    std::string walkedKey_;   // the key the running scan is in
    unsigned long long keysWalked_ = 0;
    unsigned long long scanStartedAt_ = 0; // GetTickCount64
    unsigned long long progressShownAt_ = 0; // GetTickCount64; 0 before the first showing
    UniqueGdiObject whiteBrush_;
    bool bScanning_ = false;
    bool scanStopped_ = false; // the last scan ended by Stop
    bool removing_ = false;         // a removal is deleting entries
    bool stopRemoval_ = false;      // Stop was asked for during it
    bool restoring_ = false;        // a restore is writing entries back
    bool stopRestore_ = false;      // Stop was asked for during it
    bool exitAfterRemoval_ = false; // and the window's closing
    bool searchRunning_ = false; // DoSearch is on the stack, perhaps winding up after a stop
    bool exiting_ = false;
    unsigned long long yieldedAt_ = 0; // GetTickCount64 of the last yield that ran the event loop
    static constexpr unsigned long long kYieldEvery = 10; // ms
    bool backupBusy_ = false; // the registry editor runs for a Backup command
    bool statusShowsRow_ = false; // the status bar reads the selected row's reason
    std::string statusText_;      // what the status bar was last told, whole
    HWND lastFocus_ = nullptr;    // the control that had the keyboard when another window took it
};

} // namespace zarnex
