// The composite controls: the gradient caption bar.
#pragma once
#include "KAInstall.h"
#include "ui/StdCtrls.h"

// ---- TKAGradientCaption ----------------------------------------------------------------------

// A caption bar: a gradient filling the control with a transparent label on top. Every property
// reads and writes a property of one of the two.
class TKAGradientCaption : public TWinControl {
public:
    explicit TKAGradientCaption(TComponent* AOwner);
    ~TKAGradientCaption() override;

    TCursor GradientCursor() const { return Gradient->Cursor(); }
    void SetGradientCursor(TCursor value) { Gradient->SetCursor(value); }
    const String& GradientHint() const { return Gradient->Hint(); }
    void SetGradientHint(const String& value) { Gradient->SetHint(value); }
    TColor GradientStartColor() const { return Gradient->StartColor(); }
    void SetGradientStartColor(TColor value);
    TColor GradientEndColor() const { return Gradient->EndColor(); }
    void SetGradientEndColor(TColor value);
    // Kept in 16 bits.
    int32_t GradientSteps() const { return Gradient->Steps(); }
    void SetGradientSteps(int32_t value);
    TGradStyle GradientStyle() const { return Gradient->Style(); }
    void SetGradientStyle(TGradStyle value);

    int32_t LabelLeft() const { return TextLabel->Left(); }
    void SetLabelLeft(int32_t value) { TextLabel->SetLeft(value); }
    int32_t LabelTop() const { return TextLabel->Top(); }
    void SetLabelTop(int32_t value) { TextLabel->SetTop(value); }
    TCursor LabelCursor() const { return TextLabel->Cursor(); }
    void SetLabelCursor(TCursor value) { TextLabel->SetCursor(value); }
    const String& LabelHint() const { return TextLabel->Hint(); }
    void SetLabelHint(const String& value) { TextLabel->SetHint(value); }
    String LabelCaption() const { return TextLabel->Caption(); }
    void SetLabelCaption(const String& value) { TextLabel->SetCaption(value); }
    TColor LabelColor() const { return TextLabel->Color(); }
    void SetLabelColor(TColor value) { TextLabel->SetColor(value); }
    TFont* LabelFont() const { return TextLabel->Font(); }
    void SetLabelFont(TFont* value) { TextLabel->SetFont(value); }
    TAlignment LabelAlignment() const { return TextLabel->Alignment(); }
    void SetLabelAlignment(TAlignment value) { TextLabel->SetAlignment(value); }

    bool ShowHint() const { return showHint_; }
    // Also given to both inner controls.
    void SetShowHint(bool value);

protected:
    TKAGradient* Gradient;
    TLabel* TextLabel;

private:
    // The gradient has just painted over the label.
    void RepaintLabel() { TextLabel->Invalidate(); }

    bool showHint_ = false;
};
