// A key that goes whole while another program acts at each step of its removal: it
// plants a link, writes through a handle opened before the key was set aside, adds a
// sub key whose name a .reg file cannot carry, or the removal is cut short. Whatever
// happens, nothing outside the key goes, nothing written is lost, and no key is left
// where its program cannot see it.

#include "backup/RegFile.h"
#include "registry/EntrySnapshot.h"
#include "registry/KeyTree.h"
#include "registry/NativeKey.h"
#include "removal/InterruptedRemovals.h"
#include "removal/WholeKeyRemoval.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "win/Text.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::RegistrySandbox;
using test::Utf16Bytes;

constexpr char kKey[] = "Software\\Gone";
constexpr char kVictim[] = "Software\\Victim";

// What a kill does to the removal: it stops where it stands, and nothing after runs.
struct Killed {};

class WholeKeyRemovalTest : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    test::TempFolder folder;
    SetAsideJournal journal;
    std::string undoFile;

    // A program's key with values and two levels of sub keys, and a key elsewhere that a
    // link may lead to; the undo file holds the first.
    EntrySnapshot Plant()
    {
        RegistrySandbox::SetString(HKEY_CURRENT_USER, kKey, "", "C:\\Gone\\app.exe");
        RegistrySandbox::SetString(HKEY_CURRENT_USER, kKey, "Path", "C:\\Gone");
        for (const char* sub : {"\\a", "\\b", "\\b\\c"})
            RegistrySandbox::SetString(HKEY_CURRENT_USER, std::string(kKey) + sub, "v", sub);
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kVictim, "Keep", "me");
        const std::optional<EntrySnapshot> saved = SnapshotKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kKey);
        EXPECT_TRUE(saved);
        undoFile = folder.Path() + "\\Removed(12-13-2026)'1-2-3.reg";
        ::DeleteFileW(Widen(undoFile).c_str());
        EXPECT_EQ(WriteRegFile(undoFile, {&*saved}), "");
        return *saved;
    }

    RemovalResult Remove(const EntrySnapshot& saved, const RemovalStepHook& hook)
    {
        return RemoveWholeKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kKey, saved, undoFile, journal, hook);
    }

    // The key is whole under its own name (every value and sub key the undo file holds),
    // nothing is left set aside, and the key a link led to is untouched.
    void ExpectGivenBackWhole()
    {
        for (const char* sub : {"\\a", "\\b", "\\b\\c"})
            EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, std::string(kKey) + sub, "v")) << sub;
        EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, kKey, "Path"));
        ExpectNothingSetAsideAndTheVictimUntouched();
    }

    void ExpectNothingSetAsideAndTheVictimUntouched()
    {
        const UniqueHKey software = OpenKeyPath(HKEY_CURRENT_USER, L"Software", KEY_READ);
        ASSERT_TRUE(software);
        const std::optional<KeyContents> contents = ReadSettled(software.get());
        ASSERT_TRUE(contents);
        for (const std::wstring& name : contents->SubKeys)
            EXPECT_NE(name.rfind(L" zarnex-removing-", 0), 0u) << Narrow(name);
        EXPECT_TRUE(journal.Entries().empty());
        EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kVictim, "Keep"));
    }

    // Takes away what a case planted, the next case's key and victim made anew.
    void Wipe()
    {
        for (const auto& [root, path] : {std::pair{HKEY_CURRENT_USER, kKey}, std::pair{HKEY_LOCAL_MACHINE, kVictim}}) {
            const UniqueHKey key = OpenKeyPath(root, Widen(path), KEY_READ | KEY_WRITE | DELETE, REG_OPTION_OPEN_LINK);
            if (key) {
                EXPECT_EQ(DeleteTreeWithin(key.get(), StoredKeyName(key.get())), ERROR_SUCCESS);
            }
        }
    }

    // Plants a link named `name` below the open key, leading to the victim.
    void PlantLink(HKEY key, const std::wstring& name)
    {
        HKEY link = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(key, name.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                    KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr),
                  ERROR_SUCCESS);
        const std::wstring target = sandbox.StoredName(HKEY_LOCAL_MACHINE, kVictim);
        ASSERT_EQ(::RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.data()),
                                   static_cast<DWORD>(target.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        ::RegCloseKey(link);
    }
};

TEST_F(WholeKeyRemovalTest, AKeyThatHoldsStillGoesWholeAndLeavesNothingBehind)
{
    const EntrySnapshot saved = Plant();
    EXPECT_EQ(Remove(saved, {}).Outcome, RemovalOutcome::Removed);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, kKey));
    ExpectNothingSetAsideAndTheVictimUntouched();
}

TEST_F(WholeKeyRemovalTest, ALinkPlantedWhileTheKeyGoesIsNeverFollowed)
{
    // Planted in the set-aside key, and in the key once its sub keys are gone.
    for (const RemovalStep when : {RemovalStep::KeySetAside, RemovalStep::SubKeysDeleted}) {
        SCOPED_TRACE(static_cast<int>(when));
        const EntrySnapshot saved = Plant();
        const RemovalResult result = Remove(saved, [&](RemovalStep step, HKEY key) {
            if (step == when)
                PlantLink(key, L"Planted");
        });
        EXPECT_EQ(result.Outcome, RemovalOutcome::Changed);
        ExpectGivenBackWhole();
        EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, std::string(kKey) + "\\Planted"));
        Wipe();
    }
}

