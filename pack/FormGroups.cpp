// FormGroups.
#include "FormGroups.h"
#include "platform/FileSys.h"

void TFormGroup::FormShow(TObject*) {
    // BeginUpdate and EndUpdate bracket the rebuild; Clear drops the tree of an earlier showing,
    // so folders made since then appear.
    TreeView1->Items()->BeginUpdate();
    TreeView1->Items()->Clear();
    AddSubFolders(KADirectories1->Programs(), nullptr);
    TreeView1->Items()->EndUpdate();
}

void TFormGroup::AddSubFolders(const String& path, TTreeNode* parent, int depth) {
    if (depth >= kMaxDepth) return;
    String folder = path;
    // A backslash is added only when missing: 'C:\Apps' and 'C:\Apps\' both search 'C:\Apps\*.*'.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    TStringList names;
    TSearchRec rec;
    for (int found = FindFirst(folder + "*.*", faAnyFile, rec); found == 0; found = FindNext(rec)) {
        // The entry's own attributes: a link to a folder is a link, not a folder to walk into.
        if (rec.Name != "." && rec.Name != ".." && (rec.Attr & faDirectory) && !(rec.Attr & faSymLink))
            names.Add(rec.Name);
    }
    FindClose(rec);
    // Sorted before adding, so siblings appear in order whatever order the search returned them
    // in.
    names.Sort();
    for (int i = 0; i < names.Count(); ++i) {
        TTreeNode* node = TreeView1->Items()->AddChild(parent, names[i]);
        // Depth-first: a folder's subfolders are added under its node before its next sibling is
        // added.
        AddSubFolders(folder + names[i], node, depth + 1);
    }
}

void TFormGroup::TreeView1Change(TObject*, TTreeNode* Node) {
    String text = DefaultGroup;
    // Walks from the selected node up to the root: 'Tools' under 'Apps' with DefaultGroup 'Kit'
    // gives 'Apps\Tools\Kit'.
    for (TTreeNode* node = Node; node; node = node->Parent()) text = node->Text() + "\\" + text;
    Edit1->SetText(text);
}

namespace {
// Registers TFormGroup as a TKAPageForm with its fields and its two handlers by name.
const bool registeredFormGroups = RegisterClass<TFormGroup, TKAPageForm>()
                            .Field("Edit1", &TFormGroup::Edit1)
                            .Field("TreeView1", &TFormGroup::TreeView1)
                            .Field("KADirectories1", &TFormGroup::KADirectories1)
                            .Method("FormShow", &TFormGroup::FormShow)
                            .Method("TreeView1Change", &TFormGroup::TreeView1Change)
                            .Done();
}
