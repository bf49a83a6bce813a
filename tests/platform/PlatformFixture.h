// A fresh prefix in a temporary folder for each test, removed with everything in it afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "platform/Prefix.h"

class PlatformTest : public ::testing::Test {
public:
    static void WriteFile(const String& hostPath, const String& text) {
        std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
        std::ofstream(hostPath, std::ios::binary) << text;
    }
    static String ReadFile(const String& hostPath) {
        std::ifstream in(hostPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // What a command run through the shell prints (tests ask outside tools such as lnkinfo).
    static String CommandOutput(const String& command) {
        String out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[512];
            while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
            pclose(p);
        }
        return out;
    }

protected:
    void SetUp() override {
        char pattern[] = "/tmp/ka-platform-XXXXXX";
        root_ = mkdtemp(pattern);
        char cwd[4096];
        savedCwd_ = getcwd(cwd, sizeof cwd);
        SetPrefixDir(root_ + "/prefix");
        EnsurePrefix();
        ASSERT_EQ(chdir(root_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(savedCwd_.c_str()), 0);
        SetPrefixDir("");
        std::filesystem::remove_all(root_);
    }

    const String& Root() const { return root_; }
    String DriveC() const { return root_ + "/prefix/drive_c"; }

private:
    String root_, savedCwd_;
};
