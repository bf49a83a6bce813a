// Extra controls of the class library: the timer, bevels, panels, group boxes, the radio group, the
// splitter, the image and the paint box.
#pragma once
#include <algorithm>
#include <vector>
#include "ui/Controls.h"

// Fires OnTimer every Interval milliseconds from the message loop while Enabled.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t ms);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent e);

    // Raises OnTimer; the loop calls it when the timer is due.
    virtual void Timer();

    // Declares that the ticks only animate `control`: while nobody can see it, the loop need not wake
    // for them and runs them late, together and in their order, as if each had come on time.
    void DeferWhileHidden(TControl* control) { animates_ = control; }
    bool Animates() const { return animates_ != nullptr; }
    // True while the control it animates lies on nothing showing.
    bool MayWait() const;

private:
    void UpdateTimer();

    bool enabled_ = true;
    uint32_t interval_ = 1000;
    TNotifyEvent onTimer_;
    TControl* animates_ = nullptr;
};

// ---- TBevel ----------------------------------------------------------------------------------

enum TBevelStyle { bsLowered, bsRaised };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

// An etched box, frame or line drawn in the 3-D colours; it takes no input.
class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle style);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

// ---- panels ----------------------------------------------------------------------------------

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A container with an outer and an inner bevel and a centred caption.
class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);

    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel v);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel v);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);

protected:
    void Paint() override;
    int FrameWidth() const override;
    void AlignControls(TControl* control, TRect& rect) override;
    // The bevels and the border between them, for client arithmetic of the children.
    int BevelSize() const;

private:
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    TBorderStyle borderStyle_ = bsNone;
    TAlignment alignment_ = taCenter;
};

// A raised or sunken box holding other controls, with an optional caption.
class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
};

// ---- group boxes -----------------------------------------------------------------------------

// An etched frame with a caption in its top line, around the controls it holds.
class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    void AlignControls(TControl* control, TRect& rect) override;
    // The height of the caption's font, which the frame's top line is centred on.
    int CaptionHeight();
};

// A frame with a caption around other controls.
class TGroupBox : public TCustomGroupBox {
public:
    using TCustomGroupBox::TCustomGroupBox;
};

class TGroupButton;

// A group box of radio buttons, one for each line of Items; ItemIndex is the checked one, -1 for none.
class TCustomRadioGroup : public TCustomGroupBox {
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const { return items_; }
    void SetItems(TStrings* items) { items_->Assign(items); }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    // The radio button of line index.
    TWinControl* Buttons(int index) const;

    void Loaded() override;

protected:
    virtual bool CanModify() { return true; }
    void WMSize(TMessage& m) override;
    void CMEnabledChanged(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;

private:
    friend class TGroupButton;
    void ItemsChanged();
    void UpdateButtons();
    void ArrangeButtons();
    void ButtonClicked(TGroupButton* button);

    TStringList* items_;
    std::vector<TGroupButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

// A group box of radio buttons made from a list of captions.
class TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

// ---- TSplitter -------------------------------------------------------------------------------

using TCanResizeEvent = std::function<void(TObject* Sender, int& NewSize, bool& Accept)>;

// A bar between aligned controls; dragging it resizes the control it is aligned against.
class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* AOwner);

    bool Beveled() const { return beveled_; }
    void SetBeveled(bool v);
    int MinSize() const { return minSize_; }
    void SetMinSize(int v) { minSize_ = std::max(v, 1); }
    const TNotifyEvent& OnMoved() const { return onMoved_; }
    void SetOnMoved(TNotifyEvent e) { onMoved_ = std::move(e); }
    const TCanResizeEvent& OnCanResize() const { return onCanResize_; }
    void SetOnCanResize(TCanResizeEvent e) { onCanResize_ = std::move(e); }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // The neighbour the splitter resizes: the visible control whose edge touches its aligned side.
    TControl* FindControl() const;
    // The largest size the neighbour can take while the control on the far side keeps MinSize.
    int MaxSize() const;

private:
    bool Horizontal() const { return Align() == alTop || Align() == alBottom; }

    bool beveled_ = false;
    int minSize_ = 30;
    TControl* control_ = nullptr;  // being resized
    TPoint downPos_;
    int downSize_ = 0;
    TNotifyEvent onMoved_;
    TCanResizeEvent onCanResize_;
};

// ---- TImage and TPaintBox --------------------------------------------------------------------

// Shows a picture: at its size, centred or stretched; its canvas draws on the picture's bitmap.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() const { return picture_; }
    void SetPicture(TPicture* picture) { picture_->Assign(picture); }
    // The picture's bitmap canvas; an empty picture first becomes a bitmap of the control's size.
    // Raises EInvalidOperation when the picture holds another kind of graphic.
    TCanvas* Canvas();
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

protected:
    void Paint() override;
    virtual void PictureChanged(TObject* Sender);
    // Where the picture lands in the control.
    TRect DestRect() const;

private:
    TPicture* picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};

// A surface for OnPaint to draw on.
class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* AOwner);
    const TNotifyEvent& OnPaint() const { return onPaint_; }
    void SetOnPaint(TNotifyEvent e) { onPaint_ = std::move(e); }

protected:
    void Paint() override;

private:
    TNotifyEvent onPaint_;
};
