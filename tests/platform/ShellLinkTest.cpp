// Shell links: the shell-link object written as a shortcut program does, the file read back by us and by lnkinfo.
#include "PlatformFixture.h"
#include "platform/FileSys.h"
#include "platform/ShellLink.h"

namespace {

// Writes a shortcut through the COM interfaces, step by step as the shortcut component does.
HRESULT CreateShortcut(const String& target, const String& args, const String& workDir, const String& linkFile) {
    IShellLinkA* link = nullptr;
    // On failure the error is returned as is, and no link is held.
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link);
    if (FAILED(hr)) return hr;
    IPersistFile* file = nullptr;
    // Saving goes through IPersistFile. If that interface is not available, the link is released
    // and the QueryInterface error is returned.
    hr = link->QueryInterface(IID_IPersistFile, (void**)&file);
    if (SUCCEEDED(hr)) {
        link->SetArguments(args.c_str());
        link->SetPath(target.c_str());
        link->SetWorkingDirectory(workDir.c_str());
        // The HRESULT from Save becomes the function's result, so a refused save reaches the
        // caller as E_INVALIDARG.
        hr = file->Save(StringToWide(linkFile).c_str(), FALSE);
        file->Release();
    }
    // Releases the link on every path after a successful create, whether or not the save worked.
    link->Release();
    return hr;
}

class ShellLinkTest : public PlatformTest {
protected:
    // COM is set up for each test. readme.txt is the 7-byte target whose size lnkinfo is expected
    // to report.
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        WriteFile(DriveC() + "/Program Files/KA Pack/readme.txt", "read me");
    }
    // Undoes SetUp in reverse order: COM first, then the base fixture.
    void TearDown() override {
        CoUninitialize();
        PlatformTest::TearDown();
    }
};

}  // namespace

TEST_F(ShellLinkTest, ShortcutsReadBackWithTargetArgumentsAndFolder) {
    ASSERT_TRUE(ForceDirectories("C:\\WINDOWS\\Start Menu\\Programs\\KAPack"));
    const String args = "/x \"quoted arg\" 100%";
    ASSERT_EQ(CreateShortcut("c:\\program files\\ka pack\\readme.txt", args, "C:\\Program Files\\KA Pack\\",
                             "C:\\WINDOWS\\Start Menu\\Programs\\KAPack\\Readme file.lnk"),
              S_OK);
    String file = DriveC() + "/WINDOWS/Start Menu/Programs/KAPack/Readme file.lnk";
    ASSERT_TRUE(std::filesystem::exists(file));

    TShellLinkData data;
    // The file name is read back in a different case, so the lookup in the prefix ignores case.
    ASSERT_TRUE(ReadShellLink("C:\\WINDOWS\\Start Menu\\Programs\\KAPack\\readme FILE.lnk", data));
    // The drive letter comes back upper case while the rest keeps the lower case it was written
    // with. ShowCmd is 1 although it was never set.
    EXPECT_EQ(data.Path, "C:\\program files\\ka pack\\readme.txt");
    EXPECT_EQ(data.Arguments, args);
    EXPECT_EQ(data.WorkingDirectory, "C:\\Program Files\\KA Pack\\");
    EXPECT_EQ(data.ShowCmd, 1);

    // Skips instead of failing where lnkinfo is not installed, after the checks against our own
    // reader have run.
    if (CommandOutput("command -v lnkinfo").empty()) GTEST_SKIP() << "lnkinfo is not installed";
    String info = CommandOutput("lnkinfo '" + file + "' 2>&1");
    EXPECT_NE(info.find("Local path\t\t\t: C:\\program files\\ka pack\\readme.txt"), String::npos) << info;
    EXPECT_NE(info.find("Command line arguments\t\t: " + args), String::npos) << info;
    EXPECT_NE(info.find("Working directory\t\t: C:\\Program Files\\KA Pack\\"), String::npos) << info;
    EXPECT_NE(info.find("File size\t\t\t: 7 bytes"), String::npos) << "taken from the target: " << info;
}

TEST_F(ShellLinkTest, EveryFieldRoundTripsThroughTheFile) {
    TShellLinkData in;
    in.Path = "Z:\\usr\\bin\\env";
    in.Arguments = "a b";
    in.WorkingDirectory = "Z:\\tmp";
    in.Description = "caf\xE9";
    in.IconLocation = "C:\\WINDOWS\\SYSTEM\\icons.dll";
    in.IconIndex = 3;
    in.ShowCmd = 3;
    in.Hotkey = 0x0241;
    in.RelativePath = "..\\x";
    TShellLinkData out;
    ASSERT_TRUE(DecodeShellLink(EncodeShellLink(in), out));
    EXPECT_EQ(out.Path, in.Path);
    EXPECT_EQ(out.Arguments, in.Arguments);
    EXPECT_EQ(out.WorkingDirectory, in.WorkingDirectory);
    EXPECT_EQ(out.Description, in.Description);
    EXPECT_EQ(out.IconLocation, in.IconLocation);
    EXPECT_EQ(out.IconIndex, 3);
    EXPECT_EQ(out.ShowCmd, 3);
    EXPECT_EQ(out.Hotkey, 0x0241);
    EXPECT_EQ(out.RelativePath, in.RelativePath);

    String bytes = EncodeShellLink(in);
    // Truncations that must all be refused: empty input, inside the header, exactly the 0x4C
    // header, and 5 bytes short of the end.
    for (size_t cut : {size_t(0), size_t(20), size_t(0x4C), bytes.size() - 5})
        EXPECT_FALSE(DecodeShellLink(bytes.substr(0, cut), out)) << "cut at " << cut;
}

