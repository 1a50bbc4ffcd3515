// Values read through the native calls against Wine's real registry: every size reads
// back exactly, those past the size at which the read keeps its buffer included.

#include "registry/EntrySnapshot.h"
#include "registry/NativeKey.h"
#include "support/RegistrySandbox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zarnex {
namespace {

using test::RegistrySandbox;

// Each planted value's name comes from its size, so the value of 65536 bytes is named "v65536".
// Byte i holds i * 31 + size, cut to one byte. For size 1 the single byte is 1; for 65536 byte 1
// is 31, because 65536 adds nothing modulo 256. A read that drops, shifts or repeats a chunk
// therefore compares unequal.
TEST(NativeKeyTest, ValuesOfEverySizeReadBackExactlyOneByOneInTurnAndInASnapshot)
{
    RegistrySandbox sandbox;
    const std::string path = "Software\\Sizes";
    // Small, about the 64 KB at which the buffer is kept, and far past it.
    const std::vector<size_t> sizes = {0, 1, 65535, 65536, 65537, 3 * 1024 * 1024 + 5};
    std::vector<StoredValue> planted;
    for (size_t size : sizes) {
        StoredValue value{L"v" + std::to_wstring(size), REG_BINARY, std::vector<unsigned char>(size)};
        for (size_t i = 0; i < size; ++i)
            value.Bytes[i] = static_cast<unsigned char>(i * 31 + size);
        // The narrow name is copied character by character from the wide one, which works because
        // these names are plain ASCII.
        RegistrySandbox::SetBytes(HKEY_CURRENT_USER, path, std::string(value.Name.begin(), value.Name.end()),
                                  REG_BINARY, value.Bytes);
        planted.push_back(std::move(value));
    }
    const UniqueHKey key = OpenKeyPath(HKEY_CURRENT_USER, L"Software\\Sizes", KEY_READ);
    ASSERT_TRUE(key);
    for (const StoredValue& value : planted) {
        SCOPED_TRACE(value.Bytes.size());
        StoredValue read;
        // Each value is first read by name, so a failure can be traced to one size.
        ASSERT_EQ(ReadStoredValue(key.get(), value.Name, read), ERROR_SUCCESS);
        EXPECT_EQ(read, value);
    }
    size_t enumerated = 0;
    // Enumeration by index runs until ERROR_NO_MORE_ITEMS and matches each result by name, because
    // the order in which values are listed is not fixed.
    for (DWORD index = 0;; ++index) {
        StoredValue read;
        const LONG answer = EnumStoredValue(key.get(), index, read);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(answer, ERROR_SUCCESS);
        const auto same = std::find_if(planted.begin(), planted.end(),
                                       [&](const StoredValue& value) { return value.Name == read.Name; });
        ASSERT_NE(same, planted.end());
        EXPECT_EQ(read, *same);
        ++enumerated;
    }
    // The count shows that nothing was listed twice and nothing was left out.
    EXPECT_EQ(enumerated, planted.size());
    const std::optional<EntrySnapshot> snapshot = SnapshotKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", path);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->Values.size(), planted.size());
    // The snapshot is checked only as a set: equal count, and every value equal to one that was
    // planted.
    for (const StoredValue& value : snapshot->Values)
        EXPECT_NE(std::find(planted.begin(), planted.end(), value), planted.end());
}

} // namespace
} // namespace zarnex
