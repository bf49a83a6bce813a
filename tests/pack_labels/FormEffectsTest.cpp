// The form effects: the typed, blinked and erased title, and the flashing window and taskbar button.
#include <gtest/gtest.h>
#include "KAForms.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"
#include "testing/GuiDriver.h"

namespace {

class FormEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 200);
        form->SetCaption("Designed");
        form->Show();
    }
    void TearDown() override { delete form; }

    // The captions the form shows after each of count ticks of the title.
    std::vector<String> Captions(TKAAnimtitle* title, int count) {
        std::vector<String> captions;
        for (int i = 0; i < count; ++i) {
            // Each step advances the clock by exactly the title's own delay, so one iteration is
            // one tick, and the caption is sampled after it.
            gui::AdvanceTime(title->Delay());
            captions.push_back(form->Caption());
        }
        return captions;
    }

    TForm* form;
};

TEST_F(FormEffectsTest, TitleIsTypedBlinkedAndErasedInTurn) {
    // Each case lists the caption after every tick. With blink 2 the title is typed one character
    // per tick and shown whole once more. It is then blanked and restored twice, erased one
    // character per tick, held empty for one tick, and typed again. Blink 0 goes straight from the
    // whole title to erasing. Blink -1 gives the same first five captions as 0.
    struct Case {
        const char* title;
        int blink;
        std::vector<String> captions;
    } cases[] = {
        {"ABC", 2, {"A", "AB", "ABC", "ABC", "", "ABC", "", "ABC", "AB", "A", "", "", "A"}},
        {"ABC", 0, {"A", "AB", "ABC", "ABC", "AB", "A", "", "", "A"}},
        {"ABC", -1, {"A", "AB", "ABC", "ABC", "AB"}},
        // The empty caption never differs from the empty title: the blink phase never ends.
        {"", 5, {"", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // A fresh title per case, enabled only after its title and blink are set, so each run
        // starts typing from the first character.
        auto* title = new TKAAnimtitle(form);
        title->SetTitle(c.title);
        title->SetBlink(c.blink);
        title->SetEnabled(true);
        EXPECT_EQ(Captions(title, int(c.captions.size())), c.captions) << c.title << ", blink " << c.blink;
        delete title;
        EXPECT_EQ(form->Caption(), c.title) << "the whole title is put back";
    }
}

TEST_F(FormEffectsTest, TitleStartsFromTheCaptionAndWaitsUntilEnabled) {
    auto* title = new TKAAnimtitle(form);
    // The title is taken from the owner form's caption when the component is constructed.
    EXPECT_EQ(title->Title(), "Designed");
    EXPECT_FALSE(title->Enabled());
    EXPECT_EQ(title->Delay(), 100);
    EXPECT_EQ(title->Blink(), 5);
    // While disabled, two seconds of ticks leave the caption untouched.
    gui::AdvanceTime(2000);
    EXPECT_EQ(form->Caption(), "Designed");

    // With a 30 ms delay, each Captions step advances 30 ms.
    title->SetDelay(30);
    title->SetEnabled(true);
    EXPECT_EQ(Captions(title, 3), (std::vector<String>{"D", "De", "Des"}));
    // A new title starts typing afresh; stopping leaves the caption as it stands.
    title->SetTitle("XY");
    EXPECT_EQ(Captions(title, 2), (std::vector<String>{"X", "XY"}));
    title->SetEnabled(false);
    gui::AdvanceTime(1000);
    EXPECT_EQ(form->Caption(), "XY");
    // Re-enabling resumes rather than restarting: "XY" was already fully typed, so the next tick
    // shows it whole and the one after blanks it.
    title->SetEnabled(true);
    gui::AdvanceTime(30);
    EXPECT_EQ(form->Caption(), "XY");  // typing ends: the blinking begins
    gui::AdvanceTime(30);
    EXPECT_EQ(form->Caption(), "");

    // Going away with its form (which tells its components first), it leaves the caption alone.
    form->Destroying();
    // Deleted after the form's Destroying, the caption stays blank instead of the whole title
    // being put back as in the first test.
    delete title;
    EXPECT_EQ(form->Caption(), "");
}

TEST_F(FormEffectsTest, TitleAndFlashFormWantAFormForOwner) {
    TPanel panel(nullptr);
    std::function<void(TComponent*)> constructors[] = {
        [](TComponent* owner) { (void)new TKAAnimtitle(owner); },
        [](TComponent* owner) { (void)new TKAFlashForm(owner); },
    };
    // Each constructor is tried with a panel and with no owner; both must throw the same message.
    for (auto& construct : constructors)
        for (TComponent* owner : {static_cast<TComponent*>(&panel), static_cast<TComponent*>(nullptr)}) {
            try {
                construct(owner);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "Owner must be of type TForm");
            }
        }
    // A refused construction leaves nothing inserted into the panel and no application timer due
    // (-1).
    EXPECT_EQ(panel.ComponentCount(), 0);
    EXPECT_EQ(Application->NextTimerDue(), -1);
}

TEST_F(FormEffectsTest, FlashFormFlashesAndRestoresEveryDelay) {
    struct Case {
        int delay;
        int flashesInASecond;
    } cases[] = {{200, 5}, {100, 10}, {300, 3}, {1000, 1}, {1001, 0}};
    for (const Case& c : cases) {
        auto* flash = new TKAFlashForm(form);
        EXPECT_FALSE(flash->Enabled());
        // A new flash component starts disabled with a 200 ms delay.
        EXPECT_EQ(flash->Delay(), 200);
        flash->SetDelay(c.delay);
        const int before = gui::Headless().Flashes(form);
        gui::AdvanceTime(1000);
        EXPECT_EQ(gui::Headless().Flashes(form), before) << "not before it is enabled";
        flash->SetEnabled(true);
        gui::AdvanceTime(1000);
        EXPECT_EQ(gui::Headless().Flashes(form) - before, c.flashesInASecond) << "delay " << c.delay;
        // Ticks alternate between flashing and restoring, so an odd count leaves the window
        // flashed: 5 flashes does, 10 does not.
        EXPECT_EQ(IsWindowFlashed(form->Handle()) != FALSE, c.flashesInASecond % 2 == 1);
        delete flash;
        EXPECT_FALSE(IsWindowFlashed(form->Handle())) << "destroying it leaves the window unflashed";
    }
}

TEST_F(FormEffectsTest, FlashApplicationFlashesTheProgramsTaskbarButton) {
    Application->SetMainForm(form);
    // Unlike the form effects, the application flasher takes an owner that is no form.
    TComponent owner(nullptr);  // any owner will do
    auto* flash = new TKAFlashApplication(&owner);
    flash->SetEnabled(true);
    // At the default 200 ms delay the first tick flashes the application's handle, the second
    // restores it, and the third flashes again; all three are counted against the main form.
    gui::AdvanceTime(200);
    EXPECT_TRUE(IsWindowFlashed(Application->Handle()));
    gui::AdvanceTime(200);
    EXPECT_FALSE(IsWindowFlashed(Application->Handle()));
    gui::AdvanceTime(200);
    EXPECT_EQ(gui::Headless().Flashes(form), 3);
    delete flash;
    EXPECT_FALSE(IsWindowFlashed(Application->Handle()));
    // The main form is cleared so the application does not keep pointing at the form that TearDown
    // deletes.
    Application->SetMainForm(nullptr);
}

TEST_F(FormEffectsTest, WhileDesignedTheWindowNeverFlashes) {
    auto* flash = new TKAFlashForm(form);
    // In design mode Enabled is still stored and reported as true, but no tick flashes the window.
    flash->SetDesigning(true);
    flash->SetEnabled(true);
    EXPECT_TRUE(flash->Enabled());
    gui::AdvanceTime(1000);
    EXPECT_EQ(gui::Headless().Flashes(form), 0);
}

TEST_F(FormEffectsTest, StoredEffectsReadBackAsWritten) {
    auto* title = new TKAAnimtitle(form);
    title->SetName("Title");
    title->SetBlink(2);
    auto* flash = new TKAFlashForm(form);
    flash->SetName("Flash");
    flash->SetDelay(150);
    String text = WriteComponentToText(form);
    // Only values that differ from the defaults are written: the title's delay of 100 is its
    // default and is left out, while the flash's 150 is stored.
    EXPECT_EQ(text.find("Delay = 100"), String::npos) << text;
    EXPECT_NE(text.find("Delay = 150"), String::npos) << text;

    TForm copy(nullptr);
    ReadComponentFromText(&copy, text);
    auto* readTitle = dynamic_cast<TKAAnimtitle*>(copy.FindComponent("Title"));
    auto* readFlash = dynamic_cast<TKAFlashForm*>(copy.FindComponent("Flash"));
    ASSERT_NE(readTitle, nullptr);
    ASSERT_NE(readFlash, nullptr);
    EXPECT_EQ(readTitle->Delay(), 100);
    EXPECT_EQ(readTitle->Blink(), 2);
    // The read title carries the caption that the original form had.
    EXPECT_EQ(readTitle->Title(), "Designed");
    EXPECT_EQ(readFlash->Delay(), 150);
}

}  // namespace
