// Form preview: a form file read into a stand-in form, unknown classes drawn as labelled boxes.
#include "FormPreview.h"

#include <iostream>
#include <map>
#include <set>
#include "backend/Backends.h"
#include "backend/headless/HeadlessBackend.h"
#include "streaming/FormReader.h"
#include "ui/Forms.h"

namespace {

// Stands for a component of a class this tool does not know: a white box with a frame and the class name.
class TUnknownComponentBox : public TCustomControl {
public:
    explicit TUnknownComponentBox(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 28, 28); }
    String ClassLabel;

protected:
    void Paint() override {
        TCanvas* canvas = Canvas();
        canvas->Brush()->SetColor(clWhite);
        canvas->Pen()->SetColor(clGray);
        canvas->Rectangle(0, 0, Width(), Height());
        canvas->TextOut(3, 3, ClassLabel);
    }
};

const bool registeredFormPreview = RegisterClass<TUnknownComponentBox, TCustomControl>().Done();

// What an unknown object keeps: its place, which every control has.
bool KeptOfUnknown(const TFormProperty& p) {
    static const std::set<String> kept{"Left", "Top", "Width", "Height"};
    return kept.count(p.Name) > 0;
}

bool IsEventBinding(const TFormProperty& p) {
    return p.Value.Kind == TFormValueKind::Ident && p.Name.compare(0, 2, "On") == 0;
}

// Rewrites the tree so that the framework can read it; unknown objects are remembered by name.
void Substitute(TFormObject& node, std::map<String, String>& unknown) {
    std::erase_if(node.Properties, IsEventBinding);
    if (!GetClass(node.ClassName)) {
        unknown[node.Name] = node.ClassName;
        node.ClassName = PublishedClassName(typeid(TUnknownComponentBox));
        std::erase_if(node.Properties, [](const TFormProperty& p) { return !KeptOfUnknown(p); });
    }
    for (TFormObject& child : node.Children) Substitute(child, unknown);
}

}  // namespace

void RenderFormFile(TFormObject tree, const String& formFile, const String& pngFile, TPoint screen) {
    // The form's own class belongs to its program: a plain form of the framework stands in for it.
    tree.ClassName = "TForm";
    std::erase_if(tree.Properties, IsEventBinding);
    std::map<String, String> unknown;
    for (TFormObject& child : tree.Children) Substitute(child, unknown);

    auto backend = CreateHeadlessBackend();
    static_cast<THeadlessBackend*>(backend.get())->SetScreenSize(screen);
    SetBackend(std::move(backend));
    TForm* form = NewForm<TForm>(Application);
    ReadComponentFromTree(form, std::move(tree));
    for (const auto& [name, className] : unknown) {
        std::cerr << formFile << ": " << className << " is not known; " << name << " is drawn as a box\n";
        if (auto* box = dynamic_cast<TUnknownComponentBox*>(form->FindComponent(name))) box->ClassLabel = className;
    }
    form->Show();
    Application->ProcessMessages();
    Application->SaveScreenshot(pngFile);
}
