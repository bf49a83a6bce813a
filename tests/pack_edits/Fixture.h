// A form on the headless backend for the edit boxes, with what reaches into a box's children.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include "KAEdits.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"
#include "testing/GuiDriver.h"

class EditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
    }
    void TearDown() override { delete form; }

    template <class T>
    T* Add(int left, int top) {
        auto* c = new T(form);
        c->SetLeft(left);
        c->SetTop(top);
        c->SetParent(form);
        return c;
    }

    // The child of a box that is of class T.
    template <class T>
    static T* Child(TWinControl* box) {
        for (int i = 0; i < box->ControlCount(); ++i)
            if (auto* c = dynamic_cast<T*>(box->Controls(i))) return c;
        ADD_FAILURE() << "no such child";
        return nullptr;
    }
    static TEdit* EditOf(TWinControl* box) { return Child<TEdit>(box); }
    static TBitBtn* ButtonOf(TWinControl* box) { return Child<TBitBtn>(box); }

    // A new form read from a form file's text, and a component of it by name.
    static std::unique_ptr<TForm> ReadForm(const String& text) {
        auto copy = std::make_unique<TForm>(nullptr);
        ReadComponentFromText(copy.get(), text);
        return copy;
    }
    template <class T>
    static T* Named(TComponent* root, const String& name) {
        auto* c = dynamic_cast<T*>(root->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    static std::vector<String> Lines(TStrings* strings) {
        std::vector<String> lines;
        for (int i = 0; i < strings->Count(); ++i) lines.push_back(strings->Strings(i));
        return lines;
    }

    TForm* form;
};
