#pragma once
// Registrations: entries that do nothing but name another entry, at the places of the
// two reference tables (ReferencePlaces.h): a shell extension's handler and its class, a
// default program and its Capabilities key, an interface and its marshaller, a startup
// state and its Run value. Each holds the name in one place (the key's default value, a
// value's data, a value's name, the key's own name, a sub key's default value). A
// registration goes when what it names goes with the same removal, or is registered
// nowhere Windows looks for it; what names only that goes too, until nothing more joins.

#include "entries/ResultRow.h"
#include "leftovers/LeftoverShapes.h"
#include "leftovers/ReferencePlaces.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarnex {

// One registration: a key that goes whole, or one value of a key.
struct Registration {
    Place key;
    bool wholeKey = true;
    std::string valueName; // the value, when not the whole key
    std::string valueText; // and its data, as the scan reads it
    Target target = Target::Class;
    std::string id; // what it names: "{...}", a ProgID, a key's path, a value's name
};


// True when the key root\keyPath may be, or hold, a registration (a place of a table).
// Asked of every key a scan walks: it looks at the last parts of the path first.
[[nodiscard]] bool IsRegistrationPlace(std::string_view rootName, std::string_view keyPath);

// True when the key is one of the tables' places, wherever it lies (a never-walked tree too).
[[nodiscard]] bool IsReferencePlace(std::string_view rootName, std::string_view keyPath);

// The registrations the key holds, read now; a key that holds anything besides its
// registration is no registration to go whole.
[[nodiscard]] std::vector<Registration> RegistrationsIn(const Place& key);

// Whether Windows can still find what the registration names, in an entry that is not
// among `going`: a class under CLSID in either view or in the account's classes, in
// packaged COM's class index, or as an AppID; a ProgID in the machine's or the account's
// classes (and the class it names, if any); a key, a Run value or a handler of the same
// account, in either view.
[[nodiscard]] bool IsRegistered(const Registration& registration, const GoingEntries& going);

// What a walk read of the sub keys the places read a default value of (an interface's
// marshaller and library): by the key's "root\path", then by the sub key's name, both
// lower case, the default value's text. A key is there when the walk passed it.
using SubKeyDefaults = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

// True for a key whose default value a place reads (an interface's ProxyStubClsid32):
// the walk keeps what it holds for RegistrationsOfGoneTargets.
[[nodiscard]] bool IsReadSubKey(std::string_view rootName, std::string_view keyPath);

// The rows of the registrations among `places` (and of the Software keys' places, read
// here) whose target goes with `rows` or is registered nowhere: a key that holds nothing
// but its registration whole, else the value that is one. Those that name only what
// goes join too, until nothing more does. None that `rows` already covers. An interface
// among `places` is known by what the walk read of it (`walked`), and read again only when
// what it names is not found.
[[nodiscard]] std::vector<ResultRow> RegistrationsOfGoneTargets(const std::vector<ResultRow>& rows,
                                                                const std::vector<Place>& places,
                                                                const SubKeyDefaults& walked = {});

// The registration a row is that names what is registered nowhere but among `going`
// (a key may name several entries: an interface its marshaller and its type library);
// with `anyOne`, the first registration the row is when none is. Nothing for any other row.
[[nodiscard]] std::optional<Registration> BrokenRegistrationOf(const ResultRow& row, const GoingEntries& going,
                                                               bool anyOne = false);

} // namespace zarnex
