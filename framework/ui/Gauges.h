// The gauge: progress shown as a bar, a pie, a needle or a percentage.
#pragma once
#include "ui/Controls.h"

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };

// Shows how far Progress has come from MinValue to MaxValue. Progress is kept within the range; a
// MinValue above MaxValue, or a MaxValue below MinValue, is refused with EInvalidOperation.
class TGauge : public TGraphicControl {
public:
    explicit TGauge(TComponent* AOwner);

    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    int Progress() const { return progress_; }
    void SetProgress(int value);
    void AddProgress(int value) { SetProgress(progress_ + value); }
    // Whole percent done, rounded down; 0 when the range is empty.
    int PercentDone() const;

    TGaugeKind Kind() const { return kind_; }
    void SetKind(TGaugeKind kind);
    bool ShowText() const { return showText_; }
    void SetShowText(bool v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor color);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor color);

protected:
    void Paint() override;

private:
    template <class T>
    void Update(T& field, T value);
    void PaintBar(TCanvas* c, const TRect& r);
    void PaintPie(TCanvas* c, const TRect& r);
    void PaintNeedle(TCanvas* c, const TRect& r);
    // The percentage, inverting the pixels under it.
    void PaintText(TCanvas* c, const TRect& r);

    int minValue_ = 0;
    int maxValue_ = 100;
    int progress_ = 0;
    TGaugeKind kind_ = gkHorizontalBar;
    bool showText_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TColor foreColor_ = clBlack;
    TColor backColor_ = clWhite;
};
