// FormCompo: the components page window, with its checkable list.
#pragma once
#include "KAInstall.h"
#include "KAWin32.h"

// The components page window, with its checkable list.
class TFormComp : public TKAPageForm {
public:
    explicit TFormComp(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TKAListView* KAListView1 = nullptr;
};
