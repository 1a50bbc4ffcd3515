#include "scan/Scan.h"

#include "leftovers/Leftovers.h"
#include "leftovers/ProgramFolders.h"
#include "leftovers/ProgramOwners.h"
#include "leftovers/Registrations.h"
#include "readings/KnownKeys.h"
#include "readings/Places.h"
#include "readings/ValueReadings.h"
#include "scan/IgnoredEntries.h"
#include "scan/InvalidEntries.h"
#include "win/Text.h"

#include <exception>
#include <new>

namespace zarnex {

namespace {

constexpr long kDataMatched = 2; // SearchFound's lFound for a value found by its data

} // namespace

Scan::Scan(ScanEvents& face, const IgnoredEntries& ignored, std::function<void()> yield)
    : face_(face), ignored_(ignored), search_(std::make_unique<cRegSearch>(static_cast<cRegSearchEvents&>(*this), std::move(yield)))
{
}

Scan::~Scan() = default;

void Scan::Run()
{
    summary_ = ScanSummary{};
    paths_ = PathLookup(); // each scan looks at the file system afresh
    folderRows_.clear();
    registrationPlaces_.clear();
    readSubKeys_.clear();
    foundInKey_ = 0;
    namingNothingInKey_ = 0;
    holdingMore_.Clear();
    foundRoot_.clear();
    foundKey_.clear();

    for (ResultRow& row : FindEmptyExtensionRows())
        Add(std::move(row));
    SetUpScanSearch(*search_);
    search_->DoSearch();
    summary_.NotRead = search_->EntriesNotRead();
    paths_.RemembersJudgements(false); // the fold asks of its rows' own texts

    std::vector<ResultRow> rows = face_.TakeRowsFound();
    summary_.FoldError = Fold(rows);
    folderRows_.clear();
    holdingMore_.Clear();
    face_.ScanFinished(std::move(rows), summary_);
}

void Scan::Stop() noexcept
{
    search_->StopSearch();
}

std::string Scan::Fold(std::vector<ResultRow>& rows)
{
    try {
        // What a deleted program left is listed by its keys, whole, with the values that
        // name its folder.
        std::vector<ResultRow> folders;
        for (ResultRow& folder : folderRows_)
            if (!ignored_.Contains(folder))
                folders.push_back(std::move(folder));
        FoldLeftovers(rows);
        const std::set<std::string> goneFolders = AddGoneProgramFolders(rows, folders, paths_, holdingMore_);
        // The registrations of what goes, or of what is registered nowhere.
        for (ResultRow& registration : RegistrationsOfGoneTargets(rows, registrationPlaces_, readSubKeys_))
            if (!ignored_.Contains(registration))
                rows.push_back(std::move(registration));
        // Each with the program that left it, where the scan can tell.
        NameOwners(rows, goneFolders, paths_);
        return {};
    } catch (const std::bad_alloc&) {
        return "not enough memory";
    } catch (const std::exception& error) {
        return error.what();
    }
}

void Scan::Add(ResultRow row)
{
    if (ignored_.Contains(row)) {
        ++summary_.Ignored;
        return;
    }
    face_.RowFound(std::move(row));
}

void Scan::SearchFound(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                       const std::string& sValue, long lFound)
{
    const Reading reading = ReadingOf(sRootKey, sKey, sValueN); // the place's reading, asked once
    const auto judge = [&] { return Judge(reading, sRootKey, sKey, sValueN, sValue, lFound); };
    // What a value makes hangs on its place's reading, its scope and its text, and most
    // values found hold one of a few texts (a thousand classes name mscoree.dll): a text
    // that made nothing is passed at once the next time. Judged each time: a value whose
    // name is read too, and one where Windows Installer may advertise, which is asked of
    // its key.
    if (sKey != foundKey_ || sRootKey != foundRoot_) {
        foundRoot_ = sRootKey;
        foundKey_ = sKey;
        foundScope_ = ScopeName(ScopeOf(sRootKey, sKey));
        foundAdvertised_ = !AdvertisedValueName(sKey).empty();
    }
    bool made = false;
    if (TakesValueName(reading) || foundAdvertised_) {
        made = judge();
    } else {
        question_.assign("found ");
        question_.append({static_cast<char>('A' + static_cast<int>(reading)), static_cast<char>('0' + lFound)});
        question_.append(foundScope_);
        made = paths_.Judged(question_, sValue, judge);
    }
    // Data read as any value's that names nothing missing names no deleted program's
    // folder either (a file that is there, a word with a dot in it).
    if (!made && lFound == kDataMatched && (reading == Reading::OtherValue || reading == Reading::FolderByName))
        ++namingNothingInKey_;
}

bool Scan::Judge(Reading reading, const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                 const std::string& sValue, long lFound)
{
    if (std::optional<ResultRow> row = MissingFileRow(reading, sRootKey, sKey, sValueN, sValue, lFound, paths_)) {
        ++foundInKey_;
        Add(std::move(*row));
        return true;
    }
    // A value naming a folder that is not there is listed only if a program lived there.
    if (std::optional<ResultRow> folder = MissingFolderRow(reading, sRootKey, sKey, sValueN, sValue, lFound, paths_)) {
        ++foundInKey_;
        folderRows_.push_back(std::move(*folder));
        return true;
    }
    return false;
}

void Scan::SearchValuesRead(const std::string& sRootKey, const std::string& sKey, unsigned long lPassedOver)
{
    // A key that also holds a value with no path in it (a number, a word), or one naming
    // nothing missing, is no program's husk: the fold need not read it again to know.
    if (foundInKey_ > 0 && (lPassedOver > 0 || namingNothingInKey_ > 0))
        holdingMore_.Add(sRootKey, sKey);
    foundInKey_ = 0;
    namingNothingInKey_ = 0;
}

void Scan::SearchFinished(long lReason)
{
    summary_.Reason = lReason;
}

void Scan::SearchKeyChanged(const std::string& sFullKeyName)
{
    face_.KeyReached(sFullKeyName);
    // A place where Windows loads a class by its id: read when the walk is over.
    const size_t slash = sFullKeyName.find('\\');
    if (slash == std::string::npos)
        return;
    const std::string_view rootName = std::string_view(sFullKeyName).substr(0, slash);
    const std::string_view path = std::string_view(sFullKeyName).substr(slash + 1);
    if (IsRegistrationPlace(rootName, path))
        registrationPlaces_.push_back(Place{std::string(rootName), std::string(path)});
}

bool Scan::SearchWantsValues(const std::string& sRootKey, const std::string& sKey)
{
    return IsReadSubKey(sRootKey, sKey);
}

void Scan::SearchValueRead(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                           const std::string& sValue)
{
    if (!sValueN.empty())
        return;
    // The key that names it (an interface), and that the walk passed it.
    const std::string holder = KeyName(sRootKey, std::string(Parent(sKey)));
    readSubKeys_[holder][LowerAscii(LastComponent(sKey))] = sValue;
}

bool Scan::SearchSkipsKey(const std::string& sRootKey, const std::string& sKey)
{
    return IsSkippedByScan(sRootKey, sKey);
}

} // namespace zarnex
