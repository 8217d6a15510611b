// What Windows reads from kelvarn.exe: the version block that Explorer shows, the icon group of
// the window class and the taskbar, and the manifest that decides elevation and DPI scaling.
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

using namespace kelvarn::win32::test;

namespace {

// The program image under test, expected in this test program's folder.
std::wstring program() {
    return besideThisProgram(L"kelvarn.exe");
}

TEST(Resources, VersionBlockCarriesTheProductInEnglishCodePage1252) {
    DWORD ignored = 0;
    // A size of 0 means the file has no version resource.
    const DWORD size = GetFileVersionInfoSizeW(program().c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program().c_str(), 0, size, block.data()));

    void* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &translation, &length));
    // One translation is a pair of WORDs, language then code page, so 4 bytes; 0x0409 is US
    // English.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(translation)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(translation)[1], 1252);

    // Each expected text is compared whole, looked up under the string table for that same
    // language and code page.
    const std::pair<const wchar_t*, std::wstring> strings[]{
        {L"FileDescription", L"VelmoraQuarvo软件"},
        {L"ProductName", L"VelmoraQuarvo软件"},
        {L"FileVersion", L"4.0.3+403"},
        {L"ProductVersion", L"4.0.3+403"},
        {L"InternalName", L"kelvarn"},
        {L"OriginalFilename", L"kelvarn.exe"},
        {L"CompanyName", L"Kelvarn"},
        {L"LegalCopyright", L"Copyright (C) 2026 Kelvarn"},
    };
    for (const auto& [name, expected] : strings) {
        // 040904E4 is language 0409 followed by code page 1252 in hex (0x4E4), matching the
        // translation checked above.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        void* value = nullptr;
        UINT characters = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), key.c_str(), &value, &characters)) << name;
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), expected) << name;
    }

    void* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed, &length));
    const auto* numbers = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    // Each DWORD packs two parts, high word first: 4<<16|0 is 4.0 and, below, 3<<16|403 is 3.403,
    // together 4.0.3.403.
    EXPECT_EQ(numbers->dwFileVersionMS, DWORD((4u << 16) | 0u));
    EXPECT_EQ(numbers->dwFileVersionLS, DWORD((3u << 16) | 403u));
}

// The layout of an icon group in a program's resources.
#pragma pack(push, 2)
struct GroupEntry {
    // A width or height byte of 0 stands for 256, which a byte cannot hold.
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    // Size of the icon image resource that id names.
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// Loads the program as a data file, so its resources can be read without running it; a failed load
// stops each test in SetUp.
class ProgramImage : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExW(program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }

    // Copies the resource's bytes, or returns an empty string when there is no such resource,
    // which makes the size checks fail.
    std::string resource(LPCWSTR name, LPCWSTR type) const {
        HRSRC found = FindResourceW(module_, name, type);
        if (found == nullptr)
            return {};
        HGLOBAL loaded = LoadResource(module_, found);
        return std::string(static_cast<const char*>(LockResource(loaded)),
                           SizeofResource(module_, found));
    }

    HMODULE module_ = nullptr;
};

TEST_F(ProgramImage, IconGroup101HasNineSizesThatWindowsCanDecode) {
    // Type 14 is an icon group; the images it lists are type 3 resources.
    const std::string group = resource(MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));
    ASSERT_GE(group.size(), sizeof(GroupHeader));
    const auto* header = reinterpret_cast<const GroupHeader*>(group.data());
    // Header type 1 marks icons rather than cursors.
    EXPECT_EQ(header->type, 1);
    ASSERT_EQ(header->count, 9);
    // With 2-byte packing each entry is 14 bytes: 6 + 9 × 14 = 132.
    ASSERT_EQ(group.size(), sizeof(GroupHeader) + 9 * sizeof(GroupEntry));

    const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
    std::set<int> sides;
    for (int i = 0; i < header->count; ++i) {
        const int side = entries[i].width == 0 ? 256 : entries[i].width;
        sides.insert(side);
        std::string image = resource(MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3));
        ASSERT_EQ(image.size(), entries[i].bytes) << side;
        // 0x00030000 is the format version value that CreateIconFromResourceEx expects for icon
        // images.
        HICON icon = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(image.data()),
                                              static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                              side, side, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << side;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info)) << side;
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        // The decoded bitmap must have the side the entry claims, not a scaled size.
        EXPECT_EQ(colour.bmWidth, side);
        EXPECT_EQ(colour.bmHeight, side);
        // GetIconInfo creates both bitmaps, which the caller must delete.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    // A set, so two entries of the same size shrink it and fail the check.
    EXPECT_EQ(sides, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));
}

TEST_F(ProgramImage, ManifestRunsAsInvokerPerMonitorAwareOnWindows10) {
    // The manifest is resource 1 of type 24.
    const std::string manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    // asInvoker runs the program without asking for elevation.
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    // PerMonitorV2 lets the program scale itself for each monitor's DPI.
    EXPECT_NE(manifest.find(">PerMonitorV2<"), std::string::npos);
    // The manifest must also carry this fixed identifier.
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
}

} // namespace
