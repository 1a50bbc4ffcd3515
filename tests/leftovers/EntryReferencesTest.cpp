// Entries that name another entry: a default program its Capabilities key, an Open With
// offer its ProgID, an interface its marshaller or type library, a program its AppID,
// Task Manager's startup state its Run value, an AutoPlay event its handler. Each goes
// when what it names goes with the same removal or is registered nowhere, and stays
// while it is found anywhere Windows looks.

#include "console/CommandLine.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zarnex {
namespace {

using test::RegistrySandbox;

constexpr char kClasses[] = "Software\\Classes\\";
constexpr char kExplorer[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
constexpr char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kTypeLibMarshaller[] = "{00020424-0000-0000-C000-000000000046}";

// How what the entry names stands.
enum class Target {
    Going,     // there, but going with the same removal
    Nowhere,   // registered nowhere
    There,     // there and working
    Elsewhere, // there, in the other view or the user's classes
};

class EntryReferencesTest : public ::testing::Test {
public: // the kinds below plant through it
    RegistrySandbox sandbox;
    test::TempFolder folder;
    std::string working; // a file that is there
    std::string gone;    // one that is not

    void SetUp() override
    {
        working = folder.WriteFile("there.dll");
        gone = folder.Path() + "\\gone\\gone.dll";
        // Windows' own marshaller, which reads an interface's type library.
        Set(kClasses + std::string("CLSID\\") + kTypeLibMarshaller + "\\InprocServer32", "", working);
    }

    static void Set(const std::string& key, const std::string& name, const std::string& data)
    {
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, name, data);
    }

    // An id of its own for each case.
    static std::string Id(char kind, int n)
    {
        return std::string("{5E2B1C7A-9D44-4F0B-8C1E-") + kind + std::string(8, '0') + std::to_string(100 + n) + "}";
    }

    // A class as the target asks; its key row when it goes.
    void PlantClass(Target target, const std::string& id, std::vector<std::string>& rows)
    {
        switch (target) {
        case Target::Going:
            Set(kClasses + std::string("CLSID\\") + id + "\\InprocServer32", "", gone);
            rows.push_back(kClasses + std::string("CLSID\\") + id + "|N/A");
            break;
        case Target::Nowhere:
            break;
        case Target::There:
            Set(kClasses + std::string("CLSID\\") + id + "\\InprocServer32", "", working);
            break;
        case Target::Elsewhere:
            Set(kClasses + std::string("Wow6432Node\\CLSID\\") + id + "\\InprocServer32", "", working);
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
                for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                    fields.push_back(line.substr(start, tab - start));
                fields.push_back(line.substr(start));
                if (fields.size() >= 3 && fields[0] == "HKEY_LOCAL_MACHINE")
                    rows.push_back(fields[1] + "|" + fields[2]);
            },
            [](const std::string&) {});
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

// One kind of reference: plants the entry naming case n's target as asked, with the rows
// that go with it (what it names, when that goes); returns the entry's own row.
struct Kind {
    const char* name;
    std::vector<Target> targets; // those the kind can have
    std::function<std::string(EntryReferencesTest&, Target, int, std::vector<std::string>&)> plant;
};

TEST_F(EntryReferencesTest, AnEntryGoesWithWhatItNamesAndStaysWhileWindowsFindsIt)
{
    using T = EntryReferencesTest;
    const std::vector<Kind> kinds = {
        {"a default program's Capabilities key",
         {Target::Nowhere, Target::There, Target::Elsewhere},
         [](T&, Target target, int n, std::vector<std::string>&) {
             const std::string vendor = "ZxVendor" + std::to_string(n);
             Set("Software\\RegisteredApplications", vendor, "Software\\" + vendor + "\\Capabilities");
             if (target == Target::There)
                 Set("Software\\" + vendor + "\\Capabilities", "ApplicationName", vendor);
             if (target == Target::Elsewhere)
                 Set("Software\\Wow6432Node\\" + vendor + "\\Capabilities", "ApplicationName", vendor);
             return "Software\\RegisteredApplications|" + vendor;
         }},
        {"an Open With offer's ProgID",
         {Target::Going, Target::Nowhere, Target::There, Target::Elsewhere},
         [](T& test, Target target, int n, std::vector<std::string>& rows) {
             const std::string progId = "Zx" + std::to_string(n) + ".File";
             const std::string extension = kClasses + std::string(".zx") + std::to_string(n);
             Set(extension, "Content Type", "text/plain");
             RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, extension + "\\OpenWithProgids", progId, REG_NONE, {});
             if (target == Target::Going) {
                 Set(kClasses + progId + "\\shell\\open\\command", "", "\"" + test.gone + ".exe\" \"%1\"");
                 rows.push_back(kClasses + progId + "|N/A");
             }
             if (target == Target::There)
                 Set(kClasses + progId, "", "A file");
             if (target == Target::Elsewhere)
                 RegistrySandbox::SetString(HKEY_CURRENT_USER, kClasses + progId, "", "A file");
             return extension + "\\OpenWithProgids|" + progId;
         }},
        {"an interface's proxy/stub class",
         {Target::Going, Target::Nowhere, Target::There, Target::Elsewhere},
         [](T& test, Target target, int n, std::vector<std::string>& rows) {
             const std::string key = kClasses + std::string("Interface\\") + Id('1', n);
             Set(key, "", "IZarnex" + std::to_string(n));
             Set(key + "\\NumMethods", "", "4");
             Set(key + "\\ProxyStubClsid32", "", Id('2', n));
             test.PlantClass(target, Id('2', n), rows);
             return key + "|N/A";
         }},
        {"an interface marshalled from its type library",
         {Target::Going, Target::Nowhere, Target::There},
         [](T& test, Target target, int n, std::vector<std::string>& rows) {
             const std::string key = kClasses + std::string("Interface\\") + Id('3', n);
             const std::string library = kClasses + std::string("TypeLib\\") + Id('4', n);
             Set(key + "\\ProxyStubClsid32", "", kTypeLibMarshaller);
             Set(key + "\\TypeLib", "", Id('4', n));
             Set(key + "\\TypeLib", "Version", "1.0");
             if (target == Target::Going) {
                 Set(library + "\\1.0\\0\\win64", "", test.folder.Path() + "\\gone\\lib.tlb");
                 rows.push_back(library + "|N/A");
             }
             if (target == Target::There)
                 Set(library + "\\1.0\\0\\win64", "", test.working);
             return key + "|N/A";
         }},
        {"a program's AppID",
         {Target::Nowhere, Target::There},
         [](T&, Target target, int n, std::vector<std::string>&) {
             const std::string key = kClasses + std::string("AppID\\zx") + std::to_string(n) + ".exe";
             Set(key, "AppID", Id('5', n));
             if (target == Target::There)
                 Set(kClasses + std::string("AppID\\") + Id('5', n), "", "Zarnex test");
             return key + "|N/A";
         }},
        {"a Run value's startup state",
         {Target::Going, Target::Nowhere, Target::There, Target::Elsewhere},
         [](T& test, Target target, int n, std::vector<std::string>& rows) {
             const std::string name = "ZxStartup" + std::to_string(n);
             RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, kExplorer + std::string("StartupApproved\\Run"), name,
                                       REG_BINARY, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
             if (target == Target::Going) {
                 Set(kRun, name, "\"" + test.gone + ".exe\" /tray");
                 rows.push_back(kRun + std::string("|") + name);
             }
             if (target == Target::There)
                 Set(kRun, name, "\"" + test.working + "\"");
             if (target == Target::Elsewhere)
                 Set("Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", name, "\"" + test.working + "\"");
             return kExplorer + std::string("StartupApproved\\Run|") + name;
         }},
        {"an AutoPlay event's handler",
         {Target::Going, Target::Nowhere, Target::There},
         [](T& test, Target target, int n, std::vector<std::string>& rows) {
             const std::string handler = "ZxHandler" + std::to_string(n);
             const std::string event = kExplorer + std::string("AutoplayHandlers\\EventHandlers\\PlayMusicFilesOnArrival");
             const std::string key = kExplorer + std::string("AutoplayHandlers\\Handlers\\") + handler;
             Set(event, handler, "");
             if (target != Target::Nowhere) {
                 Set(key, "Action", "Play");
                 Set(key, "CLSID", Id('6', n));
                 test.PlantClass(target, Id('6', n), rows);
             }
             if (target == Target::Going)
                 rows.push_back(key + "|N/A");
             return event + "|" + handler;
         }},
    };
    std::vector<std::string> expected;
    std::vector<std::string> kept;
    int n = 0;
    for (const Kind& kind : kinds)
        for (const Target target : kind.targets) {
            SCOPED_TRACE(kind.name);
            std::vector<std::string> with;
            const std::string row = kind.plant(*this, target, n++, with);
            const bool goes = target == Target::Going || target == Target::Nowhere;
            (goes ? expected : kept).push_back(row);
            expected.insert(expected.end(), with.begin(), with.end());
        }
    // An interface with a proxy of its own: its type library is only described.
    const std::string ownProxy = kClasses + std::string("Interface\\") + Id('7', 0);
    Set(ownProxy + "\\ProxyStubClsid32", "", Id('8', 0));
    Set(kClasses + std::string("CLSID\\") + Id('8', 0) + "\\InprocServer32", "", working);
    Set(ownProxy + "\\TypeLib", "", Id('9', 0));
    kept.push_back(ownProxy + "|N/A");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Scanned(), expected);

    // Removed with what it names, in the same removal; what still works stays.
    EXPECT_EQ(Scanned(CommandLineAction::Clean), std::vector<std::string>{});
    EXPECT_EQ(Scanned(), std::vector<std::string>{});
    for (const std::string& row : kept) {
        const size_t bar = row.find('|');
        const std::string key = row.substr(0, bar);
        const std::string name = row.substr(bar + 1);
        EXPECT_TRUE(name == "N/A" ? RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, key)
                                  : RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, key, name))
            << row;
    }
}

} // namespace
} // namespace zarnex
