// A fresh prefix and a fresh headless screen for each test, and small helpers on Windows paths.
#pragma once
#include <filesystem>
#include "PlatformFixture.h"
#include "platform/FileSys.h"
#include "testing/GuiDriver.h"
#include "ui/Forms.h"

class UninstallTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gui::Reset();
    }
    void TearDown() override {
        // Page windows belong to the application and outlive their components; each test starts without.
        for (int i = Application->ComponentCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<TCustomForm*>(Application->Components(i))) delete form;
        PlatformTest::TearDown();
    }

    static void Put(const String& windowsPath, const String& text = "x") { WriteFile(HostPath(windowsPath), text); }
    static bool Exists(const String& windowsPath) {
        std::error_code ec;
        return std::filesystem::symlink_status(HostPath(windowsPath), ec).type() != std::filesystem::file_type::not_found;
    }
    // Every file and folder below the prefix's drive C:, as host paths relative to it.
    std::vector<String> DriveContents() const {
        std::vector<String> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DriveC()))
            names.push_back(entry.path().lexically_relative(DriveC()).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
