/*
 * Decides how a registry value is read from where it lies. Its root, key path and name become the
 * components the table of places spells, and the first place in table order whose key and value
 * patterns match gives its Reading; OtherValue is the answer when none does. The table is compiled
 * once into patterns. Candidates narrows it by a key's first two components, KeyMatches and
 * PathMatches test the rest, and PlacesOfKey keeps the last key's answer so that a key's values
 * cost one match between them. IsNeverJudgedTree reads the same places to tell the scan which keys
 * it need not walk. The compiled table and both caches are function statics shared by every call.
 */
#include "readings/Places.h"

#include "win/Text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace zarnex {

namespace {

// A place: the keys it covers, the values in them, the reading their reader uses, and why.
//
// key: a path below any root and any account, as PlacePath spells it (the classes are
//      "Software\Classes\...", both registry views alike). Components match letter case
//      ignored; "*" is any one component, "**" any number of them (none too), "*x" and
//      "x*" a component ending or starting so.
// value: the value's name; "@" is the default value, "*" any, "*x" and "x*" a name ending
//      or starting so (a name ending so and then digits too: "Path64", "KitsRoot10").
//
// The first place that matches decides. Trees never judged come first, and nothing
// judged lies inside them: the scan does not walk them at all. A newcomer adds a line.
struct Place {
    // Split at its backslashes when compiled; an empty component, from a doubled or trailing
    // backslash, is dropped, so it never has to match anything.
    std::string_view key;
    // Compiled whole by CompileName and never split: a value name may hold a backslash or a space
    // ("Inno Setup: *" keeps its space and is a StartsWith pattern).
    std::string_view value;
    // What ReadingOf returns when this is the first place that matches; a reading NeverListed
    // accepts also lets IsNeverJudgedTree skip the tree the key covers.
    Reading reading;
    std::string_view why;
};

// Order is meaning here, because the first match decides. The event publishers' "*FileName" line
// stands before the event log's "**" tree, so those libraries are NeededFile while the rest of the
// tree stays WindowsOwn. The Windows key's "Load" and "Run" lines stand before its "*" line. The
// "**" lines with name patterns come last, so they catch only what no specific place took. A new
// line that must override an old one goes above it.
constexpr Place kPlaces[] = {
    // --- Trees never judged ---------------------------------------------------------
    {"System\\**", "*", Reading::WindowsOwn, "services, drivers and control sets: the kernel's and the service manager's"},
    {"**\\Policies\\**", "*", Reading::Policy, "Group Policy's settings, at any depth, machine, user or vendor"},
    {"**\\Group Policy\\**", "*", Reading::Policy, "the policy engine's state, history and records of scripts"},
    {"**\\Group Policy Objects\\**", "*", Reading::Policy, "local copies of Group Policy Objects"},
    {"**\\GroupPolicy\\**", "*", Reading::Policy, "the policy engine's per-user records"},
    {"Software\\Microsoft\\PolicyManager\\**", "*", Reading::Policy, "device management's policies"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\**", "*", Reading::WindowsOwn, "Windows Installer's products, components and patches"},
    {"Software\\Classes\\Installer\\**", "*", Reading::WindowsOwn, "Windows Installer's advertised products"},
    {"Software\\Microsoft\\Installer\\**", "*", Reading::WindowsOwn, "Windows Installer's per-user products"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\**", "*", Reading::WindowsOwn, "the servicing stack's packages"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\SideBySide\\**", "*", Reading::WindowsOwn, "the side-by-side assembly store"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Appx\\**", "*", Reading::WindowsOwn, "packaged apps' deployment records"},
    {"Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\**", "*", Reading::WindowsOwn, "packaged apps' model"},
    {"Software\\Classes\\PackagedCom\\**", "*", Reading::WindowsOwn, "packaged apps' COM servers, paths inside their packages"},
    {"Software\\Classes\\ActivatableClasses\\**", "*", Reading::WindowsOwn, "Windows Runtime classes of packaged apps"},
    {"Software\\Classes\\Extensions\\ContractId\\**", "*", Reading::WindowsOwn, "packaged apps' activation contracts"},
    {"Software\\Microsoft\\WindowsRuntime\\**", "*", Reading::WindowsOwn, "Windows Runtime activation"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\WINEVT\\Publishers\\*", "*FileName", Reading::NeededFile, "an event publisher's message, resource and parameter libraries"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\WINEVT\\**", "*", Reading::WindowsOwn, "event log channels: their files are written later"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\**", "*", Reading::NeededToStart, "logon: Shell, Userinit, notification packages, policy extensions"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Authentication\\**", "*", Reading::NeededToStart, "credential providers of the logon screen"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\**", "*", Reading::NeededToStart, "where old programs' INI files are kept in the registry"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\SvcHost\\**", "*", Reading::WindowsOwn, "service host groups"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Schedule\\**", "*", Reading::WindowsOwn, "the Task Scheduler's task cache"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\**", "*", Reading::WindowsOwn, "user profiles' folders"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Perflib\\**", "*", Reading::WindowsOwn, "performance counters' texts"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Print\\**", "*", Reading::WindowsOwn, "the print spooler's providers"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\**", "*", Reading::NeededToStart, "font fallback lists the text renderer needs"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkList\\**", "*", Reading::WindowsOwn, "networks seen"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\TelemetryController\\**", "*", Reading::WindowsOwn, "compatibility telemetry's tasks"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Appraiser\\**", "*", Reading::WindowsOwn, "the upgrade appraiser's records"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Custom\\**", "*", Reading::WindowsOwn, "custom shims by program name"},
    {"Software\\Microsoft\\Cryptography\\**", "*", Reading::WindowsOwn, "cryptographic providers"},
    {"Software\\Microsoft\\SystemCertificates\\**", "*", Reading::WindowsOwn, "certificate stores"},
    {"Software\\Microsoft\\WBEM\\**", "*", Reading::WindowsOwn, "WMI's repository and providers"},
    {"Software\\Microsoft\\Wow64\\**", "*", Reading::WindowsOwn, "the 32-bit layer's configuration"},
    {"Software\\Microsoft\\Tracing\\**", "*", Reading::WindowsOwn, "trace logs, written later"},
    {"Software\\Microsoft\\RADAR\\**", "*", Reading::WindowsOwn, "memory leak diagnosis by program name"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\**", "*", Reading::WindowsOwn, "Windows Update's state"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\**", "*", Reading::WindowsOwn, "privacy consent records by program"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\UserAssist\\**", "*", Reading::WindowsOwn, "usage counts, names encoded"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\SessionInfo\\**", "*", Reading::WindowsOwn, "the shell's session state"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\**", "*", Reading::WindowsOwn, "the Recycle Bin's folders"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\VolumeCaches\\**", "*", Reading::PathRule, "Disk Cleanup's folders and file patterns"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Search\\RecentApps\\**", "*", Reading::WindowsOwn, "search's history of programs started"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\UFH\\**", "*", Reading::WindowsOwn, "the shell's file history"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\**", "*", Reading::WindowsOwn, "the shell's approved and cached extensions"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\**", "*", Reading::WindowsOwn, "audio endpoints"},
    {"Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\Bag*\\**", "*", Reading::WindowsOwn, "folder view settings"},
    {"Software\\Microsoft\\Windows\\Shell\\Bag*\\**", "*", Reading::WindowsOwn, "folder view settings"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\GRE_Initialize\\**", "*", Reading::NeededToStart, "the graphics engine's start-up fonts"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\LanguagePack\\**", "*", Reading::NeededToStart, "fonts a language needs"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\**", "*", Reading::WindowsOwn, "time zones, names in Windows' own libraries"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore\\**", "*", Reading::WindowsOwn, "System Restore's state"},
    {"Software\\Microsoft\\Ole\\**", "*", Reading::WindowsOwn, "COM's machine-wide security settings"},
    {"Software\\Microsoft\\Rpc\\**", "*", Reading::WindowsOwn, "RPC's configuration"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\WinTrust\\**", "*", Reading::NeededToStart, "signature trust providers"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Telephony\\**", "*", Reading::WindowsOwn, "telephony providers"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Reliability\\**", "*", Reading::WindowsOwn, "the reliability monitor's records"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\**", "*", Reading::WindowsOwn, "the shell's caches"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\**", "*", Reading::WindowsOwn, "startup entries the user turned off, by name"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\**", "*", Reading::WindowsOwn, "file dialogs' history"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs\\**", "*", Reading::WindowsOwn, "the shell's recent documents"},
    {"Software\\Microsoft\\Windows Defender\\**", "*", Reading::PathRule, "antivirus settings and exclusions: paths it skips"},
    {"Software\\Microsoft\\Microsoft Antimalware\\**", "*", Reading::PathRule, "antimalware exclusions"},
    {"Software\\Microsoft\\Windows Defender Security Center\\**", "*", Reading::PathRule, "security center's settings"},
    {"Software\\Microsoft\\Windows Search\\**", "*", Reading::PathRule, "the indexer's crawl scopes and rules"},
    {"Software\\Microsoft\\Office\\**\\Trusted Locations\\**", "*", Reading::PathRule, "Office's trusted folders"},
    {"Software\\Microsoft\\Office\\ClickToRun\\**", "*", Reading::WindowsOwn, "Office's own package records"},
    {"Software\\Wine\\**", "*", Reading::WindowsOwn, "Wine's own configuration"},
    {"Environment\\**", "*", Reading::Folder, "a user's environment: PATH and other folders, whatever they hold"},
    {"Volatile Environment\\**", "*", Reading::Folder, "a user's logon environment"},

    // --- Programs started with Windows or by the shell: command lines ---------------------
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Run", "*", Reading::CommandLine, "run at every logon"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "*", Reading::CommandLine, "run at the next logon, '!' and '*' before the command"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce\\Setup", "*", Reading::CommandLine, "run once by setup"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx\\**", "*", Reading::CommandLine, "'dll|entry|arguments' or '||command', run once"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", "*", Reading::CommandLine, "run at start by old Windows"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\RunServicesOnce", "*", Reading::CommandLine, "run once at start by old Windows"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Run", "*", Reading::CommandLine, "run at logon by the shell"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Terminal Server\\Install\\Software\\Microsoft\\Windows\\CurrentVersion\\Run*", "*", Reading::CommandLine, "a terminal server's copy of the Run keys"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "Load", Reading::FileList, "win.ini's load= line: programs, space or comma separated"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "Run", Reading::FileList, "win.ini's run= line: programs, space or comma separated"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "*", Reading::NeededToStart, "AppInit_DLLs and the loader's other lists"},
    {"Software\\Microsoft\\Active Setup\\Installed Components\\*", "StubPath", Reading::CommandLine, "run once for each user at logon"},
    {"Software\\Microsoft\\Command Processor", "AutoRun", Reading::CommandLine, "run by cmd.exe when it starts"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug", "Debugger", Reading::CommandLine, "the just-in-time debugger"},
    {"Software\\Microsoft\\.NETFramework", "DbgManagedDebugger", Reading::CommandLine, "the managed just-in-time debugger"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\*", "Debugger", Reading::CommandLine, "started instead of the program"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\*\\*", "Debugger", Reading::CommandLine, "started instead of the program, for one path"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\*\\*", "FilterFullPath", Reading::PathRule, "an execution filter: the path it applies to"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\*", "VerifierDlls", Reading::FileList, "verifier libraries, bare names in System32"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\SilentProcessExit\\*", "MonitorProcess", Reading::CommandLine, "run when a program exits"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AppKey\\*", "ShellExecute", Reading::CommandLine, "run by a keyboard's application key"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MyComputer\\*", "@", Reading::CommandLine, "a drive's backup, cleanup and defragmentation tools"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\Handlers\\*", "InitCmdLine", Reading::CommandLine, "an AutoPlay handler's command"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\Handlers\\*", "DefaultIcon", Reading::NeededFile, "an AutoPlay handler's icon"},
    {"**\\shell\\*\\command", "@", Reading::CommandLine, "a verb's command: classes, clients, AutoPlay, drives"},
    {"**\\shell\\*\\command", "DelegateExecute", Reading::OtherValue, "a class that runs the verb"},
    {"**\\shell\\*", "Icon", Reading::NeededFile, "a verb's icon in menus"},
    {"**\\ShellNew", "Command", Reading::CommandLine, "run to make a new file of the type"},
    {"**\\ShellNew", "IconPath", Reading::NeededFile, "the New menu's icon"},
    {"**\\ShellNew", "FileName", Reading::TemplateFile, "the template copied for a new file"},
    {"Software\\Clients\\*\\*\\InstallInfo", "*Command", Reading::CommandLine, "default programs' reinstall and show or hide icons commands"},
    {"Software\\Clients\\*\\*", "DLLPath*", Reading::NeededFile, "a mail client's MAPI library"},
    {"Software\\Microsoft\\Internet Explorer\\Extensions\\*", "Exec", Reading::CommandLine, "a toolbar button's program"},
    {"Software\\Microsoft\\Internet Explorer\\Extensions\\*", "*Icon", Reading::NeededFile, "a toolbar button's icons"},
    {"Software\\Microsoft\\Internet Explorer\\Extensions\\*", "Script", Reading::NeededFile, "a toolbar button's script"},
    {"Software\\Microsoft\\Internet Explorer\\MenuExt\\*", "@", Reading::NeededFile, "a context menu's script page"},

    // --- Uninstall entries and application paths ---------------------------------------
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*", "UninstallString", Reading::CommandLine, "Apps & features runs it to uninstall"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*", "QuietUninstallString", Reading::CommandLine, "run to uninstall silently"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*", "ModifyPath", Reading::CommandLine, "run to change or repair the program"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*", "DisplayIcon", Reading::NeededFile, "the program's icon in Apps & features"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*", "InstallLocation", Reading::Folder, "the program's folder"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*", "InstallSource", Reading::Folder, "where it was installed from"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\*", "Inno Setup: *", Reading::Folder, "Inno Setup's folders and groups"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\*", "@", Reading::NeededFile, "the program a bare name starts"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\*", "Path", Reading::Folder, "folders added to the program's search path"},

    // --- COM, type libraries and the shell's classes ------------------------------------
    {"**\\CLSID\\*\\InprocServer32", "@", Reading::SystemFile, "a class's library; a bare name lies in System32"},
    {"**\\CLSID\\*\\InprocServer32", "CodeBase", Reading::NeededFile, "a managed class's assembly"},
    {"**\\CLSID\\*\\InprocServer32\\*", "CodeBase", Reading::NeededFile, "a managed class's assembly, by version"},
    {"**\\CLSID\\*\\InprocServer", "@", Reading::WindowsOwn, "a 16-bit class's library: 64-bit Windows never loads it"},
    {"**\\CLSID\\*\\InprocHandler32", "@", Reading::SystemFile, "a class's handler library"},
    {"**\\CLSID\\*\\LocalServer32", "@", Reading::CommandLine, "a class's server program, with switches"},
    {"**\\CLSID\\*\\LocalServer", "@", Reading::WindowsOwn, "a 16-bit class's server: 64-bit Windows never starts it"},
    {"**\\CLSID\\*\\ToolboxBitmap32", "@", Reading::NeededFile, "a control's toolbox picture"},
    {"**\\CLSID\\*\\DefaultIcon", "@", Reading::NeededFile, "a class's icon"},
    {"Software\\Classes\\AppID\\*", "DllSurrogate", Reading::NeededFile, "a custom surrogate process"},
    {"Software\\Classes\\TypeLib\\*\\*\\*\\win32", "@", Reading::NeededFile, "a type library's file; '\\N' names a resource in it"},
    {"Software\\Classes\\TypeLib\\*\\*\\*\\win64", "@", Reading::NeededFile, "a 64-bit type library's file"},
    {"Software\\Classes\\TypeLib\\*\\*\\*\\win16", "@", Reading::NeededFile, "a 16-bit type library's file"},
    {"Software\\Classes\\TypeLib\\*\\*\\HELPDIR", "@", Reading::Folder, "a type library's help folder"},
    {"**\\DefaultIcon", "@", Reading::NeededFile, "a file type's, drive's or program's icon"},
    {"Software\\Classes\\*", "FriendlyTypeName", Reading::NeededFile, "an indirect string: its library holds the name"},
    {"Software\\Classes\\*", "InfoTip", Reading::NeededFile, "an indirect string: its library holds the tip"},
    {"Software\\Classes\\CLSID\\*", "LocalizedString", Reading::NeededFile, "an indirect string naming a shell folder"},
    {"Software\\Classes\\CLSID\\*", "InfoTip", Reading::NeededFile, "an indirect string"},
    {"Software\\Classes\\*\\shell\\*", "MUIVerb", Reading::NeededFile, "an indirect string naming a verb"},
    {"Software\\Classes\\*\\OpenWithList\\**", "*", Reading::OtherValue, "programs by name, looked up under Applications"},

    // --- Lists Windows keeps by file name -------------------------------------------------
    {"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", "*", Reading::NameIsFile, "shared files' use counts"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers", "*", Reading::NameIsFile, "compatibility modes by program"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Store", "*", Reading::NameIsFile, "the compatibility assistant's records"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Persisted", "*", Reading::NameIsFile, "programs the assistant has seen"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\InstalledSDB\\*", "DatabasePath", Reading::NeededFile, "a custom shim database"},
    {"**\\MuiCache", "*", Reading::NameIsFile, "program names the shell has read"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FeatureUsage\\*", "*", Reading::NameIsFile, "taskbar usage by program"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Search\\JumplistData", "*", Reading::NameIsFile, "jump lists by program"},
    {"Software\\Microsoft\\DirectX\\UserGpuPreferences", "*", Reading::NameIsFile, "graphics processor chosen by program"},
    {"Software\\Microsoft\\Direct3D\\**", "*", Reading::OtherValue, "Direct3D's settings"},
    {"Software\\Microsoft\\Windows\\Windows Error Reporting\\RuntimeExceptionHelperModules", "*", Reading::NameIsFile, "error reporting's helper libraries"},
    {"Software\\Microsoft\\Windows\\Windows Error Reporting\\ExcludedApplications", "*", Reading::PathRule, "programs error reporting skips"},
    {"Software\\Microsoft\\Windows\\Windows Error Reporting\\LocalDumps\\**", "DumpFolder", Reading::Folder, "where crash dumps are written"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\KnownFunctionTableDlls", "*", Reading::NameIsFile, "debuggers' function table libraries"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\MiniDumpAuxiliaryDlls", "*", Reading::NameIsFile, "libraries that help write crash dumps"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Extended Properties\\**", "*", Reading::NameIsFile, "Control Panel items by file"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\don't load", "*", Reading::PathRule, "Control Panel items hidden"},
    {"Software\\Microsoft\\Windows\\Help", "*", Reading::HelpIndex, "WinHelp: a help file's name and its folder"},
    {"Software\\Microsoft\\Windows\\HTML Help", "*", Reading::HelpIndex, "HTML Help: a help file's name and its folder"},

    // --- Files found where their reader looks ---------------------------------------------
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "*", Reading::FontFile, "installed fonts, bare names in the Fonts folder (bare .fon: Windows' own raster fonts)"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Font Drivers", "*", Reading::SystemFile, "font drivers in System32"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Type 1 Installer\\**", "*", Reading::NeededToStart, "Type 1 fonts' file pairs"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", "*", Reading::OtherValue, "font names, not files"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32", "*", Reading::SystemFile, "codecs and multimedia drivers in System32"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\drivers.desc", "*", Reading::NameIsSystemFile, "codecs' and drivers' descriptions, by their files"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\OpenGLDrivers\\*", "Dll", Reading::SystemFile, "an OpenGL driver's library"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\OpenGLDrivers", "*", Reading::SystemFile, "an OpenGL driver's library, by the old list"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\MCI32", "*", Reading::SystemFile, "media control drivers in System32"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\*", "ATExe", Reading::PathRule, "an assistive tool's image name, by which its running process is known: no file to find"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\*", "StartExe", Reading::NeededFile, "an assistive tool's program"},
    {"AppEvents\\Schemes\\Apps\\**", "*", Reading::SoundFile, "event sounds, bare names in the Media folder"},
    {"Control Panel\\Cursors\\Schemes", "*", Reading::FileList, "cursor schemes: a comma list of cursor files"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes", "*", Reading::FileList, "the machine's cursor schemes"},
    {"Control Panel\\Cursors", "@", Reading::OtherValue, "the scheme's name"},
    {"Control Panel\\Cursors", "*", Reading::NeededFile, "the pointer's cursor files"},
    {"Control Panel\\Desktop", "Wallpaper", Reading::NeededFile, "the desktop picture"},
    {"Control Panel\\Desktop", "SCRNSAVE.EXE", Reading::NeededFile, "the screen saver"},
    {"Control Panel\\Cpls", "*", Reading::NeededFile, "Control Panel items by path"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cpls", "*", Reading::NeededFile, "Control Panel items by path"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Themes", "*Theme", Reading::NeededFile, "the theme file in use or to install"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\**", "ThemeFile", Reading::NeededFile, "a theme's file"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", "DllName", Reading::NeededFile, "the visual style in use"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Icons", "*", Reading::NeededFile, "the shell's replacement icons"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FolderDescriptions\\*", "Icon", Reading::NeededFile, "a known folder's icon"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FolderDescriptions\\*", "*", Reading::Folder, "a known folder's paths"},
    {"**\\Capabilities", "ApplicationIcon", Reading::NeededFile, "a default program's icon"},
    {"Software\\Google\\Chrome\\NativeMessagingHosts\\*", "@", Reading::NeededFile, "a native messaging host's manifest"},
    {"Software\\Chromium\\NativeMessagingHosts\\*", "@", Reading::NeededFile, "a native messaging host's manifest"},
    {"Software\\Microsoft\\Edge\\NativeMessagingHosts\\*", "@", Reading::NeededFile, "a native messaging host's manifest"},
    {"Software\\Mozilla\\NativeMessagingHosts\\*", "@", Reading::NeededFile, "a native messaging host's manifest"},
    {"Software\\Mozilla\\ManagedStorage\\*", "@", Reading::NeededFile, "an extension's managed storage manifest"},
    {"Software\\Mozilla\\PKCS11Modules\\*", "@", Reading::NeededFile, "a security module's library"},
    {"Software\\Google\\Chrome\\Extensions\\*", "path", Reading::NeededFile, "an extension's package"},
    {"Software\\Microsoft\\Edge\\Extensions\\*", "path", Reading::NeededFile, "an extension's package"},
    {"Software\\Mozilla\\**\\Extensions", "*", Reading::Folder, "extensions' folders, named by their ids"},
    {"Software\\Mozilla\\*\\*\\Main", "PathToExe", Reading::NeededFile, "the browser's program"},
    {"Software\\Mozilla\\*\\*\\Main", "Install Directory", Reading::Folder, "the browser's folder"},
    {"Software\\Microsoft\\Office\\**\\Addins\\*", "Manifest", Reading::NeededFile, "an add-in's manifest, '|vstolocal' after it"},
    {"Software\\Microsoft\\Office\\**\\Addins\\*", "FileName", Reading::NeededFile, "an add-in's file"},
    {"Software\\Microsoft\\Office\\**\\Addins\\*", "Path", Reading::NeededFile, "an add-in's file"},
    {"Software\\Microsoft\\Code Store Database\\Distribution Units\\*\\Contains\\Files", "*", Reading::NameIsFile, "a downloaded control's files, by name"},
    {"Software\\Microsoft\\Office\\*\\Excel\\Options", "OPEN*", Reading::NeededFile, "an Excel add-in opened at start, '/R' before it"},
    {"Software\\Microsoft\\Office\\*\\Excel\\Add-in Manager", "*", Reading::NameIsFile, "Excel add-ins known by path"},
    {"Software\\Microsoft\\Office\\*\\Word\\Options", "STARTUP-PATH", Reading::Folder, "Word's startup folder"},
    {"Software\\ODBC\\ODBCINST.INI\\*", "Driver", Reading::NeededFile, "an ODBC driver's library"},
    {"Software\\ODBC\\ODBCINST.INI\\*", "Setup", Reading::NeededFile, "an ODBC driver's setup library"},
    {"Software\\ODBC\\ODBC.INI\\*", "Driver", Reading::NeededFile, "a data source's driver"},
    {"Software\\ODBC\\ODBC.INI\\*", "DBQ", Reading::NeededFile, "a data source's database file"},
    {"Software\\JavaSoft\\**", "RuntimeLib", Reading::NeededFile, "the Java virtual machine's library"},
    {"Software\\Python\\*\\*", "ExecutablePath", Reading::NeededFile, "the interpreter"},
    {"Software\\Python\\*\\*", "WindowedExecutablePath", Reading::NeededFile, "the windowed interpreter"},
    {"Software\\Python\\*\\*\\InstallPath", "ExecutablePath", Reading::NeededFile, "the interpreter"},
    {"Software\\Python\\*\\*\\InstallPath", "WindowedExecutablePath", Reading::NeededFile, "the windowed interpreter"},
    {"Software\\Python\\*\\*\\Help\\*", "@", Reading::NeededFile, "the interpreter's help file"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Console\\**", "*", Reading::OtherValue, "console windows' settings by title or program"},

    // --- Folders ---------------------------------------------------------------------------
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "*", Reading::Folder, "the shell's folders"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", "*", Reading::Folder, "a user's folders"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\TypedPaths", "*", Reading::Folder, "folders typed into the address bar"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\SyncRootManager\\*\\UserSyncRoots", "*", Reading::Folder,
     "cloud files sync roots, a folder for each account (\"OneDrive - Contoso.com\" is one)"},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Setup", "*", Reading::Folder, "setup's source and boot folders"},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion", "PathName", Reading::Folder, "the Windows folder"},
    {"Software\\Microsoft\\Windows\\CurrentVersion", "DevicePath", Reading::Folder, "folders searched for drivers"},
    {"Software\\Microsoft\\.NETFramework\\**\\AssemblyFolders*\\*", "@", Reading::Folder, "reference assemblies' folder"},
    {"Software\\Microsoft\\.NETFramework\\AssemblyFolders\\*", "@", Reading::Folder, "reference assemblies' folder"},
    {"Software\\Microsoft\\Windows Kits\\**", "*", Reading::Folder, "SDK roots"},
    {"Software\\Microsoft\\MSBuild\\**", "*", Reading::Folder, "build tools' folders"},
    {"Software\\Python\\*\\*\\InstallPath", "@", Reading::Folder, "the interpreter's folder"},
    {"Software\\Python\\*\\*\\PythonPath", "*", Reading::Folder, "module folders"},
    {"**\\InstallPath", "@", Reading::Folder, "a key named for the install folder"},
    {"**\\InstallDir", "@", Reading::Folder, "a key named for the install folder"},
    {"**\\*Folders", "*", Reading::Folder, "a key that lists folders"},
    {"**\\*Directories", "*", Reading::Folder, "a key that lists folders"},
    {"**", "*Dir", Reading::FolderByName, "a name that says the data is a folder"},
    {"**", "*Dirs", Reading::FolderByName, "a name that says the data is folders"},
    {"**", "*Directory", Reading::FolderByName, "a name that says the data is a folder"},
    {"**", "*Directories", Reading::FolderByName, "a name that says the data is folders"},
    {"**", "*Folder", Reading::FolderByName, "a name that says the data is a folder"},
    {"**", "*Folders", Reading::FolderByName, "a name that says the data is folders"},
    {"**", "*Path", Reading::FolderByName, "a name that says the data is a path, most often a folder"},
    {"**", "*Paths", Reading::FolderByName, "a name that says the data is paths"},
    {"**", "*Home", Reading::FolderByName, "a name that says the data is a home folder"},
    {"**", "*Root", Reading::FolderByName, "a name that says the data is a root folder"},
    {"**", "*Location", Reading::FolderByName, "a name that says the data is a place"},
    {"**", "*Dir_*", Reading::FolderByName, "a folder with a qualifier after it"},
    {"**", "Path_*", Reading::FolderByName, "a folder with a qualifier after it"},
    {"**", "Dir", Reading::Folder, "a folder"},
    {"**", "Path", Reading::FolderByName, "a search path or a folder"},
};

// --- Matching ---------------------------------------------------------------------------

// A component of a place's key, or a value's name, as the table writes it: told once.
enum class Form {
    // Any one component; as a value pattern it also takes the default value, whose name is empty.
    Any,        // "*"
    // Never matched by NameMatches on its own: PathMatches and LeadsBelow handle it before a
    // single name is compared.
    Tree,       // "**": any number of components, none too
    // Matches only an empty name, which is how the default value is named.
    Default,    // "@": the default value
    // "*Path" matches "InstallPath" and "Path" itself, and "Path64" through the trailing-digits
    // rule in NameMatches.
    EndsWith,   // "*x": ending so, or so and then digits ("Path64", "KitsRoot10")
    StartsWith, // "x*"
    // Compared with letter case ignored, as every other form is.
    Exact,      // "x"
};

// A compiled component or value name. Its text is a view into kPlaces' string literals, so it
// stays valid for the whole run.
struct NamePattern {
    Form form;
    std::string_view text; // without its '*'
};

// The order of the tests matters: "**" has more than one character and starts with '*', so without
// its own test above the EndsWith test it would become EndsWith "*". Examples: "*FileName" is
// EndsWith "FileName", "DLLPath*" is StartsWith "DLLPath", "Run" is Exact.
NamePattern CompileName(std::string_view pattern) noexcept
{
    if (pattern == "*")
        return {Form::Any, {}};
    // Must come before the EndsWith test below, which would otherwise take it.
    if (pattern == "**")
        return {Form::Tree, {}};
    if (pattern == "@")
        return {Form::Default, {}};
    if (pattern.size() > 1 && pattern.front() == '*')
        return {Form::EndsWith, pattern.substr(1)};
    // A trailing '*' drops only that character: "Inno Setup: *" keeps "Inno Setup: " with its
    // space.
    if (pattern.size() > 1 && pattern.back() == '*')
        return {Form::StartsWith, pattern.substr(0, pattern.size() - 1)};
    return {Form::Exact, pattern};
}

// Only the ASCII digits '0' to '9', which is what the trailing-digits rule of EndsWith counts.
bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// One component or value name against its pattern.
bool NameMatches(std::string_view name, const NamePattern& pattern) noexcept
{
    switch (pattern.form) {
    case Form::Any:
        return true;
    case Form::Default:
        return name.empty();
    // First the name as it stands. Failing that, a trailing run of digits is cut off and the rest
    // is tried. For "KitsRoot10" and the text "Root", find_last_not_of gives 7 (the 't'),
    // substr(0, 8) is "KitsRoot", and that ends with "Root", so it matches.
    case Form::EndsWith: {
        if (EndsWithNoCase(name, pattern.text))
            return true;
        // Without a trailing digit there is nothing to cut, and the plain test has already failed.
        if (name.empty() || !IsDigit(name.back()))
            return false;
        // A name made only of digits gives npos here and never matches: there would be nothing
        // left before the digits to compare.
        const size_t digits = name.find_last_not_of("0123456789");
        return digits != std::string_view::npos && EndsWithNoCase(name.substr(0, digits + 1), pattern.text);
    }
    case Form::StartsWith:
        return StartsWithNoCase(name, pattern.text);
    case Form::Exact:
        return EqualIgnoringAsciiCase(name, pattern.text);
    // A "**" reaching here matches no single name.
    case Form::Tree:
        break;
    }
    return false;
}

// Matches pattern components from p against path components from at. A plain component takes
// exactly one path component; a "**" may take none or any number. The result is true only when the
// pattern and the path run out together.
bool PathMatches(const std::vector<NamePattern>& pattern, size_t p, const std::vector<std::string_view>& path,
                 size_t at) noexcept
{
    for (; p < pattern.size(); ++p, ++at) {
        if (pattern[p].form == Form::Tree) {
            // A trailing "**" takes whatever is left, including nothing: "System\**" covers
            // "System" itself as well as every key below it.
            if (p + 1 == pattern.size())
                return true; // the rest of the path, whatever it is
            // Without another "**" after it, what follows matches the path's end.
            const size_t rest = pattern.size() - p - 1;
            // With no later "**", what follows has a fixed length, so it can only match the path's
            // last `rest` components and no search is needed. For "**\shell\*\command" against
            // "Software\Classes\txtfile\shell\open\command", rest is 3, the path has 6 components,
            // and the match is tried at 3 only.
            if (std::none_of(pattern.begin() + static_cast<std::ptrdiff_t>(p) + 1, pattern.end(),
                             [](const NamePattern& later) { return later.form == Form::Tree; }))
                return path.size() >= at + rest && PathMatches(pattern, p + 1, path, path.size() - rest);
            // Tried only where the next component matches.
            const NamePattern& next = pattern[p + 1];
            // Another "**" follows, so every start from `at` to the path's end is tried, the end
            // included, so that this "**" may take nothing or everything. A start is followed up
            // only when the next component can match there; when the next is also "**", every
            // start is followed up.
            for (size_t skip = at; skip <= path.size(); ++skip)
                if ((next.form == Form::Tree || (skip < path.size() && NameMatches(path[skip], next))) &&
                    PathMatches(pattern, p + 1, path, skip))
                    return true;
            return false;
        }
        // A plain component needs a path component left, and one that matches it.
        if (at >= path.size() || !NameMatches(path[at], pattern[p]))
            return false;
    }
    // Every pattern component is used; the path must be used up too, so a key deeper than a
    // pattern without "**" does not match.
    return at == path.size();
}

// True when the pattern may match a key below the path (not the path itself).
bool LeadsBelow(const std::vector<NamePattern>& pattern, const std::vector<std::string_view>& path) noexcept
{
    // Walks the path alongside the pattern. A "**" reached before the path ends means anything
    // below may match. A pattern that runs out first, or a mismatch, means nothing below can. When
    // the path ends, what decides is whether pattern components remain. The event publishers'
    // seven-component pattern against the five-component key of the event log tree matches all
    // five and has two left, so this is true.
    size_t p = 0;
    for (size_t at = 0; at < path.size(); ++at, ++p) {
        if (p >= pattern.size())
            return false;
        if (pattern[p].form == Form::Tree)
            return true;
        if (!NameMatches(path[at], pattern[p]))
            return false;
    }
    return p < pattern.size();
}

// The default value's name is empty. Beyond the check below, a name that is not empty never
// matches "@", because Default matches only an empty name.
bool ValueMatches(std::string_view valueName, const NamePattern& pattern) noexcept
{
    // Only "*" and "@" take the default value.
    if (valueName.empty())
        return pattern.form == Form::Any || pattern.form == Form::Default;
    return NameMatches(valueName, pattern);
}

// A place with its patterns compiled and facts counted once, so that most keys are turned away by
// their depth before any pattern search.
struct CompiledPlace {
    std::vector<NamePattern> key;
    NamePattern value;
    // Points into kPlaces, which lives for the whole run; it also gives the place's table
    // position, which IsNeverJudgedTree compares by address.
    const Place* place;
    bool tree;       // its key ends in "**": it covers everything below
    bool anyDepth;   // a "**" in its key: keys of many depths
    // "**\shell\*\command" has 3, so a key of two components is turned away at once.
    size_t fixed;    // the components that are not "**": a key has at least as many
};

// Built on first call. The language makes a function static's initialisation run once, even when
// threads race to it. Table order is kept, which first-match, Candidates and IsNeverJudgedTree all
// rely on.
const std::vector<CompiledPlace>& Compiled()
{
    static const std::vector<CompiledPlace> compiled = [] {
        std::vector<CompiledPlace> all;
        for (const Place& place : kPlaces) {
            // The depth facts start false and zero and are counted after the key is split.
            CompiledPlace one{{}, CompileName(place.value), &place, false, false, 0};
            size_t start = 0;
            // The test is "<=" so that the last component, after the final backslash, is taken.
            // "System\**" gives "System" (0 to 6) and then "**" (7 to 9); start becomes 10, past
            // the size of 9, and the loop stops.
            while (start <= place.key.size()) {
                const size_t end = std::min(place.key.find('\\', start), place.key.size());
                if (end > start)
                    one.key.push_back(CompileName(place.key.substr(start, end - start)));
                start = end + 1;
            }
            for (const NamePattern& component : one.key) {
                if (component.form == Form::Tree)
                    one.anyDepth = true;
                else
                    ++one.fixed;
            }
            // Only a "**" in the last position makes the place cover a whole tree, as
            // IsNeverJudgedTree needs; one in the middle ("**\shell\*\command") does not.
            one.tree = !one.key.empty() && one.key.back().form == Form::Tree;
            all.push_back(std::move(one));
        }
        return all;
    }();
    return compiled;
}

// True when the place covers the key. Most keys are told apart by their depth, or by
// a place's last plain name, before any "**" is tried.
bool KeyMatches(const CompiledPlace& compiled, const std::vector<std::string_view>& path) noexcept
{
    // Without "**", the depth must be equal: the five components of "...\CurrentVersion\Run" never
    // match a key of six. With "**", the key needs at least the place's plain components.
    if (compiled.anyDepth ? path.size() < compiled.fixed : path.size() != compiled.key.size())
        return false;
    // The key is "**" alone, as in the closing name-pattern lines, which cover every key, so no
    // further test is needed.
    if (compiled.key.size() == 1 && compiled.anyDepth)
        return true; // "**": every key
    // A plain last name is the cheapest test that fails most often: "**\DefaultIcon" turns away
    // every key not ending in DefaultIcon. The path cannot be empty here, because the depth test
    // above already asked for at least this one plain component.
    if (!compiled.key.empty() && compiled.key.back().form == Form::Exact &&
        !EqualIgnoringAsciiCase(path.back(), compiled.key.back().text))
        return false;
    return PathMatches(compiled.key, 0, path, 0);
}

// The places that may match a key, in the table's order: those whose first two
// components are the key's or patterns. Most keys lie where a handful of places do;
// the answer is remembered for each pair of first components seen.
const std::vector<const CompiledPlace*>& Candidates(const std::vector<std::string_view>& path)
{
    // Maps the lower-case pair of a key's first two components to the places worth testing for it.
    // The vector returned is owned by the map and stays valid only until a later call adds a pair,
    // since the map may be cleared then.
    static std::unordered_map<std::string, std::vector<const CompiledPlace*>> remembered;
    static std::string pair; // "first\second" in lower case, its room kept
    // An empty path gives the pair "\", and a one-component path gives "first\".
    pair.assign(path.empty() ? std::string_view() : path[0]).append(1, '\\');
    pair.append(path.size() < 2 ? std::string_view() : path[1]);
    // Lower case, because matching ignores letter case: "SOFTWARE\Classes" and "Software\classes"
    // share one entry.
    LowerAsciiInPlace(pair);
    if (const auto found = remembered.find(pair); found != remembered.end())
        return found->second;
    // Cleared all at once past 4096 pairs; it fills again as keys are met.
    if (remembered.size() > 4096)
        remembered.clear(); // bounded, however many vendors a registry holds
    std::vector<const CompiledPlace*> candidates;
    for (const CompiledPlace& compiled : Compiled()) {
        const std::vector<NamePattern>& key = compiled.key;
        const auto literal = [&](size_t i) { return key[i].form == Form::Exact; };
        // A place whose first component is a pattern ("**", "*") may match any key. A plain first
        // component must equal the key's first.
        const bool firstMay = key.empty() || !literal(0) || (path.size() >= 1 && EqualIgnoringAsciiCase(key[0].text, path[0]));
        // The second component is compared only when the first two are both plain and the key has
        // a second one. "Software\Classes\*" is kept for "Software\Classes\..." keys and dropped
        // for every other "Software\..." key. A key with fewer than two components keeps such
        // places, and KeyMatches turns them away by depth.
        const bool secondMay = key.size() < 2 || !literal(0) || !literal(1) || path.size() < 2 ||
                               EqualIgnoringAsciiCase(key[1].text, path[1]);
        if (firstMay && secondMay)
            candidates.push_back(&compiled);
    }
    // Kept in table order, which the first-match rule and IsNeverJudgedTree's "before" test rely
    // on.
    return remembered.emplace(pair, std::move(candidates)).first->second;
}

} // namespace

// True for the five readings that IsNeverJudgedTree treats as not judged. A "**" tree whose first
// covering place has one of them is skipped by the scan, unless a judged place may match below it.
// ReadingOf still returns these readings for single values.
bool NeverListed(Reading reading) noexcept
{
    switch (reading) {
    case Reading::NeededToStart:
    case Reading::Folder:
    case Reading::PathRule:
    case Reading::Policy:
    case Reading::WindowsOwn:
        return true;
    default:
        return false;
    }
}

namespace {

// Put in front of the classes root and of a user's "_Classes" hive, so every view of the classes
// meets the table's "Software\Classes\..." places.
constexpr std::string_view kClasses[] = {"Software", "Classes"};
// The current-config root is spelt as the control set path it shows, so it falls under "System\**"
// like the rest of that tree.
constexpr std::string_view kCurrentConfig[] = {"System", "CurrentControlSet", "Hardware Profiles", "Current"};
// The user's classes hive holds an old program's redirected machine keys under this prefix.
// Removing it lets "<SID>_Classes\VirtualStore\MACHINE\SOFTWARE\App" be read as "SOFTWARE\App",
// the machine key the program meant.
constexpr std::string_view kVirtualStore[] = {"Software", "Classes", "VirtualStore", "MACHINE"};

// The key's components as the table spells places, into `components`, which keeps its
// room: "Software\Classes\.txt" for HKEY_CLASSES_ROOT\.txt, "Software\App" for
// HKEY_USERS\<SID>\Software\Wow6432Node\App. Views of keyPath and of fixed names.
void PlaceComponents(std::string_view rootName, std::string_view keyPath, std::vector<std::string_view>& components)
{
    // clear keeps the vector's room, so a caller's static vector stops allocating after the first
    // keys.
    components.clear();
    // The root names are compared exactly, letter case included; any other root adds no prefix and
    // its key path is used as it stands.
    if (rootName == "HKEY_CLASSES_ROOT") {
        components.assign(std::begin(kClasses), std::end(kClasses));
    } else if (rootName == "HKEY_CURRENT_CONFIG") {
        components.assign(std::begin(kCurrentConfig), std::end(kCurrentConfig));
    } else if (rootName == "HKEY_USERS") {
        const size_t slash = keyPath.find('\\');
        const std::string_view account = keyPath.substr(0, slash);
        // An account with nothing below it leaves no key path, so only the prefix, if any,
        // remains.
        keyPath = slash == std::string_view::npos ? std::string_view() : keyPath.substr(slash + 1);
        if (EndsWithNoCase(account, "_Classes"))
            components.assign(std::begin(kClasses), std::end(kClasses));
    }
    // Both views alike: every Wow6432Node component goes.
    size_t start = 0;
    while (start <= keyPath.size()) {
        const size_t end = std::min(keyPath.find('\\', start), keyPath.size());
        const std::string_view component = keyPath.substr(start, end - start);
        // Empty components, from doubled or trailing backslashes, are skipped as they are when the
        // table is compiled. Removing Wow6432Node wherever it stands gives a 32-bit program's keys
        // the same places as the 64-bit ones.
        if (!component.empty() && !EqualIgnoringAsciiCase(component, "Wow6432Node"))
            components.push_back(component);
        start = end + 1;
    }
    // An old program's machine keys, kept in its user's virtual store.
    constexpr size_t kStore = std::size(kVirtualStore);
    // More than four components are needed, so a key that is only the store's own prefix is kept
    // as it is and does not become empty.
    if (components.size() > kStore &&
        std::equal(std::begin(kVirtualStore), std::end(kVirtualStore), components.begin(), EqualIgnoringAsciiCase))
        components.erase(components.begin(), components.begin() + kStore);
}

} // namespace

// Joins the components with backslashes and keeps their letter case: root "HKEY_USERS" with
// "<SID>\Software\Wow6432Node\App" gives "Software\App". A key at its root, under a root that adds
// no prefix, gives an empty string.
std::string PlacePath(std::string_view rootName, std::string_view keyPath)
{
    std::vector<std::string_view> components;
    PlaceComponents(rootName, keyPath, components);
    std::string path;
    for (const std::string_view component : components)
        path.append(path.empty() ? 0 : 1, '\\').append(component);
    return path;
}

namespace {

// The places that cover a key, in the table's order. Every value of a key lies in the
// same places, and the scan asks of a key's values one after another: the last key's
// places are remembered.
const std::vector<const CompiledPlace*>& PlacesOfKey(std::string_view rootName, std::string_view keyPath)
{
    // Copies rather than views, so the cache does not depend on the caller's buffers staying
    // alive. The vector returned is this function's own and is replaced by the next call for a
    // different key.
    static std::string lastRoot;
    static std::string lastKey;
    static std::vector<const CompiledPlace*> places;
    static bool known = false;
    if (known && rootName == lastRoot && keyPath == lastKey)
        return places;
    // Reset before rebuilding: if anything throws part of the way, the half-built list is never
    // taken for the old key's answer.
    known = false;
    places.clear();
    static std::vector<std::string_view> components; // their room kept from key to key
    PlaceComponents(rootName, keyPath, components);
    // Candidates only narrows the table by the first two components; KeyMatches decides, and table
    // order is kept for first-match.
    for (const CompiledPlace* compiled : Candidates(components))
        if (KeyMatches(*compiled, components))
            places.push_back(compiled);
    lastRoot = rootName;
    lastKey = keyPath;
    known = true;
    return places;
}

} // namespace

// The first covering place whose value pattern matches decides. In the Windows key, "Load" gives
// FileList from its own line, while "AppInit_DLLs" falls to the "*" line below it and gives
// NeededToStart. A "DisplayName" in an Uninstall entry matches none of that key's named lines or
// the closing name patterns, and gives OtherValue.
Reading ReadingOf(std::string_view rootName, std::string_view keyPath, std::string_view valueName)
{
    for (const CompiledPlace* compiled : PlacesOfKey(rootName, keyPath))
        if (ValueMatches(valueName, compiled->value))
            return compiled->place->reading;
    // No place covers both the key and the value name.
    return Reading::OtherValue;
}

// True when the scan need not walk the key at all. The places covering the key are read in table
// order. A place for named values with a judged reading means some value here is judged, so the
// answer is false; one with an unjudged reading does not decide, and the search goes on. The first
// "*" place decides: it must cover a whole tree with an unjudged reading, and no judged place
// before it may lead below. An Uninstall entry's first place, UninstallString, is judged, so its
// key is walked.
bool IsNeverJudgedTree(std::string_view rootName, std::string_view keyPath)
{
    for (const CompiledPlace* compiled : PlacesOfKey(rootName, keyPath)) {
        if (compiled->value.form != Form::Any) {
            if (!NeverListed(compiled->place->reading))
                return false;
            continue;
        }
        // A "*" place that covers only this key, or one whose reading is judged, means the values
        // here are read, so the key is walked.
        if (!compiled->tree || !NeverListed(compiled->place->reading))
            return false;
        // A place that comes first and is judged may lie below it (an event publisher's
        // libraries within the event log's own tree): then the tree is walked.
        std::vector<std::string_view> components;
        PlaceComponents(rootName, keyPath, components);
        // Candidates follows table order, and this place is among them, because it already passed
        // Candidates in PlacesOfKey. So the loop looks at exactly the places that come first. For
        // the event log tree the publishers' line leads below, and the tree is walked. "System\**"
        // is the table's first line, so it breaks at once and returns true.
        for (const CompiledPlace* before : Candidates(components)) {
            if (before == compiled)
                break;
            // Unjudged places before it change nothing: "**\Policies\**" leads below every key but
            // is itself never judged.
            if (!NeverListed(before->place->reading) && LeadsBelow(before->key, components))
                return false;
        }
        return true;
    }
    // No "*" place covers the key, so some value below may be read: the key is walked.
    return false;
}

} // namespace zarnex
