// Registrations that name a class: a shell extension's handlers, its approval, its
// namespace folder, a preview handler and the like go when their class goes, or is
// registered nowhere Windows could find it, and stay while any registration serves it.

#include "console/CommandLine.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zarnex {
namespace {

using test::RegistrySandbox;

constexpr char kClasses[] = "Software\\Classes\\";
constexpr char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion\\";

// Where a registration names its class.
struct Kind {
    const char* name;
    std::function<void(const std::string& id, const std::string& tag)> plant;
    std::function<std::string(const std::string& id, const std::string& tag)> row; // "key|value name" as listed
};

// How its class stands.
enum class Class { Going, Nowhere, Working, PerUser, OtherView, Packaged };

// Plants, for each kind of registration that names a class, one case for every state that class
// can be in. It then checks that a scan lists exactly the registrations whose class goes or is
// registered nowhere, and that a clean removes them while the rest stay.
class ClassReferencesTest : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    // Its path is the scan root passed to RunCommandLine, and its never-created "\gone" subfolder
    // is where a server that no longer exists is said to live.
    test::TempFolder folder;

    // Writes strings under HKEY_LOCAL_MACHINE only; the user's classes and DWORD values are
    // written through RegistrySandbox directly.
    static void Set(const std::string& key, const std::string& name, const std::string& data)
    {
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, name, data);
    }

    // A class id of its own for each case.
    static std::string Id(int n) { return "{5E2B1C7A-9D44-4F0B-8C1E-" + std::string(10, '0') + std::to_string(10 + n) + "}"; }

    void PlantClass(Class state, const std::string& id)
    {
        // kernel32.dll exists on every Windows machine, so a Working class has a server the scan
        // can find; Going points into the missing "gone" folder instead.
        const std::string server = state == Class::Working ? "C:\\windows\\system32\\kernel32.dll"
                                                          : folder.Path() + "\\gone\\ext.dll";
        switch (state) {
        case Class::Going:
        case Class::Working:
            Set(kClasses + std::string("CLSID\\") + id + "\\InprocServer32", "", server);
            break;
        // No class key is written anywhere, so the registration names a class nobody registers.
        case Class::Nowhere:
            break;
        case Class::PerUser:
            RegistrySandbox::SetString(HKEY_CURRENT_USER, kClasses + std::string("CLSID\\") + id + "\\InprocServer32",
                                       "", "C:\\windows\\system32\\kernel32.dll");
            break;
        case Class::OtherView:
            Set(kClasses + std::string("Wow6432Node\\CLSID\\") + id + "\\InprocServer32", "",
                "C:\\windows\\system32\\kernel32.dll");
            break;
        // Only the packaged COM index entry is written, with no InprocServer32, so the class is
        // served only through that index.
        case Class::Packaged:
            Set(kClasses + std::string("PackagedCom\\ClassIndex\\") + id, "", "Some.Package_1.0_x64__abc");
            break;
        }
    }

    // The rows /scan lists under HKEY_LOCAL_MACHINE, as "key|value name".
    std::vector<std::string> Scanned(CommandLineAction action = CommandLineAction::Scan)
    {
        std::vector<std::string> rows;
        RunCommandLine(
            action, folder.Path(),
            [&](const std::string& line) {
                std::vector<std::string> fields;
                size_t start = 0;
                // Splits the line on tabs; the last field is pushed after the loop because no tab
                // follows it.
                for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                    fields.push_back(line.substr(start, tab - start));
                fields.push_back(line.substr(start));
                // Keeps only HKEY_LOCAL_MACHINE rows with a key and a value-name field; a key row
                // carries "N/A" as its value name, so it reads "key|N/A".
                if (fields.size() >= 3 && fields[0] == "HKEY_LOCAL_MACHINE")
                    rows.push_back(fields[1] + "|" + fields[2]);
            },
            [](const std::string&) {});
        // Sorted so the comparison with the sorted expected list does not depend on the order the
        // scan reports in.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(ClassReferencesTest, ARegistrationGoesWithItsClassAndStaysWhileAnythingServesIt)
{
    const std::vector<Kind> kinds = {
        {"context menu handler on every file",
         [](const std::string& id, const std::string& tag) {
             // The handler key is named by the tag, and its default value holds the class id.
             Set(kClasses + std::string("*\\shellex\\ContextMenuHandlers\\") + tag, "", id);
         },
         [](const std::string&, const std::string& tag) { return kClasses + std::string("*\\shellex\\ContextMenuHandlers\\") + tag + "|N/A"; }},
        {"drag-and-drop handler on folders, named by its class",
         [](const std::string& id, const std::string&) {
             // Here the class id is the key's own name and no value is written, so the scan must
             // read the id from the key name.
             RegistrySandbox::CreateKey(HKEY_LOCAL_MACHINE, kClasses + std::string("Directory\\shellex\\DragDropHandlers\\") + id);
         },
         [](const std::string& id, const std::string&) { return kClasses + std::string("Directory\\shellex\\DragDropHandlers\\") + id + "|N/A"; }},
        {"preview handler of a file type",
         [](const std::string& id, const std::string& tag) {
             Set(kClasses + std::string(".") + tag + "\\shellex\\{8895b1c6-b41f-4c1c-a562-0d564250836f}", "", id);
         },
         [](const std::string&, const std::string& tag) { return kClasses + std::string(".") + tag + "\\shellex\\{8895b1c6-b41f-4c1c-a562-0d564250836f}|N/A"; }},
        {"approved shell extension",
         [](const std::string& id, const std::string& tag) { Set(kCurrentVersion + std::string("Shell Extensions\\Approved"), id, tag); },
         [](const std::string& id, const std::string&) { return kCurrentVersion + std::string("Shell Extensions\\Approved|") + id; }},
        {"namespace folder on the desktop",
         [](const std::string& id, const std::string& tag) { Set(kCurrentVersion + std::string("Explorer\\Desktop\\NameSpace\\") + id, "", tag); },
         [](const std::string& id, const std::string&) { return kCurrentVersion + std::string("Explorer\\Desktop\\NameSpace\\") + id + "|N/A"; }},
        {"preview handlers' list",
         [](const std::string& id, const std::string& tag) { Set(kCurrentVersion + std::string("PreviewHandlers"), id, tag); },
         [](const std::string& id, const std::string&) { return kCurrentVersion + std::string("PreviewHandlers|") + id; }},
        {"icon overlay",
         [](const std::string& id, const std::string& tag) {
             // The key name begins with a space before the tag, and the expected row repeats that
             // space exactly.
             Set(kCurrentVersion + std::string("Explorer\\ShellIconOverlayIdentifiers\\ ") + tag, "", id);
         },
         [](const std::string&, const std::string& tag) { return kCurrentVersion + std::string("Explorer\\ShellIconOverlayIdentifiers\\ ") + tag + "|N/A"; }},
        {"protocol handler",
         [](const std::string& id, const std::string& tag) { Set(kClasses + std::string("PROTOCOLS\\Handler\\") + tag, "CLSID", id); },
         [](const std::string&, const std::string& tag) { return kClasses + std::string("PROTOCOLS\\Handler\\") + tag + "|N/A"; }},
        {"persistent handler of a file type",
         [](const std::string& id, const std::string& tag) { Set(kClasses + std::string(".") + tag + "\\PersistentHandler", "", id); },
         [](const std::string&, const std::string& tag) { return kClasses + std::string(".") + tag + "\\PersistentHandler|N/A"; }},
        {"search filter of a persistent handler",
         [](const std::string& id, const std::string& tag) {
             // Plants a persistent handler's class key with the filter's id as its default value
             // under PersistentAddinsRegistered. substr(2, 2) takes the digits after "zx", so case
             // 23 gets a key ending in "000000000023}", one per case.
             Set(kClasses + std::string("CLSID\\{5E2B1C7A-0000-4F0B-8C1E-0000000000") + tag.substr(2, 2) +
                     "}\\PersistentAddinsRegistered\\{89BCB740-6119-101A-BCB7-00DD010655AF}",
                 "", id);
         },
         [](const std::string&, const std::string& tag) {
             return kClasses + std::string("CLSID\\{5E2B1C7A-0000-4F0B-8C1E-0000000000") + tag.substr(2, 2) +
                    "}\\PersistentAddinsRegistered\\{89BCB740-6119-101A-BCB7-00DD010655AF}|N/A";
         }},
        {"AutoPlay handler",
         [](const std::string& id, const std::string& tag) {
             // All three values share one key, and the expected row is the whole key, not its
             // CLSID value.
             const std::string key = kCurrentVersion + std::string("Explorer\\AutoplayHandlers\\Handlers\\") + tag;
             Set(key, "Action", "Play");
             Set(key, "CLSID", id);
             Set(key, "Provider", "Vendor");
         },
         [](const std::string&, const std::string& tag) { return kCurrentVersion + std::string("Explorer\\AutoplayHandlers\\Handlers\\") + tag + "|N/A"; }},
        {"Office add-in by its ProgID",
         [](const std::string& id, const std::string& tag) {
             // The ProgID-to-class mapping lives only in the user's classes, while the add-in key
             // named by that ProgID is under HKEY_LOCAL_MACHINE; the row expected is the add-in
             // key.
             RegistrySandbox::SetString(HKEY_CURRENT_USER, kClasses + std::string("Vendor.") + tag + "\\CLSID", "", id);
             const std::string key = "Software\\Microsoft\\Office\\Excel\\Addins\\Vendor." + tag;
             Set(key, "FriendlyName", "Vendor add-in");
             RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, key, "LoadBehavior", 3);
         },
         [](const std::string&, const std::string& tag) { return "Software\\Microsoft\\Office\\Excel\\Addins\\Vendor." + tag + "|N/A"; }},
    };
    // Going and Nowhere leave nothing serving the class, so their registrations go. PerUser,
    // OtherView and Packaged serve it from the user's classes, the Wow6432Node view or the
    // packaged index, so those stay like Working.
    const std::vector<std::pair<Class, bool>> states = {
        {Class::Going, true},    {Class::Nowhere, true},   {Class::Working, false},
        {Class::PerUser, false}, {Class::OtherView, false}, {Class::Packaged, false},
    };
    std::vector<std::string> expected;
    std::vector<std::string> kept;
    // One counter across all 12 × 6 = 72 cases gives each case its own class id and tag, so no two
    // cases share a key. Id(n) then ends in 10 through 81, always two digits.
    int n = 0;
    for (const Kind& kind : kinds)
        for (const auto& [state, goes] : states) {
            const std::string id = Id(n);
            const std::string tag = "zx" + std::to_string(n++);
            // The class is planted before the registration that names it.
            PlantClass(state, id);
            kind.plant(id, tag);
            (goes ? expected : kept).push_back(kind.row(id, tag));
            // A Going class has a key whose server is missing, so the scan also lists that class
            // key itself. A Nowhere class has no key to list.
            if (state == Class::Going)
                expected.push_back(kClasses + std::string("CLSID\\") + id + "|N/A");
        }
    // Only expected is sorted because it is compared as a whole; kept is only walked.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Scanned(), expected);

    // Removed with its class, in the same removal; what still works stays.
    EXPECT_EQ(Scanned(CommandLineAction::Clean), std::vector<std::string>{});
    // A second scan after the clean finds nothing, which shows every listed row was removed in
    // that single removal.
    EXPECT_EQ(Scanned(), std::vector<std::string>{});
    for (const std::string& row : kept) {
        const size_t bar = row.find('|');
        const std::string key = row.substr(0, bar);
        const std::string name = row.substr(bar + 1);
        // A value name of "N/A" marks a key row, so the key's existence is checked; otherwise the
        // named value must still be there.
        EXPECT_TRUE(name == "N/A" ? RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, key)
                                  : RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, key, name))
            << row;
    }
}

} // namespace
} // namespace zarnex
