// A full-screen form holding an installer, for the page tests: the pages open their windows over it.
#pragma once
#include <memory>
#include "KAInstall.h"
#include "testing/GuiDriver.h"

class PageHost {
public:
    void Open() {
        gui::Reset();
        host = std::make_unique<TForm>(nullptr);
        host->SetBounds(0, 0, Screen->Width(), Screen->Height());
        host->Show();
        installer = new TKAInstaller(host.get());
        installer->SetProgramName("RE Zurided 1.0");
    }
    void Close() {
        host.reset();
        // Page windows belong to the application and outlive their pages; each test starts without.
        for (int i = Application->ComponentCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<TCustomForm*>(Application->Components(i))) delete form;
    }
    template <class P>
    P* NewPage() {
        auto* page = new P(host.get());
        page->SetInstaller(installer);
        return page;
    }
    template <class F, class P>
    static F* FormOf(P* page) {
        return static_cast<F*>(page->PageForm());
    }

    std::unique_ptr<TForm> host;
    TKAInstaller* installer = nullptr;
};