TEST_F(WholeKeyRemovalTest, WhatAProgramWritesThroughAHandleOpenedBeforeIsKept)
{
    struct Case {
        RemovalStep when;
        const char* name; // sorting before the others, or after them
    };
    for (const Case& c : {Case{RemovalStep::KeySetAside, "!first"}, Case{RemovalStep::KeySetAside, "~last"},
                          Case{RemovalStep::SubKeysDeleted, "!first"}, Case{RemovalStep::GivingBack, "!late"}}) {
        SCOPED_TRACE(std::string(c.name) + " at step " + std::to_string(static_cast<int>(c.when)));
        const EntrySnapshot saved = Plant();
        HKEY opened = nullptr;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, Widen(kKey).c_str(), 0, KEY_ALL_ACCESS, &opened), ERROR_SUCCESS);
        const UniqueHKey program(opened);
        const std::wstring name = Widen(c.name);
        const std::vector<unsigned char> data = Utf16Bytes(L"written meanwhile");
        const auto write = [&] {
            ASSERT_EQ(::RegSetValueExW(program.get(), name.c_str(), 0, REG_SZ, data.data(),
                                       static_cast<DWORD>(data.size())),
                      ERROR_SUCCESS);
        };
        const RemovalResult result = Remove(saved, [&](RemovalStep step, HKEY) {
            // Giving back happens only after a change: one is made first.
            if (c.when == RemovalStep::GivingBack && step == RemovalStep::KeySetAside)
                PlantLink(program.get(), L"Planted");
            if (step == c.when)
                write();
        });
        EXPECT_EQ(result.Outcome, RemovalOutcome::Changed);
        ExpectGivenBackWhole();
        const UniqueHKey key = OpenKeyPath(HKEY_CURRENT_USER, Widen(kKey), KEY_READ);
        StoredValue kept;
        EXPECT_TRUE(key && ReadStoredValue(key.get(), name, kept) == ERROR_SUCCESS && kept.Bytes == data);
        Wipe();
    }
}

TEST_F(WholeKeyRemovalTest, ASubKeyNamedWithAControlCharacterIsGivenBackUnderItsKeysName)
{
    const EntrySnapshot saved = Plant();
    const std::wstring odd = L"bad\x01name";
    const RemovalResult result = Remove(saved, [&](RemovalStep step, HKEY key) {
        if (step == RemovalStep::KeySetAside) {
            HKEY created = nullptr;
            ASSERT_EQ(::RegCreateKeyExW(key, odd.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
                      ERROR_SUCCESS);
            ::RegCloseKey(created);
        }
    });
    EXPECT_EQ(result.Outcome, RemovalOutcome::Changed);
    ExpectGivenBackWhole();
    const UniqueHKey key = OpenKeyPath(HKEY_CURRENT_USER, Widen(kKey) + L"\\" + odd, KEY_READ);
    EXPECT_TRUE(key);
}

TEST_F(WholeKeyRemovalTest, ARemovalCutShortIsFinishedByTheNext)
{
    // Killed with the key set aside, with its sub keys gone, and while giving it back.
    for (const RemovalStep when : {RemovalStep::KeySetAside, RemovalStep::SubKeysDeleted, RemovalStep::GivingBack}) {
        SCOPED_TRACE(static_cast<int>(when));
        const EntrySnapshot saved = Plant();
        HKEY opened = nullptr;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, Widen(kKey).c_str(), 0, KEY_ALL_ACCESS, &opened), ERROR_SUCCESS);
        const UniqueHKey program(opened);
        const std::vector<unsigned char> data = Utf16Bytes(L"written meanwhile");
        EXPECT_THROW(static_cast<void>(Remove(saved,
                                              [&](RemovalStep step, HKEY) {
                                                  if (step == RemovalStep::SubKeysDeleted &&
                                                      when == RemovalStep::GivingBack)
                                                      ::RegSetValueExW(program.get(), L"Late", 0, REG_SZ, data.data(),
                                                                       static_cast<DWORD>(data.size()));
                                                  if (step == when)
                                                      throw Killed{};
                                              })),
                     Killed);
        EXPECT_FALSE(journal.Entries().empty());

        // The next run gives it back: what is left of it and what its undo file holds.
        EXPECT_TRUE(GiveBackSetAsideKeys(journal).empty());
        ExpectGivenBackWhole();
        if (when == RemovalStep::GivingBack) {
            EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, kKey, "Late"));
        }
        Wipe();
    }
}

TEST_F(WholeKeyRemovalTest, APieceOfAnUndoFileLeftByAKilledRemovalIsRemoved)
{
    const std::string backups = folder.Path() + "\\Backups";
    ::CreateDirectoryW(Widen(backups).c_str(), nullptr);
    const std::string piece = backups + "\\Removed(12-13-2026)'1-2-3.reg.part";
    const std::string backup = backups + "\\December(12-13-2026)'1-2-3.reg";
    for (const std::string& file : {piece, backup})
        ::CloseHandle(::CreateFileW(Widen(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    EXPECT_TRUE(FinishInterruptedRemovals(backups, journal).empty());
    EXPECT_EQ(::GetFileAttributesW(Widen(piece).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(::GetFileAttributesW(Widen(backup).c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace zarnex
