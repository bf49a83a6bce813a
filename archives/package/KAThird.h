// KAThird: free components contributed by users of the pack, shipped with their sources.
#pragma once
#include "ui/Controls.h"

// A round signal lamp: lit in its colour, unlit in a dark shade of it.
class TKALed : public TGraphicControl {
public:
    explicit TKALed(TComponent* owner);
    bool Lit() const { return lit_; }
    void SetLit(bool value);
    TColor LitColor() const { return litColor_; }
    void SetLitColor(TColor value);

protected:
    void Paint() override;

private:
    bool lit_ = false;
    TColor litColor_ = 0x0000FF00;
};

namespace KAThird {
void Register();
}  // namespace KAThird
