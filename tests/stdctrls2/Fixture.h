// A shown form on the headless backend, and controls placed on it, for each test.
#pragma once
#include <gtest/gtest.h>
#include "testing/GuiDriver.h"

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 420, 320);
        form->SetCaption("Test");
    }
    void TearDown() override { delete form; }

    template <class T>
    T* Add(TWinControl* parent, int left, int top, int width, int height) {
        auto* c = new T(form);
        c->SetBounds(left, top, width, height);
        c->SetParent(parent);
        return c;
    }

    TForm* form;
};
