// Unit KAStandard: the standard controls with the hover model, a searching list box and an
// auto-completing combo box.
#pragma once
#include "core/TypInfo.h"
#include "ui/StdCtrls.h"

using TListboxChange = std::function<void(TObject* Sender, const String& item)>;

// The hover model shared by the enhanced controls: while the pointer is over the control the
// application's hint colour is the control's own, and the control changes its look. Every control
// applies every notification it gets; the chain of saving and restoring the hint colour works
// because the framework sends the leaving to the old control before the entering to the new one.
template <class Base, bool HasCtl3DEvent = true>
class TKAHover : public Base {
public:
    explicit TKAHover(TComponent* AOwner) : Base(AOwner) {}

    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor c) { FHintColor = c; }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent e) { FOnMouseEnter = std::move(e); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent e) { FOnMouseLeave = std::move(e); }
    const TNotifyEvent& OnParentColorChange() const { return FOnParentColorChange; }
    void SetOnParentColorChange(TNotifyEvent e) { FOnParentColorChange = std::move(e); }
    const TNotifyEvent& OnCtl3DChanged() const { return FOnCtl3DChanged; }
    void SetOnCtl3DChanged(TNotifyEvent e) { FOnCtl3DChanged = std::move(e); }

protected:
    // The control's own change of look, and its undoing.
    virtual void EnterLook() {}
    virtual void LeaveLook() {}

    void CMMouseEnter(TMessage&) override {
        FSavedHintColor = Application->HintColor();
        Application->SetHintColor(FHintColor);
        EnterLook();
        if (FOnMouseEnter) FOnMouseEnter(this);
    }
    void CMMouseLeave(TMessage&) override {
        Application->SetHintColor(FSavedHintColor);
        LeaveLook();
        if (FOnMouseLeave) FOnMouseLeave(this);
    }
    void CMCtl3DChanged(TMessage& m) override {
        Base::CMCtl3DChanged(m);
        if constexpr (HasCtl3DEvent)
            if (FOnCtl3DChanged) FOnCtl3DChanged(this);
    }
    void CMParentColorChanged(TMessage& m) override {
        Base::CMParentColorChanged(m);
        if (FOnParentColorChange) FOnParentColorChange(this);
    }

    TColor FHintColor = clInfoBk;
    TColor FSavedHintColor = clInfoBk;
    TNotifyEvent FOnMouseEnter, FOnMouseLeave, FOnParentColorChange, FOnCtl3DChanged;
};

// Bold font while hovered, when FontEffect is on.
template <class Base, bool HasCtl3DEvent = true>
class TKAFontEffect : public TKAHover<Base, HasCtl3DEvent> {
public:
    using TKAHover<Base, HasCtl3DEvent>::TKAHover;
    bool FontEffect() const { return FFontEffect; }
    void SetFontEffect(bool v) { FFontEffect = v; }

protected:
    void EnterLook() override {
        if (FFontEffect) this->Font()->SetStyle(this->Font()->Style() + fsBold);
    }
    void LeaveLook() override {
        if (FFontEffect) this->Font()->SetStyle(this->Font()->Style() - fsBold);
    }

    bool FFontEffect = true;
};

// Flat at rest and 3-D while hovered, when AutoCtl3d is on.
template <class Base>
class TKAAutoCtl3D : public TKAHover<Base> {
public:
    using TKAHover<Base>::TKAHover;
    bool AutoCtl3d() const { return FAutoCtl3d; }
    void SetAutoCtl3d(bool v) {
        FAutoCtl3d = v;
        if (v) this->SetCtl3D(false);
    }

protected:
    void EnterLook() override {
        if (FAutoCtl3d) this->SetCtl3D(true);
    }
    void LeaveLook() override {
        if (FAutoCtl3d) this->SetCtl3D(false);
    }

    bool FAutoCtl3d = false;
};

// A label with the hover model.
class TKALabel : public TKAHover<TLabel> {
public:
    explicit TKALabel(TComponent* AOwner);

    TColor ColorOnEnter() const { return FColorOnEnter; }
    void SetColorOnEnter(TColor c) { FColorOnEnter = c; }
    bool ColorChange() const { return FColorChange; }
    void SetColorChange(bool v) { FColorChange = v; }

protected:
    // A second entering applies nothing; a leaving without an entering restores nothing.
    void CMMouseEnter(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;

    TColor FColorOnEnter = clCaptionText;
    bool FColorChange = true;
    TColor FSavedFontColor;
    bool FEntered = false;
};

// A push button with the hover model and a bold font while hovered.
class TKAButton : public TKAFontEffect<TButton> {
public:
    explicit TKAButton(TComponent* AOwner) : TKAFontEffect(AOwner) {}

protected:
    void CreateParams(TCreateParams& params) override;
};

// A check box with the hover model and a bold font while hovered.
class TKACheckBox : public TKAFontEffect<TCheckBox> {
public:
    explicit TKACheckBox(TComponent* AOwner) : TKAFontEffect(AOwner) {}

protected:
    void CreateParams(TCreateParams& params) override;
};

// A radio button with the hover model and a bold font while hovered.
class TKARadioButton : public TKAFontEffect<TRadioButton> {
public:
    explicit TKARadioButton(TComponent* AOwner) : TKAFontEffect(AOwner) {}

protected:
    void CreateParams(TCreateParams& params) override;
};

// An edit box with the hover model, flat at rest and 3-D while hovered.
class TKAEdit : public TKAAutoCtl3D<TEdit> {
public:
    explicit TKAEdit(TComponent* AOwner) : TKAAutoCtl3D(AOwner) {}

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    bool IsEmpty() const { return Text().empty(); }

protected:
    void CreateParams(TCreateParams& params) override;

