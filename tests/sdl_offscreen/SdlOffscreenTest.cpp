// The SDL backend's windows, on SDL's offscreen driver: their titles.
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include "testing/GuiDriver.h"

namespace {

class SdlOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The offscreen driver must be chosen before the backend starts SDL, or SDL would pick
        // another video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            SetBackend(CreateBackend("sdl"));
        } catch (const Exception& e) {
            // When the backend cannot start, the test is skipped rather than failed.
            GTEST_SKIP() << "no SDL video: " << e.Message();
        }
        Application->ResetState();
    }
    void TearDown() override {
        // The main form and title are cleared so the next test's windows do not show this test's
        // title.
        Application->SetMainForm(nullptr);
        Application->SetTitle("");
        gui::Reset();
    }

    // The real windows SDL has, by their titles.
    static std::vector<SDL_Window*> Windows() {
        std::vector<SDL_Window*> list;
        // SDL gives windows small integer ids, so ids 1 to 255 are scanned; a window with a higher
        // id would be missed.
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) list.push_back(w);
        return list;
    }
    // Returns the first window whose title equals title exactly, or null when there is none.
    static SDL_Window* Titled(const String& title) {
        for (SDL_Window* w : Windows())
            if (title == SDL_GetWindowTitle(w)) return w;
        return nullptr;
    }
};

TEST_F(SdlOffscreenTest, EveryCaptionChangeReachesTheWindowTitle) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetCaption("First");
    form->Show();
    // Messages are processed so the form's SDL window exists before it is looked up.
    Application->ProcessMessages();
    SDL_Window* window = Titled("First");
    ASSERT_NE(window, nullptr);
    // Each caption change reaches the title at once, without processing messages in between.
    for (int i = 1; i <= 3; ++i) {
        form->SetCaption("Count " + IntToStr(i));
        EXPECT_STREQ(SDL_GetWindowTitle(window), ("Count " + IntToStr(i)).c_str());
    }
    form->SetCaption("Caf\xE9");
    // The one-byte character in the caption becomes a two-byte UTF-8 sequence in the title.
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Caf\xC3\xA9") << "the code page's text, in UTF-8";
    form->SetCaption("");
    // With its caption empty and the form made the main form, the window takes the application's
    // title.
    Application->SetMainForm(form.get());
    Application->SetTitle("The program");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "The program");
}

}  // namespace
