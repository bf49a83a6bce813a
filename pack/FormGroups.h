// FormGroups: the program group page window, with the tree of the groups that exist.
#pragma once
#include "KAInstall.h"
#include "KAUtils.h"
#include "ui/ComCtrls.h"

// The program group page window, with the tree of existing groups.
class TFormGroup : public TKAPageForm {
public:
    explicit TFormGroup(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TEdit* Edit1 = nullptr;
    TTreeView* TreeView1 = nullptr;
    TKADirectories* KADirectories1 = nullptr;
    // The group the page proposed at its first showing; selecting a folder proposes it inside.
    String DefaultGroup;

    // Reads the tree anew from the Programs folder at every showing.
    void FormShow(TObject* Sender);
    // Proposes DefaultGroup inside the selected folder.
    void TreeView1Change(TObject* Sender, TTreeNode* Node);
    // Adds the folders below path, sorted without regard to case, under parent (nullptr: as roots),
    // and theirs below them. Links are not followed, and the walk stops kMaxDepth levels down, so a
    // link or a loop cannot make it run forever.
    void AddSubFolders(const String& path, TTreeNode* parent, int depth = 0);

    static constexpr int kMaxDepth = 16;
};
