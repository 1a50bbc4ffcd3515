#pragma once
// What became of one entry a removal was to take, and why one stayed, in words.

#include <windows.h>

#include <optional>

namespace zarnex {

// What became of one entry.
enum class RemovalOutcome {
    Removed,  // deleted now
    Gone,     // no longer there: deleted by someone else since the scan
    Changed,  // changed since the scan, or valid again: kept
    NotSaved, // could not be read whole for the undo file: kept
    Denied,   // the registry refused: access denied
    Failed,   // the registry refused for another reason (see Error)
};

struct RemovalResult {
    RemovalOutcome Outcome = RemovalOutcome::Failed;
    LONG Error = ERROR_SUCCESS; // the platform's answer, for Failed

    // True when the entry is no longer in the registry.
    [[nodiscard]] bool IsGone() const noexcept
    {
        return Outcome == RemovalOutcome::Removed || Outcome == RemovalOutcome::Gone;
    }
};

// Why an entry was not removed, as the language files say it (key) and in English.
struct RemovalReason {
    const char* LanguageKey;
    const char* English;
};
// Nothing for Removed; for Failed the platform's own text belongs after it.
[[nodiscard]] std::optional<RemovalReason> ReasonNotRemoved(RemovalOutcome outcome) noexcept;

// The outcome the platform's answer to a deletion means.
[[nodiscard]] RemovalResult FromError(LONG error) noexcept;

} // namespace zarnex
