// A fresh prefix with the IDE profile for each test, and what the setup tests read back from it.
#pragma once
#include <sys/wait.h>
#include <cstdio>
#include "PlatformFixture.h"
#include "core/SysUtils.h"
#include "platform/FileSys.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "KAInstall.h"

class SetupTest : public PlatformTest {
protected:
    // Runs a command with the test's prefix; answers its exit status and what it printed.
    int Run(const String& program, const String& args, String* output = nullptr) {
        String command = "'" + program + "' --prefix '" + Root() + "/prefix' " + args + " 2>&1";
        String text;
        int status = -1;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[4096];
            while (size_t n = fread(buffer, 1, sizeof buffer, p)) text.append(buffer, n);
            int s = pclose(p);
            status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        }
        if (output) *output = text;
        return status;
    }
    void IdeInstall(const String& args = "") { ASSERT_EQ(Run(KAPREFIX, "ide install " + args), 0); }
    String Export(const String& key) {
        String out;
        Run(KAPREFIX, "export - '" + key + "'", &out);
        return out;
    }
    static String ReadString(HKEY root, const String& key, const String& name) {
        TRegistry reg;
        reg.SetRootKey(root);
        if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return "<missing>";
        return reg.GetDataType(name) == rdInteger ? IntToStr(reg.ReadInteger(name)) : reg.ReadString(name);
    }
    static String LinkTarget(const String& lnk) {
        CoInitialize(nullptr);
        IPersistFile* file = nullptr;
        String target = "<unreadable>";
        if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile, (void**)&file) == S_OK) {
            IShellLinkA* link = nullptr;
            if (file->Load(StringToWide(lnk).c_str(), 0) == S_OK &&
                file->QueryInterface(IID_IShellLinkA, (void**)&link) == S_OK) {
                char path[MAX_PATH] = "";
                link->GetPath(path, sizeof path, nullptr, 0);
                target = path;
                link->Release();
            }
            file->Release();
        }
        CoUninitialize();
        return target;
    }
    // The wizard's forms and their page windows, which Application owns and would keep on the screen
    // for the next test.
    static void FreeWizard(TCustomForm*& splash, TCustomForm*& host) {
        if (host)
            for (int i = host->ComponentCount() - 1; i >= 0; --i)
                if (auto* page = dynamic_cast<TKAPage*>(host->Components(i))) delete page->PageForm();
        delete splash;
        delete host;
        splash = host = nullptr;
    }
    static String Golden(const String& name) { return ReadFile(String(SETUP_GOLDEN) + "/" + name); }
    // Every file and folder below a host folder, relative, sorted: a picture of what a run left.
    static std::vector<String> Tree(const String& hostDir) {
        std::vector<String> entries;
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(hostDir, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            entries.push_back(std::filesystem::relative(it->path(), hostDir.c_str()).string());
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};