TEST_F(ShellLinkTest, AStringLongerThanItsCountIsRefusedAndNoFileWritten) {
    TShellLinkData link;
    link.Path = "C:\\Program Files\\KA Pack\\readme.txt";
    // Arguments of 65535 characters still encode. One more character makes EncodeShellLink return
    // an empty string, and WriteShellLink fails with EOVERFLOW.
    link.Arguments = String(65535, 'a');
    TShellLinkData back;
    ASSERT_TRUE(DecodeShellLink(EncodeShellLink(link), back));
    EXPECT_EQ(back.Arguments, link.Arguments) << "the longest count still fits";

    ASSERT_TRUE(WriteShellLink("C:\\old.lnk", link));
    String before = ReadFile(DriveC() + "/old.lnk");
    link.Arguments += 'a';
    EXPECT_EQ(EncodeShellLink(link), "");
    errno = 0;
    EXPECT_FALSE(WriteShellLink("C:\\old.lnk", link));
    EXPECT_EQ(errno, EOVERFLOW);
    EXPECT_EQ(ReadFile(DriveC() + "/old.lnk"), before) << "the file it would replace is kept";

    // Through COM, an argument string over the limit makes Save return E_INVALIDARG, and no file
    // is created.
    EXPECT_EQ(CreateShortcut("C:\\Program Files\\KA Pack\\readme.txt", String(70000, 'b'), "C:\\", "C:\\new.lnk"),
              E_INVALIDARG);
    EXPECT_FALSE(FileExists("C:\\new.lnk"));
}

TEST_F(ShellLinkTest, UnicodeStringsMapThroughTheSystemCodePage) {
    TShellLinkData link;
    link.Description = "x";
    String bytes = EncodeShellLink(link).substr(0, 0x4C);  // the header alone: no target, no strings yet
    bytes[0x14] = char(uint8_t(bytes[0x14]) | 0x80);          // the strings are UTF-16
    auto put16 = [&](unsigned v) { bytes += char(v & 0xFF), bytes += char(v >> 8); };
    // Appends the count of 4 UTF-16 units, then the units themselves, low byte first.
    put16(4);
    for (unsigned unit : {0x20ACu, 0x2019u, 0x4E2Du, 0xE9u}) put16(unit);
    bytes += String(4, '\0');
    TShellLinkData back;
    ASSERT_TRUE(DecodeShellLink(bytes, back));
    // Units with a counterpart in the system code page map to single bytes. The one without
    // becomes '?'.
    EXPECT_EQ(back.Description, "\x80\x92?\xE9");

    EXPECT_EQ(StringToWide("\x80\x92\xE9"), L"\x20AC\x2019\xE9");
    EXPECT_EQ(WideToString(L"\x20AC\x2019\x4E2D"), "\x80\x92?");
}

TEST_F(ShellLinkTest, TheObjectFollowsTheComRules) {
    // Undoes the fixture's CoInitialize, so creation must fail. It must still null the out pointer
    // that was set to 1 before the call.
    CoUninitialize();
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // An interface id passed as the class id is not a registered class.
    EXPECT_EQ(CoCreateInstance(IID_IPersistFile, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, &object),
              REGDB_E_CLASSNOTREG);

    IPersistFile* file = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile, (void**)&file), S_OK);
    IShellLinkA* link = nullptr;
    ASSERT_EQ(file->QueryInterface(IID_IShellLinkA, (void**)&link), S_OK);
    EXPECT_EQ(file->QueryInterface(IID_IPersist, &object), S_OK);
    static_cast<IPersist*>(object)->Release();
    // A class id asked for as an interface is refused with E_NOINTERFACE.
    EXPECT_EQ(file->QueryInterface(CLSID_ShellLink, &object), E_NOINTERFACE);
    // A fresh object is clean; SetPath makes it dirty.
    EXPECT_EQ(file->IsDirty(), S_FALSE);
    link->SetPath("readme.txt");  // relative to the current folder
    EXPECT_EQ(file->IsDirty(), S_OK);
    char path[MAX_PATH];
    link->GetPath(path, sizeof path, nullptr, 0);
    // The relative path is stored expanded against the current folder.
    EXPECT_EQ(String(path), ExpandWindowsPath("readme.txt"));
    EXPECT_EQ(file->Save(StringToWide("C:\\No Folder\\x.lnk").c_str(), FALSE), STG_E_PATHNOTFOUND);
    // With the remember flag TRUE, GetCurFile returns the name saved under.
    EXPECT_EQ(file->Save(StringToWide("C:\\x.lnk").c_str(), TRUE), S_OK);
    LPOLESTR current = nullptr;
    EXPECT_EQ(file->GetCurFile(&current), S_OK);
    EXPECT_EQ(WideToString(current), "C:\\x.lnk");
    CoTaskMemFree(current);
    // Both pointers share one object. Releasing the link leaves the IPersistFile reference, and
    // the last release brings the count to 0.
    EXPECT_EQ(link->Release(), 1u);
    EXPECT_EQ(file->Release(), 0u);
}
