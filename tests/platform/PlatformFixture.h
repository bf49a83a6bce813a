// A fresh prefix in a temporary folder for each test, removed with everything in it afterwards.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "platform/Prefix.h"

extern char** environ;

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
    // Runs a program (args[0], a host path) directly and waits for it; its standard output goes to
    // outFile, then into output. The exit status, or -1 when it did not exit normally.
    static int RunProgram(std::vector<String> args, const String& outFile, String* output = nullptr) {
        std::vector<char*> argv;
        for (String& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (output) *output = ReadFile(outFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
