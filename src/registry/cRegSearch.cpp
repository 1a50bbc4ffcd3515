#include "registry/cRegSearch.h"

#include "registry/NativeKey.h"
#include "registry/RegKey.h"
#include "registry/RegistryText.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace zarnex {

namespace {

constexpr char kUnsupported[] = "Temporary unsupported";
constexpr DWORD kLongestValueName = 16383; // characters, on Windows
constexpr wchar_t kLinkValue[] = L"SymbolicLinkValue";

std::wstring UpperCase(std::wstring text)
{
    if (!text.empty())
        ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

bool IsStringType(DWORD type, bool expandableText) noexcept
{
    return type == REG_SZ || type == REG_MULTI_SZ || (type == REG_EXPAND_SZ && expandableText);
}

// The characters of string data as the search compares them: up to the first NUL,
// or, for a multi-string, every string with the NULs between them.
std::wstring_view StringText(DWORD type, const unsigned char* data, size_t n) noexcept
{
    const std::wstring_view all(reinterpret_cast<const wchar_t*>(data), n / sizeof(wchar_t));
    if (type != REG_MULTI_SZ)
        return all.substr(0, all.find(L'\0'));
    const size_t last = all.find_last_not_of(L'\0');
    return last == std::wstring_view::npos ? std::wstring_view() : all.substr(0, last + 1);
}

// Binary data that holds one UTF-16 text naming a path, as some programs keep a file's
// name ("C:\App\app.exe" and its NUL): the text; nothing for any other bytes. Strict: an
// even length, the NUL at the end and nowhere else, every character before it printable
// and no surrogate, and a ':' or a '\' among them.
std::optional<std::wstring_view> Utf16TextOfBinary(const unsigned char* data, size_t n) noexcept
{
    if (n < 8 || n % 2 != 0 || data[n - 1] != 0 || data[n - 2] != 0)
        return std::nullopt;
    const std::wstring_view text(reinterpret_cast<const wchar_t*>(data), n / 2 - 1);
    bool pathLike = false;
    for (const wchar_t c : text) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE)
            return std::nullopt;
        pathLike = pathLike || c == L'\\' || c == L':';
    }
    return pathLike ? std::optional(text) : std::nullopt;
}

template <typename Buffer>
void GrowTo(Buffer& buffer, size_t size)
{
    if (buffer.size() < size)
        buffer.resize(size);
}

} // namespace

cRegSearch::cRegSearch(cRegSearchEvents& owner, std::function<void()> yield)
    : owner_(owner), yield_(std::move(yield))
{
}

cRegSearch::~cRegSearch()
{
    stopCode_ = kStopped;
}

void cRegSearch::SearchString(std::string vData)
{
    searchString_ = std::move(vData);
    searchWide_ = Widen(searchString_);
    searchUpper_ = UpperCase(searchWide_);
    // A search text without letters (":\" among them) matches character for
    // character, which spares converting every value's text.
    searchHasCase_ = false;
    for (const char c : searchString_)
        if (static_cast<unsigned char>(c) >= 0x80 || ::IsCharAlphaA(c))
            searchHasCase_ = true;
    // Marks of ASCII alone are looked up in a table, character by character.
    marks_ = {};
    for (const char c : searchString_)
        marks_[static_cast<unsigned char>(c)] = true;
}

bool cRegSearch::HoldsMark(std::wstring_view text) const noexcept
{
    for (const wchar_t c : text)
        if (c < marks_.size() && marks_[c])
            return true;
    return false;
}

bool cRegSearch::HoldsMark(std::string_view text) const noexcept
{
    for (const char c : text)
        if (marks_[static_cast<unsigned char>(c)])
            return true;
    return false;
}

std::string cRegSearch::ValueText(DWORD type, const unsigned char* data, size_t n, bool expandableText)
{
    std::string text;
    ValueTextInto(type, data, n, expandableText, text);
    return text;
}

void cRegSearch::ValueTextInto(DWORD type, const unsigned char* data, size_t n, bool expandableText, std::string& text)
{
    if (IsStringType(type, expandableText)) {
        NarrowInto(StringText(type, data, n), text);
        return;
    }
    switch (type) {
    case REG_DWORD: {
        // Only the value's own bytes are read; a shorter value counts as padded with zeros.
        const std::int32_t value = LittleEndianInt32(data, n);
        char number[32];
        std::snprintf(number, sizeof number, "0x%08X(%ld)", static_cast<unsigned>(value), static_cast<long>(value));
        text.assign(number);
        return;
    }
    case REG_BINARY:
        if (const std::optional<std::wstring_view> wide = Utf16TextOfBinary(data, n)) {
            NarrowInto(*wide, text);
            return;
        }
        text.clear();
        AppendHexPairs(data, n, text);
        return;
    default:
        text.assign(kUnsupported);
    }
}

