#pragma once
// Walks the registry below one root key, or below all seven, and reports every key
// name, value name or value text that holds (or equals) a search string, as events
// raised while it walks. It yields to the event loop once per sub key, so a stop
// request, among other window events, is handled while a search runs. It knows no
// window: its owner implements the events and hands it the yield.

#include "registry/RegistryViews.h"
#include "win/UniqueHandle.h"

#include <functional>
#include <optional>
#include <string>

namespace zarnex {

class cRegSearchEvents {
public:
    // lFound: 0 a key's name matched (sValue "*"), 1 a value's name, 2 a value's text.
    virtual void SearchFound(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                             const std::string& sValue, long lFound) = 0;
    // Raised once per DoSearch, last: 0 ran to its end, 1 stopped, other: a failure's code.
    virtual void SearchFinished(long lReason) = 0;
    // Once per sub key the walk reaches, while no stop is pending.
    virtual void SearchKeyChanged(const std::string& sFullKeyName) { static_cast<void>(sFullKeyName); }

protected:
    ~cRegSearchEvents() = default;
};

class cRegSearch {
public:
    // SearchFlags bits.
    static constexpr DWORD kValueNames = 1;
    static constexpr DWORD kValueData = 2;
    static constexpr DWORD kWholeText = 4;
    // REG_EXPAND_SZ data compared as the text they hold, unexpanded.
    static constexpr DWORD kExpandableText = 8;

    // Stop codes, besides the codes of failures that end a search.
    static constexpr long kRunning = 0;
    static constexpr long kStopped = 1;

    cRegSearch(cRegSearchEvents& owner, std::function<void()> yield);
    ~cRegSearch();
    cRegSearch(const cRegSearch&) = delete;
    cRegSearch& operator=(const cRegSearch&) = delete;

    // Root to search; nullptr means all seven predefined roots.
    void RootKey(HKEY vData) noexcept { rootKey_ = vData; }
    void SearchFlags(DWORD vData) noexcept { searchFlags_ = vData; }
    void SearchString(std::string vData);
    // Path of the start key below each searched root; empty means the root itself.
    void SubKey(std::string vData) noexcept { subKey_ = std::move(vData); }
    // A search over all roots visits each stored key once, under the name a user
    // knows, instead of once per root that shows it (see RegistryViews.h).
    void StoredKeysOnce(bool vData) noexcept { storedKeysOnce_ = vData; }

    // Runs a whole search and returns after raising SearchFinished. Must not be
    // called again while a search runs.
    void DoSearch();

    // A stop while no search runs makes the next DoSearch end at once.
    void StopSearch() noexcept { stopCode_ = kStopped; }

    // Value data as the search compares it: strings up to their first NUL (a
    // multi-string shows its first string), REG_DWORD as 0x0000000F(15), REG_BINARY
    // as hexadecimal pairs, anything else as a fixed text; REG_EXPAND_SZ too, unless
    // expandableText asks for the text it holds.
    [[nodiscard]] static std::string ValueText(DWORD type, const unsigned char* data, size_t n,
                                               bool expandableText = false);

    [[nodiscard]] bool MatchesSearch(std::string_view text) const;

private:
    // How many sub keys and values a key holds; MAXDWORD when it cannot tell.
    struct KeyCounts {
        DWORD subKeys = MAXDWORD;
        DWORD values = MAXDWORD;
    };
    struct OpenedKey {
        UniqueHKey key;
        KeyCounts counts;
    };
    [[nodiscard]] static KeyCounts CountsOf(HKEY key) noexcept;

    void WalkKeys(HKEY root, const std::string& rootName, const std::string& path, HKEY key, DWORD subKeys) noexcept;
    // Compares the key's first `values` values; returns the target of a link key
    // (opened as itself).
    std::wstring ScanValues(const std::string& rootName, const std::string& path, HKEY key, DWORD values) noexcept;
    [[nodiscard]] OpenedKey OpenSubKey(HKEY key, const char* name, const std::string& rootName,
                                       const std::string& subPath);
    void SearchStartKey(HKEY root);
    void Fail(long code) noexcept;

    cRegSearchEvents& owner_;
    std::function<void()> yield_;
    HKEY rootKey_ = nullptr;
    DWORD searchFlags_ = 0;
    std::string searchString_;
    std::wstring searchUpper_;
    bool searchHasCase_ = false;
    std::string subKey_;
    bool storedKeysOnce_ = false;
    std::optional<RegistryViews> views_; // during a search over all roots that visits stored keys once
    long stopCode_ = kRunning;
};

} // namespace zarnex
