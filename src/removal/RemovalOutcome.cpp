/*
 * Turns what happened to one entry into the reason shown for keeping it, by a linear search of a
 * fixed table, and turns the platform's answer to a deletion into an outcome. Removed has no row
 * in the table, so it yields nothing.
 */
#include "removal/RemovalOutcome.h"

namespace zarnex {

namespace {

struct ReasonOf {
    RemovalOutcome outcome;
    RemovalReason reason;
};
constexpr ReasonOf kReasons[] = {
    {RemovalOutcome::Gone, {"56", "no longer there"}},
    {RemovalOutcome::Changed, {"54", "changed since the scan, or valid again"}},
    {RemovalOutcome::NotSaved, {"55", "could not be saved to the undo file"}},
    {RemovalOutcome::Denied, {"53", "access denied"}},
    {RemovalOutcome::Failed, {"", ""}},
};

} // namespace

std::optional<RemovalReason> ReasonNotRemoved(RemovalOutcome outcome) noexcept
{
    for (const ReasonOf& known : kReasons)
        if (known.outcome == outcome)
            return known.reason;
    return std::nullopt;
}

RemovalResult FromError(LONG error) noexcept
{
    // Only these three answers are told apart; every other code becomes Failed, and it keeps the
    // code so that the platform's own text can follow the reason.
    switch (error) {
    case ERROR_SUCCESS:
        return {RemovalOutcome::Removed, error};
    case ERROR_FILE_NOT_FOUND:
        return {RemovalOutcome::Gone, error};
    case ERROR_ACCESS_DENIED:
        return {RemovalOutcome::Denied, error};
    default:
        return {RemovalOutcome::Failed, error};
    }
}

} // namespace zarnex