bool cRegSearch::MatchesSearch(std::string_view text) const
{
    // A search text of ASCII marks alone is found byte for byte in UTF-8 text, where no
    // other character holds an ASCII byte.
    if (!searchHasCase_) {
        if (searchFlags_ & kAnyCharacter)
            return HoldsMark(text);
        if (searchFlags_ & kWholeText)
            return text == searchString_;
        return !text.empty() && text.find(searchString_) != std::string_view::npos;
    }
    return MatchesWide(Widen(text));
}

bool cRegSearch::MatchesWide(std::wstring_view text) const
{
    if (!(searchFlags_ & kWholeText) && text.empty())
        return false;
    if ((searchFlags_ & kAnyCharacter) && !searchHasCase_)
        return HoldsMark(text);
    std::wstring upper;
    if (searchHasCase_) {
        upper = UpperCase(std::wstring(text));
        text = upper;
    }
    const std::wstring_view search = searchHasCase_ ? searchUpper_ : searchWide_;
    if (searchFlags_ & kAnyCharacter)
        return text.find_first_of(search) != std::wstring_view::npos;
    if (searchFlags_ & kWholeText)
        return text == search;
    return text.find(search) != std::wstring_view::npos;
}

void cRegSearch::DoSearch()
{
    notRead_ = 0;
    followed_.clear();
    if (rootKey_ != nullptr) {
        SearchStartKey(rootKey_);
    } else {
        try {
            if (storedKeysOnce_ && subKey_.empty())
                views_.emplace();
        } catch (...) {
            Fail(ERROR_OUTOFMEMORY);
        }
        for (const zarnex::RootKey& root : kRootKeys) {
            if (!views_ || views_->WalksRoot(root.hKey))
                SearchStartKey(root.hKey);
            if (stopCode_ != kRunning)
                break;
        }
        views_.reset();
    }
    stack_.clear();
    // The buffers grew to the largest value met: a large one is not kept for what follows.
    std::vector<unsigned char>().swap(data_);
    std::vector<wchar_t>().swap(valueName_);
    const long reason = stopCode_;
    stopCode_ = kRunning;
    owner_.SearchFinished(reason);
}

void cRegSearch::SearchStartKey(HKEY root)
{
    if (stopCode_ != kRunning)
        return;
    try {
        UniqueHKey start = OpenKeyPath(root, Widen(subKey_), KEY_READ);
        if (!start)
            return;
        const std::string rootName = RootKeyName(root);
        Frame frame{std::move(start), subKey_, {}, 0, {}};
        // A root that opens but tells nothing of itself (HKEY_PERFORMANCE_DATA) holds
        // no keys to walk.
        if (!ReadKeyInfo(frame.key.get(), frame.info))
            return;
        // The start key's own values are compared only when one root was asked for.
        if (rootKey_ != nullptr && (searchFlags_ & (kValueNames | kValueData)))
            ScanValues(rootName, subKey_, frame.key.get(), frame.info);
        if (frame.key.get() == root)
            frame.stored = StoredRootName(root);
        stack_.clear();
        stack_.push_back(std::move(frame));
        Walk(root, rootName);
    } catch (const std::bad_alloc&) {
        Fail(ERROR_OUTOFMEMORY);
    } catch (...) {
        Fail(ERROR_GEN_FAILURE);
    }
}

// Each enumeration would end with a call that finds nothing, one round trip to the
// registry's server per key and list; one question answers both counts, and the
// longest name and data, so that every buffer fits at the first call.
bool cRegSearch::ReadKeyInfo(HKEY key, KeyInfo& info) noexcept
{
    return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &info.subKeys, &info.longestSubKey, nullptr,
                              &info.values, &info.longestValueName, &info.longestData, nullptr,
                              nullptr) == ERROR_SUCCESS;
}

void cRegSearch::Fail(long code) noexcept
{
    stopCode_ = code;
}

