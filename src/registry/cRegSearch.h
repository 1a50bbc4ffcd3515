#pragma once
// Walks the registry below one root key, or below all seven, and reports every key
// name, value name or value text that holds (or equals) a search string, as events
// raised while it walks. It yields to the event loop once per sub key, so a stop
// request, among other window events, is handled while a search runs. It knows no
// window: its owner implements the events and hands it the yield.
//
// Every key and value is read whatever its size, up to the platform's limits, and
// names with their lengths, through the wide API. The walk keeps its own stack,
// never deeper than the platform lets keys nest, and follows a link only into a tree
// it walks nowhere else, so no registry can make it loop or overflow. What it cannot
// read, or whose name it cannot hand on exactly, it skips and counts.

#include "registry/RegistryViews.h"
#include "win/UniqueHandle.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Asked once per key before its values are read: true has every value of it whose
    // data is text told by SearchValueRead, whatever it holds (a key the owner needs read,
    // read once, here, rather than again later).
    virtual bool SearchWantsValues(const std::string& sRootKey, const std::string& sKey)
    {
        static_cast<void>(sRootKey);
        static_cast<void>(sKey);
        return false;
    }
    virtual void SearchValueRead(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                                 const std::string& sValue)
    {
        static_cast<void>(sRootKey);
        static_cast<void>(sKey);
        static_cast<void>(sValueN);
        static_cast<void>(sValue);
    }
    // Once per key whose values were read, after them: how many of its values hold
    // something (see HoldsNothing) that the search did not report.
    virtual void SearchValuesRead(const std::string& sRootKey, const std::string& sKey, unsigned long lPassedOver)
    {
        static_cast<void>(sRootKey);
        static_cast<void>(sKey);
        static_cast<void>(lPassedOver);
    }
    // Asked once per sub key before it is opened: true leaves it, and everything
    // below it, unread.
    virtual bool SearchSkipsKey(const std::string& sRootKey, const std::string& sKey)
    {
        static_cast<void>(sRootKey);
        static_cast<void>(sKey);
        return false;
    }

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
    // The search string is a set of characters: a text holding any one of them matches.
    static constexpr DWORD kAnyCharacter = 16;

    // Stop codes, besides the codes of failures that end a search.
    static constexpr long kRunning = 0;
    static constexpr long kStopped = 1;

    // How deep keys can nest on Windows.
    static constexpr size_t kDeepestKey = 512;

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

    // How many keys and values the last search could not read (no access, gone while
    // it ran, deeper than keys can nest), and how many matching entries it could not
    // report because their names cannot be shown and named again exactly (a control
    // character, a lone surrogate). Valid from SearchFinished on.
    [[nodiscard]] long EntriesNotRead() const noexcept { return notRead_; }

    // Value data as the search compares it, from the bytes the wide API gives: a
    // string up to its first NUL, a multi-string's strings separated by NULs,
    // REG_DWORD as 0x0000000F(15), REG_BINARY as hexadecimal pairs (or as the text it
    // holds, when it holds just one UTF-16 text naming a path and its NUL, as some
    // programs keep a file's name), anything else as a fixed text; REG_EXPAND_SZ too,
    // unless expandableText asks for the text it holds.
    [[nodiscard]] static std::string ValueText(DWORD type, const unsigned char* data, size_t n,
                                               bool expandableText = false);
    // The same into `text`, which keeps its room.
    static void ValueTextInto(DWORD type, const unsigned char* data, size_t n, bool expandableText, std::string& text);

    [[nodiscard]] bool MatchesSearch(std::string_view text) const;

private:
    struct KeyInfo {
        DWORD subKeys = 0;
        DWORD longestSubKey = 0; // characters
        DWORD values = 0;
        DWORD longestValueName = 0; // characters
        DWORD longestData = 0;      // bytes
    };
    // One key on the walk's stack: open, with the next of its sub keys to read.
    struct Frame {
        UniqueHKey key;
        std::string path;
        KeyInfo info;
        DWORD next = 0;
        std::wstring stored; // its stored name, learnt when a link below it needs it
    };

    [[nodiscard]] static bool ReadKeyInfo(HKEY key, KeyInfo& info) noexcept;
    [[nodiscard]] bool MatchesWide(std::wstring_view text) const;
    // True when the text holds one of the search's marks (a search without letters).
    [[nodiscard]] bool HoldsMark(std::wstring_view text) const noexcept;
    [[nodiscard]] bool HoldsMark(std::string_view text) const noexcept;
    void SearchStartKey(HKEY root);
    void Walk(HKEY root, const std::string& rootName) noexcept;
    // Reads the name of the parent's sub key at index into keyName_.
    LONG ReadSubKeyName(const Frame& parent, DWORD index);
    // Opens the sub key named keyName_ below the top of the stack and compares its
    // values; nothing when it cannot be read or is a link not to follow.
    std::optional<Frame> OpenChild(const std::string& rootName, std::string path);
    // Compares the key's values; true when it holds a link's target value.
    bool ScanValues(const std::string& rootName, const std::string& path, HKEY key, const KeyInfo& info);
    LONG ReadValue(HKEY key, DWORD index, const KeyInfo& info, DWORD& type, DWORD& nameLength, DWORD& dataLength);
    // True when a link to this stored tree leads nowhere the walk has been or is.
    [[nodiscard]] bool FollowsLink(const std::wstring& target);
    void Fail(long code) noexcept;

    cRegSearchEvents& owner_;
    std::function<void()> yield_;
    HKEY rootKey_ = nullptr;
    DWORD searchFlags_ = 0;
    std::string searchString_;
    std::wstring searchWide_;
    std::wstring searchUpper_;
    bool searchHasCase_ = false;
    std::array<bool, 256> marks_{}; // the search's characters, where it has no letters (all below 0x80 then)
    std::string subKey_;
    bool storedKeysOnce_ = false;
    std::optional<RegistryViews> views_; // during a search over all roots that visits stored keys once
    long stopCode_ = kRunning;
    long notRead_ = 0;

    // Reused from key to key: the walk's stack, the trees links led it into, buffers.
    std::vector<Frame> stack_;
    std::vector<std::wstring> followed_;
    std::vector<wchar_t> keyName_;
    DWORD keyNameLength_ = 0;
    std::vector<wchar_t> valueName_;
    std::vector<unsigned char> data_;
    // Texts handed to the owner, their room kept from one to the next.
    std::string name_;          // the sub key's name
    std::string fullName_;      // the key reached, with its root's name
    std::string valueNameText_; // the value's name
    std::string text_;          // the value's data as the search compares it
};

} // namespace zarnex
