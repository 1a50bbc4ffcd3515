#include "registry/cRegSearch.h"

#include "registry/RegKey.h"
#include "registry/RegistryText.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <cstdio>
#include <new>
#include <vector>

namespace zarnex {

namespace {

constexpr DWORD kNameChars = 260;
constexpr DWORD kDataBytes = 4096;
constexpr char kUnsupported[] = "Temporary unsupported";

std::wstring UpperCase(std::wstring text)
{
    if (!text.empty())
        ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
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
    searchUpper_ = UpperCase(Widen(searchString_));
    // A search text without letters (":\" among them) matches byte for byte, which
    // spares converting every value's text.
    searchHasCase_ = false;
    for (const char c : searchString_)
        if (static_cast<unsigned char>(c) >= 0x80 || ::IsCharAlphaA(c))
            searchHasCase_ = true;
}

std::string cRegSearch::ValueText(DWORD type, const unsigned char* data, size_t n, bool expandableText)
{
    if (type == REG_EXPAND_SZ && expandableText)
        type = REG_SZ;
    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ: {
        size_t length = 0;
        while (length < n && data[length] != '\0')
            ++length;
        return std::string(reinterpret_cast<const char*>(data), length);
    }
    case REG_DWORD: {
        // Only the value's own bytes are read; a shorter value counts as padded with zeros.
        const std::int32_t value = LittleEndianInt32(data, n);
        char text[32];
        std::snprintf(text, sizeof text, "0x%08X(%ld)", static_cast<unsigned>(value), static_cast<long>(value));
        return text;
    }
    case REG_BINARY:
        return HexPairs(data, n);
    default:
        return kUnsupported;
    }
}

bool cRegSearch::MatchesSearch(std::string_view text) const
{
    if (searchFlags_ & kWholeText) {
        if (!searchHasCase_)
            return text == searchString_;
        return UpperCase(Widen(text)) == searchUpper_;
    }
    if (text.empty())
        return false;
    if (!searchHasCase_)
        return text.find(searchString_) != std::string_view::npos;
    return UpperCase(Widen(text)).find(searchUpper_) != std::wstring::npos;
}

void cRegSearch::DoSearch()
{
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
    const long reason = stopCode_;
    stopCode_ = kRunning;
    owner_.SearchFinished(reason);
}

void cRegSearch::SearchStartKey(HKEY root)
{
    if (stopCode_ != kRunning)
        return;
    const UniqueHKey start = OpenKey(root, subKey_, KEY_READ);
    if (!start)
        return;
    std::string rootName;
    try {
        rootName = RootKeyName(root);
    } catch (...) {
        Fail(ERROR_OUTOFMEMORY);
        return;
    }
    const KeyCounts counts = CountsOf(start.get());
    // The start key's own values are compared only when one root was asked for.
    if (rootKey_ != nullptr && (searchFlags_ & (kValueNames | kValueData)))
        ScanValues(rootName, subKey_, start.get(), counts.values);
    WalkKeys(root, rootName, subKey_, start.get(), counts.subKeys);
}

// Each enumeration would end with a call that finds nothing, one round trip to the
// registry's server per key and list; one question answers both counts. A key that
// cannot tell is enumerated to its end.
cRegSearch::KeyCounts cRegSearch::CountsOf(HKEY key) noexcept
{
    KeyCounts counts;
    if (::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &counts.subKeys, nullptr, nullptr, &counts.values, nullptr,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        counts = KeyCounts{};
    return counts;
}

void cRegSearch::Fail(long code) noexcept
{
    stopCode_ = code;
}

// Depth first, pre-order. Each sub key is opened once, below its parent's handle,
// and that handle serves both its values and its own sub keys.
void cRegSearch::WalkKeys(HKEY root, const std::string& rootName, const std::string& path, HKEY key,
                          DWORD subKeys) noexcept
{
    if (stopCode_ != kRunning)
        return;
    try {
        std::string subPath;
        for (DWORD index = 0;; ++index) {
            if (yield_)
                yield_();
            char name[kNameChars] = {};
            if (index >= subKeys || ::RegEnumKeyA(key, index, name, kNameChars) != ERROR_SUCCESS)
                break;

            subPath = path.empty() ? std::string(name) : path + "\\" + name;
            if (stopCode_ == kRunning)
                owner_.SearchKeyChanged(rootName + "\\" + subPath);
            if (MatchesSearch(name))
                owner_.SearchFound(rootName, subPath, std::string(), "*", 0);
            // After a stop the remaining names are still compared, but nothing
            // is opened and nothing below them is visited.
            if (stopCode_ != kRunning)
                continue;
            // The current user's keys are walked as HKEY_CURRENT_USER.
            if (views_ && root == HKEY_USERS && path.empty() && views_->SkipsUserKey(name))
                continue;

            const OpenedKey subKey = OpenSubKey(key, name, rootName, subPath);
            if (subKey.key)
                WalkKeys(root, rootName, subPath, subKey.key.get(), subKey.counts.subKeys);
        }
    } catch (const std::bad_alloc&) {
        Fail(ERROR_OUTOFMEMORY);
    } catch (...) {
        Fail(ERROR_GEN_FAILURE);
    }
}

// Opens a sub key and compares its values. When stored keys are visited once, a link
// is opened as itself first, and followed only when its target is walked nowhere else.
cRegSearch::OpenedKey cRegSearch::OpenSubKey(HKEY key, const char* name, const std::string& rootName,
                                             const std::string& subPath)
{
    const bool values = (searchFlags_ & (kValueNames | kValueData)) != 0;
    OpenedKey opened{OpenKey(key, name, KEY_READ, views_ ? REG_OPTION_OPEN_LINK : 0), {}};
    if (!opened.key)
        return {};
    opened.counts = CountsOf(opened.key.get());
    std::wstring link;
    if (values) {
        link = ScanValues(rootName, subPath, opened.key.get(), opened.counts.values);
    } else if (views_) {
        unsigned char data[kDataBytes];
        DWORD type = REG_NONE;
        DWORD length = sizeof data;
        if (::RegQueryValueExW(opened.key.get(), L"SymbolicLinkValue", nullptr, &type, data, &length) ==
                ERROR_SUCCESS &&
            type == REG_LINK)
            link = LinkTarget(data, length);
    }
    if (link.empty())
        return opened;
    if (!views_->FollowsLink(link))
        return {};
    opened.key = OpenKey(key, name, KEY_READ);
    if (!opened.key)
        return {};
    opened.counts = CountsOf(opened.key.get());
    if (values)
        ScanValues(rootName, subPath, opened.key.get(), opened.counts.values);
    return opened;
}

std::wstring cRegSearch::ScanValues(const std::string& rootName, const std::string& path, HKEY key,
                                    DWORD values) noexcept
{
    std::wstring link;
    if (stopCode_ != kRunning || values == 0)
        return link;
    try {
        std::vector<unsigned char> data(kDataBytes, 0);
        // A stop raised by one value's event leaves the rest of the key uncompared.
        for (DWORD index = 0; index < values && stopCode_ == kRunning; ++index) {
            char name[kNameChars] = {};
            DWORD nameLength = kNameChars;
            DWORD type = REG_NONE;
            DWORD length = kDataBytes;
            data[0] = 0; // a value without data counts as one zero byte
            // A value whose data or name does not fit ends this key's values.
            if (::RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data.data(), &length) !=
                ERROR_SUCCESS)
                break;
            const size_t n = length < 1 ? 1 : std::min<size_t>(length, kDataBytes);
            if (type == REG_LINK && views_ && ::lstrcmpiA(name, "SymbolicLinkValue") == 0)
                link = LinkTarget(data.data(), std::min<size_t>(length, kDataBytes));

            const bool expandableText = (searchFlags_ & kExpandableText) != 0;
            if ((searchFlags_ & kValueNames) && MatchesSearch(name))
                owner_.SearchFound(rootName, path, name, ValueText(type, data.data(), n, expandableText), 1);
            if (searchFlags_ & kValueData) {
                std::string text = ValueText(type, data.data(), n, expandableText);
                if (MatchesSearch(text))
                    owner_.SearchFound(rootName, path, name, text, 2);
            }
        }
    } catch (const std::bad_alloc&) {
        Fail(ERROR_OUTOFMEMORY);
    } catch (...) {
        Fail(ERROR_GEN_FAILURE);
    }
    return link;
}

} // namespace zarnex
