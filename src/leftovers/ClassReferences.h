#pragma once
// Where Windows reads a class id and loads that class: the registrations of shell
// extensions and of other programs' add-ins. Each holds the id in one place (the key's
// default value, a value's data, a value's name, or the key's own name) and is one of a
// table's places (ClassReferences.cpp), under the classes of every root and account or
// under their Software keys, in both views. A registration goes when every class it
// names goes with the same removal, or is registered nowhere Windows could find it.

#include "entries/ResultRow.h"
#include "leftovers/LeftoverShapes.h"

#include <set>
#include <string>
#include <vector>

namespace zarnex {

// One registration: a key that goes whole, or one value of a key.
struct Registration {
    Place key;
    bool wholeKey = true;
    std::string valueName; // the value, when not the whole key
    std::string valueText; // and its data, as the scan reads it
    std::string id;        // the class it names, "{...}", or a ProgID ("Vendor.AddIn")
};

// True when the key root\keyPath may be, or hold, a registration (a place of the table).
// Asked of every key a scan walks: it looks at the last parts of the path first.
[[nodiscard]] bool IsRegistrationPlace(std::string_view rootName, std::string_view keyPath);

// The registrations the key holds, read now; a key that holds anything besides its
// registration is no registration to go whole.
[[nodiscard]] std::vector<Registration> RegistrationsIn(const Place& key);

// Whether Windows can still find the class: registered under CLSID in either view or in
// the user's classes, in packaged COM's class index, or as an AppID, in a key that is not
// among `goingKeys` ("root\path" in lower case). A ProgID is found when its key is in the
// machine's or the user's classes and the class it names, if any, is found.
[[nodiscard]] bool IsClassRegistered(const std::string& id, const std::set<std::string>& goingKeys);

// The rows of the registrations among `places` whose class goes with `rows` (their key
// rows) or is registered nowhere: a key that holds nothing but its registration whole,
// else the value that is one.
[[nodiscard]] std::vector<ResultRow> RegistrationsOfGoneClasses(const std::vector<ResultRow>& rows,
                                                                const std::vector<Place>& places);

// The class a registration row names; empty for any other row.
[[nodiscard]] std::string ClassOfRegistration(const ResultRow& row);

} // namespace zarnex
