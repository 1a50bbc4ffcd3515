#pragma once
// One scan, whatever shows it: the empty extension keys first, then the walk over every
// stored key with each value judged where it lies, the entries the user keeps left out,
// and at the end a deleted program's values folded into its keys, with the values that
// name its folder, and the registrations of the classes that go (shell extensions and
// the like; see Registrations.h). The window and the console are two faces of it: they show what it
// tells through ScanEvents and hold no step of their own.

#include "entries/ResultRow.h"
#include "leftovers/KeySet.h"
#include "leftovers/LeftoverShapes.h"
#include "leftovers/Registrations.h"
#include "readings/PathLookup.h"
#include "readings/Places.h"
#include "registry/cRegSearch.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zarnex {

class IgnoredEntries;

// How a scan ended.
struct ScanSummary {
    long Reason = cRegSearch::kRunning; // kRunning: ran to its end; kStopped; else a failure's code
    long NotRead = 0;                   // entries it could not read or show
    size_t Ignored = 0;                 // entries it found and left out: the user keeps them
    std::string FoldError;              // why a deleted program's keys could not be listed whole
                                        // (the rows are then as found); empty when they were
};

class ScanEvents {
public:
    // A row found, to be shown at once; the rows are final only when the scan ends.
    virtual void RowFound(ResultRow row) = 0;
    // The rows found so far handed back, as the face keeps them (ticked or not), for the
    // scan's last steps.
    virtual std::vector<ResultRow> TakeRowsFound() = 0;
    // The scan is over: its final rows, and how it ended.
    virtual void ScanFinished(std::vector<ResultRow> rows, const ScanSummary& summary) = 0;
    // The walk reached this key ("HKEY_...\path"); a few thousand times a second.
    virtual void KeyReached(const std::string& fullKeyName) { static_cast<void>(fullKeyName); }

protected:
    ~ScanEvents() = default;
};

class Scan : private cRegSearchEvents {
public:
    // `yield` runs the face's event loop now and then during the walk; `ignored` is
    // asked of every row found.
    Scan(ScanEvents& face, const IgnoredEntries& ignored, std::function<void()> yield = {});
    ~Scan();
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;

    // Runs a whole scan and returns after raising ScanFinished. Must not be called again
    // while one runs.
    void Run();

    // Ends the walk at the next key; a stop while no scan runs ends the next one at once.
    void Stop() noexcept;

private:
    void Add(ResultRow row);
    void SearchFound(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                     const std::string& sValue, long lFound) override;
    // Makes the row a value found makes, or keeps it aside; true when it did either.
    bool Judge(Reading reading, const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
               const std::string& sValue, long lFound);
    void SearchFinished(long lReason) override;
    void SearchKeyChanged(const std::string& sFullKeyName) override;
    bool SearchSkipsKey(const std::string& sRootKey, const std::string& sKey) override;
    bool SearchWantsValues(const std::string& sRootKey, const std::string& sKey) override;
    void SearchValueRead(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                         const std::string& sValue) override;
    void SearchValuesRead(const std::string& sRootKey, const std::string& sKey, unsigned long lPassedOver) override;
    // Folds the leftovers of deleted programs into their keys and adds the values that
    // name their folders; why it could not, when it could not.
    [[nodiscard]] std::string Fold(std::vector<ResultRow>& rows);

    ScanEvents& face_;
    const IgnoredEntries& ignored_;
    std::unique_ptr<cRegSearch> search_;
    PathLookup paths_;                  // what this scan learnt of the file system
    std::vector<ResultRow> folderRows_; // values naming a missing folder, listed with evidence
    std::vector<Place> registrationPlaces_; // keys where Windows loads a class by its id
    SubKeyDefaults readSubKeys_;            // what the walk read of an interface's marshaller and library
    unsigned long foundInKey_ = 0;          // values of the key being read listed or kept aside
    unsigned long namingNothingInKey_ = 0;  // values of the key being read whose data names nothing missing
    KeySet holdingMore_;                    // keys of those with a value holding no path, or naming nothing missing
    std::string foundRoot_;                 // the key whose values are being found, and
    std::string foundKey_;                  // what all of them share, told once for it:
    std::string foundScope_;                // its scope, by name
    bool foundAdvertised_ = false;          // whether Windows Installer may advertise there
    std::string question_;                  // a value's question, its room kept
    ScanSummary summary_;
};

} // namespace zarnex