// Depth first, pre-order, on a stack of open keys. Each sub key is opened once,
// below its parent's handle, and that handle serves both its values and its own
// sub keys.
void cRegSearch::Walk(HKEY root, const std::string& rootName) noexcept
{
    try {
        while (!stack_.empty()) {
            if (yield_)
                yield_();
            Frame& parent = stack_.back();
            if (parent.next >= parent.info.subKeys) {
                stack_.pop_back();
                continue;
            }
            const LONG answer = ReadSubKeyName(parent, parent.next++);
            if (answer == ERROR_NO_MORE_ITEMS) { // sub keys deleted while the walk ran
                parent.next = parent.info.subKeys;
                continue;
            }
            const std::wstring_view wideName(keyName_.data(), keyNameLength_);
            if (answer != ERROR_SUCCESS || !IsShowableName(wideName)) {
                ++notRead_;
                continue;
            }

            NarrowInto(wideName, name_);
            std::string subPath;
            subPath.reserve(parent.path.size() + 1 + name_.size());
            subPath.append(parent.path).append(parent.path.empty() ? 0 : 1, '\\').append(name_);
            if (stopCode_ == kRunning)
                owner_.SearchKeyChanged(fullName_.assign(rootName).append(1, '\\').append(subPath));
            if (MatchesWide(wideName))
                owner_.SearchFound(rootName, subPath, std::string(), "*", 0);
            // After a stop the remaining names are still compared, but nothing
            // is opened and nothing below them is visited.
            if (stopCode_ != kRunning)
                continue;
            // The current user's keys are walked as HKEY_CURRENT_USER.
            if (views_ && root == HKEY_USERS && stack_.size() == 1 && parent.path.empty() &&
                views_->SkipsUserKey(name_))
                continue;
            if (owner_.SearchSkipsKey(rootName, subPath))
                continue;
            if (stack_.size() >= kDeepestKey) {
                ++notRead_;
                continue;
            }
            if (std::optional<Frame> child = OpenChild(rootName, std::move(subPath)))
                stack_.push_back(std::move(*child));
        }
    } catch (const std::bad_alloc&) {
        Fail(ERROR_OUTOFMEMORY);
    } catch (...) {
        Fail(ERROR_GEN_FAILURE);
    }
    stack_.clear();
}

LONG cRegSearch::ReadSubKeyName(const Frame& parent, DWORD index)
{
    GrowTo(keyName_, static_cast<size_t>(parent.info.longestSubKey) + 1);
    for (int attempt = 0; attempt < 4; ++attempt) {
        keyNameLength_ = static_cast<DWORD>(keyName_.size());
        const LONG answer = ::RegEnumKeyExW(parent.key.get(), index, keyName_.data(), &keyNameLength_, nullptr,
                                            nullptr, nullptr, nullptr);
        if (answer != ERROR_MORE_DATA)
            return answer;
        // A longer name was added while the walk ran.
        keyName_.resize(std::max<size_t>(keyName_.size() * 2, 256));
    }
    return ERROR_MORE_DATA;
}

std::optional<cRegSearch::Frame> cRegSearch::OpenChild(const std::string& rootName, std::string path)
{
    const HKEY parent = stack_.back().key.get();
    const wchar_t* name = keyName_.data(); // ended by a NUL
    // Opened as itself: a link is followed only where it leads somewhere new.
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, KEY_READ, &opened) != ERROR_SUCCESS) {
        ++notRead_;
        return std::nullopt;
    }
    Frame child{UniqueHKey(opened), std::move(path), {}, 0, {}};
    // Perflib's language keys open as the performance counters' texts, which are
    // counted, not stored: nothing to walk, and nothing missed.
    if (opened == HKEY_PERFORMANCE_TEXT || opened == HKEY_PERFORMANCE_NLSTEXT)
        return std::nullopt;
    if (!ReadKeyInfo(child.key.get(), child.info)) {
        ++notRead_;
        return std::nullopt;
    }

    bool holdsLinkValue = false;
    if (searchFlags_ & (kValueNames | kValueData)) {
        holdsLinkValue = ScanValues(rootName, child.path, child.key.get(), child.info);
    } else if (child.info.values > 0) {
        DWORD type = REG_NONE;
        holdsLinkValue = ::RegQueryValueExW(child.key.get(), kLinkValue, nullptr, &type, nullptr, nullptr) ==
                             ERROR_SUCCESS &&
                         type == REG_LINK;
    }
    if (!holdsLinkValue)
        return child;
    std::optional<LinkKey> link = AsLink(parent, std::wstring_view(name, keyNameLength_), child.key.get());
    if (!link) // a plain key that merely holds such a value
        return child;
    if (!FollowsLink(link->Target))
        return std::nullopt;

    if (::RegOpenKeyExW(parent, name, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        ++notRead_;
        return std::nullopt;
    }
    child.key.reset(opened);
    if (!ReadKeyInfo(child.key.get(), child.info)) {
        ++notRead_;
        return std::nullopt;
    }
    followed_.push_back(link->Target);
    child.stored = std::move(link->Target);
    if (searchFlags_ & (kValueNames | kValueData))
        ScanValues(rootName, child.path, child.key.get(), child.info);
    return child;
}

