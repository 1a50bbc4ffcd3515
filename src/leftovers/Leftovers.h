#pragma once
// What a deleted program leaves behind: keys that serve nothing once the files their
// values name are gone, removed whole, as the program's own uninstaller would have
// removed them. Each is found from a broken value the scan listed (its evidence), and
// is a leftover only when nothing in it still works: no value in its tree may name a
// file that is there. The patterns (see the table in LeftoverShapes.cpp):
//   an uninstall entry whose uninstaller is gone (not one the Windows Installer holds),
//   a verb whose command's program is gone, and its "shell" key when no verb is left,
//   a DefaultIcon whose icon file is gone,
//   a file type or an Applications\<program> key left with nothing that works,
//   an App Paths entry whose program is gone,
//   a COM class whose every server is gone,
//   a type library version whose every file is gone, and its library when no version is left.
// An extension that names a file type going whole loses that name (its default value,
// its OpenWithProgids and OpenWithList values), and goes whole itself when nothing else
// is left in it. Keys are judged with the references COM and the shell follow
// (References.h): a key served by a class or ProgID that works stays; a verb that only
// classes going with the removal ran goes.

#include "entries/ResultRow.h"

#include <optional>
#include <string>
#include <vector>

namespace zarnex {

// Replaces every value row that lies in a leftover key by one key row for that key,
// and adds the rows of the extensions that name a file type going whole after it.
// Reads the keys in question, nothing else. When it fails (out of memory), the rows
// are as they were.
void FoldLeftovers(std::vector<ResultRow>& rows);

// Why a leftover is one: the file one of its values names and that is gone; the file
// type an extension names; the class or other entry a registration names. Nothing when
// it no longer tells.
enum class Because {
    FileMissing,  // Name: the missing file, or the gone program's folder
    FileTypeGoes, // Name: the file type it names, going whole
    ClassGone,    // Name: the class it names, gone or going
    EntryGone,    // Name: the entry it names (a key, a ProgID, a Run value), gone or going
};
struct LeftoverEvidence {
    Because Why;
    std::string Name;
};
[[nodiscard]] std::optional<LeftoverEvidence> EvidenceOf(const ResultRow& row);

} // namespace zarnex
