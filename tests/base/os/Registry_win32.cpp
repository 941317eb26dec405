/*
 * Checks RegistryReadString on real values of several registry types, and UserAppDataFolder
 * against the user's own Shell Folders entry. The fixture writes through the wide Windows API,
 * while the tests read through the program's function with narrow names, so the conversion to
 * UTF-8 is covered as well.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/io/Path.h"

namespace {

// A key of its own under HKEY_CURRENT_USER, removed again after each test.
class Registry : public ::testing::Test {
 protected:
  // Must name the same key as the wide literal in SetUp, or the reads look in the wrong place.
  static constexpr const char* kSubkey = "Software\\VQSkywardenTests\\Registry";

  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VQSkywardenTests\\Registry", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key_);
    // Deletes the parent key with everything below it.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VQSkywardenTests");
  }
  void Set(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
  }
  bool Read(const char* name, std::string& out) {
    return Qor::RegistryReadString(Qor::OS::RegistryRoot::CurrentUser, kSubkey, name, out);
  }

  HKEY key_ = nullptr;
};

TEST_F(Registry, ReadsTextValuesByType) {
  const wchar_t text[] = L"C:\\Spiele\\\u00c4rger";
  // sizeof counts bytes including the terminator, as the API expects for text.
  Set(L"Plain", REG_SZ, text, sizeof text);
  // The literal adds its own terminator to the written \0, which gives the double zero that ends a
  // list. Only the first string is returned.
  const wchar_t list[] = L"first\0second\0";
  Set(L"List", REG_MULTI_SZ, list, sizeof list);
  const wchar_t expandable[] = L"%VQ_REGISTRY_TEST%\\x";
  Set(L"Expand", REG_EXPAND_SZ, expandable, sizeof expandable);
  // Stored as four bytes without a terminator, so the reader has to take the end from the size.
  const wchar_t unterminated[] = {L'a', L'b'};
  Set(L"Unterminated", REG_SZ, unterminated, sizeof unterminated);
  DWORD number = 7;
  Set(L"Number", REG_DWORD, &number, sizeof number);
  // Set only after the value was stored, so the expansion must happen on reading.
  SetEnvironmentVariableW(L"VQ_REGISTRY_TEST", L"D:\\data");

  std::string out;
  EXPECT_TRUE(Read("Plain", out));
  EXPECT_EQ(out, "C:\\Spiele\\\xC3\x84rger");
  EXPECT_TRUE(Read("List", out));
  EXPECT_EQ(out, "first");
  EXPECT_TRUE(Read("Expand", out));
  EXPECT_EQ(out, "D:\\data\\x");
  EXPECT_TRUE(Read("Unterminated", out));
  EXPECT_EQ(out, "ab");
  // A value that is not text counts as found but yields an empty string.
  EXPECT_TRUE(Read("Number", out));
  EXPECT_EQ(out, "");
  // Shows that a failed read clears the output instead of leaving the old text.
  out = "stale";
  EXPECT_FALSE(Read("Missing", out));
  EXPECT_EQ(out, "");
}

TEST(UserAppDataFolder, ComesFromTheShellFolders) {
  std::string expected;
  ASSERT_TRUE(Qor::RegistryReadString(Qor::OS::RegistryRoot::CurrentUser,
                                      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                      "AppData", expected));
  // Without this check, two empty strings would pass as equal.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(Qor::UserAppDataFolder(), expected);
}

}  // namespace
