// A shown form on the headless screen to put standard controls on.
#pragma once
#include <gtest/gtest.h>
#include "testing/GuiDriver.h"

class StdCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 420, 320);
        form->Show();
    }
    void TearDown() override { delete form; }

    template <class T>
    T* Add(int left, int top, int width, int height, TWinControl* parent = nullptr) {
        auto* c = new T(form);
        c->SetParent(parent ? parent : form);
        c->SetBounds(left, top, width, height);
        return c;
    }

    TForm* form = nullptr;
};

// A control that asks for extra style bits, as the pack's controls do.
template <class Base>
struct Styled : Base {
    using Base::Base;
    DWORD extra = 0;
    void CreateParams(TCreateParams& p) override {
        Base::CreateParams(p);
        p.Style |= extra;
    }
};