    TAlignment FAlignment = taLeftJustify;
};

// A list box with the hover model, flat at rest and 3-D while hovered, searching and selecting its items by text.
class TKAListbox : public TKAAutoCtl3D<TListBox> {
public:
    explicit TKAListbox(TComponent* AOwner) : TKAAutoCtl3D(AOwner) {}

    bool HScrollbar() const { return FHScrollbar; }
    void SetHScrollbar(bool v);
    int CareIndex() const;
    void SetCareIndex(int index);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }
    const TListboxChange& OnAddString() const { return FOnAddString; }
    void SetOnAddString(TListboxChange e) { FOnAddString = std::move(e); }
    const TListboxChange& OnDeleteString() const { return FOnDeleteString; }
    void SetOnDeleteString(TListboxChange e) { FOnDeleteString = std::move(e); }
    const TNotifyEvent& OnSelectCancel() const { return FOnSelectCancel; }
    void SetOnSelectCancel(TNotifyEvent e) { FOnSelectCancel = std::move(e); }

    int SearchExactString(const String& text);
    int SearchPrefix(const String& text);
    int SearchSubString(const String& text);
    int DeleteExactString(const String& text, bool all);
    void SelectAll();
    void UnselectAll();
    void InvertSelection();
    int ItemFromPoint(int x, int y);
    void SetColumnWidth(int width);
    int MaxItemWidth() const { return FMaxItemWidth; }

protected:
    void CreateParams(TCreateParams& params) override;
    // Keeps the widest item's width as items come and go, before the list handles the change.
    void WndProc(TMessage& m) override;
    void Dispatch(TMessage& m) override;
    virtual void LBAddString(TMessage& m);
    virtual void LBDeleteString(TMessage& m);
    void WMMove(TMessage& m) override;
    void RecalcMaxItemWidth();
    int ItemWidth(const String& text);
    void ApplyHScrollbar();

    int FMaxItemWidth = 0;
    bool FHScrollbar = true;
    TNotifyEvent FOnChange, FOnSelectCancel;
    TListboxChange FOnAddString, FOnDeleteString;
};

// A scroll bar with the hover model, flat at rest and 3-D while hovered.
class TKAScrollBar : public TKAAutoCtl3D<TScrollBar> {
public:
    explicit TKAScrollBar(TComponent* AOwner) : TKAAutoCtl3D(AOwner) {}
};

// A combo box with the hover model that completes what is typed from its items.
class TKACombobox : public TKAHover<TComboBox> {
public:
    explicit TKACombobox(TComponent* AOwner) : TKAHover(AOwner) {}

    bool AutoCtl3d() const { return FAutoCtl3d; }
    // Writing True makes the box simple and three pixels lower, every time.
    void SetAutoCtl3d(bool v);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool v) { FAutoComplete = v; }
    const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
    void SetOnCloseUp(TNotifyEvent e) { FOnCloseUp = std::move(e); }

    int SearchExactString(const String& text);
    int SearchPrefix(const String& text);
    int SearchSubString(const String& text);
    int DeleteExactString(const String& text, bool all);

protected:
    void EnterLook() override;
    void LeaveLook() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void Change() override;
    void WMKillFocus(TMessage& m) override;

    bool FAutoCtl3d = false;
    bool FAutoComplete = true;
    uint16_t FLastKey = 0;
    bool FInChange = false;
    TNotifyEvent FOnCloseUp;
};

// The hover model's properties, registered for each enhanced class.
template <class C>
TClassBuilder<C> RegisterHover(TClassBuilder<C> builder, bool ctl3DEvent = true) {
    builder.Color("HintColor", &C::HintColor, &C::SetHintColor, Default(clInfoBk))
        .Property("OnMouseEnter", &C::OnMouseEnter, &C::SetOnMouseEnter)
        .Property("OnMouseLeave", &C::OnMouseLeave, &C::SetOnMouseLeave)
        .Property("OnParentColorChange", &C::OnParentColorChange, &C::SetOnParentColorChange);
    if (ctl3DEvent) builder.Property("OnCtl3DChanged", &C::OnCtl3DChanged, &C::SetOnCtl3DChanged);
    return builder;
}