bool cRegSearch::FollowsLink(const std::wstring& target)
{
    if (target.empty()) // nothing there, or nothing the platform would name
        return false;
    const auto apart = [&](const std::wstring& tree) { return tree.empty() || AreDisjointTrees(target, tree); };
    if (views_ && !std::all_of(views_->WalkedTrees().begin(), views_->WalkedTrees().end(), apart))
        return false;
    if (!std::all_of(followed_.begin(), followed_.end(), apart))
        return false;
    // The keys being walked, the link's own parent among them: a link to one of them
    // (or to a tree holding one) would lead the walk round in a circle.
    for (Frame& frame : stack_) {
        if (frame.stored.empty())
            frame.stored = StoredKeyName(frame.key.get());
        if (!apart(frame.stored))
            return false;
    }
    return true;
}

LONG cRegSearch::ReadValue(HKEY key, DWORD index, const KeyInfo& info, DWORD& type, DWORD& nameLength,
                           DWORD& dataLength)
{
    GrowTo(valueName_, static_cast<size_t>(info.longestValueName) + 1);
    GrowTo(data_, std::max<size_t>(info.longestData, 2) + 2);
    for (int attempt = 0; attempt < 4; ++attempt) {
        nameLength = static_cast<DWORD>(valueName_.size());
        dataLength = static_cast<DWORD>(data_.size());
        data_[0] = data_[1] = 0; // a value without data reads as zeros
        const LONG answer =
            ::RegEnumValueW(key, index, valueName_.data(), &nameLength, nullptr, &type, data_.data(), &dataLength);
        if (answer != ERROR_MORE_DATA)
            return answer;
        // The value grew while the walk ran, or the platform wants room for a NUL.
        GrowTo(valueName_, static_cast<size_t>(kLongestValueName) + 1);
        GrowTo(data_, std::max<size_t>(static_cast<size_t>(dataLength) + 2, data_.size() * 2));
    }
    return ERROR_MORE_DATA;
}

bool cRegSearch::ScanValues(const std::string& rootName, const std::string& path, HKEY key, const KeyInfo& info)
{
    bool holdsLinkValue = false;
    if (stopCode_ != kRunning)
        return holdsLinkValue;
    const bool expandableText = (searchFlags_ & kExpandableText) != 0;
    const bool everyValue = info.values > 0 && owner_.SearchWantsValues(rootName, path);
    unsigned long passedOver = 0; // values holding something the search does not report
    // A stop raised by one value's event leaves the rest of the key uncompared.
    for (DWORD index = 0; index < info.values && stopCode_ == kRunning; ++index) {
        DWORD type = REG_NONE;
        DWORD nameLength = 0;
        DWORD dataLength = 0;
        const LONG answer = ReadValue(key, index, info, type, nameLength, dataLength);
        if (answer == ERROR_NO_MORE_ITEMS) // values deleted while the walk ran
            break;
        if (answer != ERROR_SUCCESS) {
            ++notRead_;
            continue;
        }
        const std::wstring_view name(valueName_.data(), nameLength);
        const unsigned char* data = data_.data();
        // A value without data counts as one zero byte.
        const size_t n = std::max<DWORD>(std::min<DWORD>(dataLength, static_cast<DWORD>(data_.size())), 1);
        if (everyValue && (type == REG_SZ || type == REG_EXPAND_SZ) && IsShowableName(name))
            owner_.SearchValueRead(rootName, path, Narrow(name), ValueText(type, data, n, true));
        if (type == REG_LINK && ::CompareStringOrdinal(name.data(), static_cast<int>(name.size()), kLinkValue, -1,
                                                       TRUE) == CSTR_EQUAL)
            holdsLinkValue = true;

        const bool nameMatches = (searchFlags_ & kValueNames) && MatchesWide(name);
        bool dataMatches = false;
        bool textRead = false; // text_ holds this value's text
        if (searchFlags_ & kValueData) {
            if (IsStringType(type, expandableText)) {
                const std::wstring_view wide = StringText(type, data, n);
                dataMatches = MatchesWide(wide);
                if (dataMatches && HasLoneSurrogate(wide)) {
                    ++notRead_; // its text cannot be handed on as it stands
                    continue;
                }
            } else {
                ValueTextInto(type, data, n, expandableText, text_);
                textRead = true;
                dataMatches = MatchesSearch(text_);
            }
        }
        if (!nameMatches && !dataMatches) {
            if (!HoldsNothing(type, data, std::min<size_t>(dataLength, data_.size())))
                ++passedOver;
            continue;
        }
        if (!IsShowableName(name)) {
            ++notRead_;
            continue;
        }
        NarrowInto(name, valueNameText_);
        if (!textRead)
            ValueTextInto(type, data, n, expandableText, text_);
        if (nameMatches)
            owner_.SearchFound(rootName, path, valueNameText_, text_, 1);
        if (dataMatches)
            owner_.SearchFound(rootName, path, valueNameText_, text_, 2);
    }
    if (info.values > 0 && stopCode_ == kRunning)
        owner_.SearchValuesRead(rootName, path, passedOver);
    return holdsLinkValue;
}

} // namespace zarnex
