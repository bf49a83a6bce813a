// What each class of the pack publishes, property by property, as its class library counterpart
// and its own interface declare; and the methods callers find by name.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <sstream>
#include "AllHeaders.h"

namespace {

// Builds the string that the tests compare against each table row. It takes the class's published
// properties, sorts their names with CompareText, which ignores case, and joins them with single
// spaces. For properties Top, align and Name the result is "align Name Top". A class with no
// properties gives an empty string.
String PublishedNames(const TClassInfo* info) {
    std::vector<String> names;
    for (const TPropInfo* p : info->Properties()) names.push_back(p->Name());
    // Ordering by CompareText rather than by the String's own operator< changes where mixed-case
    // names land. Ignoring case, "HintColor" sorts before "HScrollbar" because 'i' comes before
    // 's'. A plain character comparison would put "HScrollbar" first, since 'S' has a lower code
    // than 'i'. The table rows are written in this case-insensitive order, so any change to the
    // comparator would mean reordering every row.
    std::sort(names.begin(), names.end(), [](const String& a, const String& b) { return CompareText(a, b) < 0; });
    String text;
    // A separator goes in front of every name except the first, so there is no leading or trailing
    // space. For names A, B and C the loop builds "A", then "A B", then "A B C". This matches the
    // exact spacing of the table rows, because the comparison is between whole strings.
    for (const String& n : names) text += (text.empty() ? "" : " ") + n;
    // The caller gets one flat string rather than a list, so a failed EXPECT_EQ prints both full
    // lists side by side.
    return text;
}

// Checks every registered pack class, plus the two TForm classes listed by name, against a fixed
// list of what it should publish. Any property added, dropped or renamed in a class declaration
// shows up here as a string mismatch naming that class.
TEST(Published, EveryPackClassPublishesItsOwnList) {
    // Each key is a registered class name. Each value is the full published list in CompareText
    // order, one space between names. Long rows are split into adjacent string literals that the
    // compiler joins into one. The trailing space at the end of each piece is what separates its
    // last name from the first name of the next piece, so dropping it fuses two names and fails
    // the row. Because the rows are compared as whole strings, a row with the right names in the
    // wrong order also fails.
    const std::map<String, String> table{
        {"TFormCalc",
         "ActiveControl Align Anchors BiDiMode BorderIcons BorderStyle BorderWidth Caption ClientHeight "
         "ClientWidth Color Constraints Ctl3D Cursor DragKind DragMode Enabled Font FormStyle Height Hint "
         "KeyPreview Left Name OnActivate OnClick OnClose OnCloseQuery OnCreate OnDblClick OnDeactivate "
         "OnDestroy OnDockDrop OnDockOver OnDragDrop OnDragOver OnEndDock OnGetSiteInfo OnHide OnKeyDown "
         "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown "
         "OnMouseWheelUp OnPaint OnResize OnShow OnStartDock OnUnDock ParentBiDiMode ParentColor "
         "ParentFont Position ShowHint TabOrder Tag Top Visible Width WindowState"},
        {"TFormCanc",
         "ActiveControl Align Anchors BiDiMode BorderIcons BorderStyle BorderWidth Caption ClientHeight "
         "ClientWidth Color Constraints Ctl3D Cursor DragKind DragMode Enabled Font FormStyle Height Hint "
         "KeyPreview Left Name OnActivate OnClick OnClose OnCloseQuery OnCreate OnDblClick OnDeactivate "
         "OnDestroy OnDockDrop OnDockOver OnDragDrop OnDragOver OnEndDock OnGetSiteInfo OnHide OnKeyDown "
         "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown "
         "OnMouseWheelUp OnPaint OnResize OnShow OnStartDock OnUnDock ParentBiDiMode ParentColor "
         "ParentFont Position ShowHint TabOrder Tag Top Visible Width WindowState"},
        {"TKAStaticText",
         "Align Alignment Anchors AutoSize BiDiMode BorderStyle Caption Color ColorChange ColorOnEnter "
         "Constraints Cursor DragCursor DragKind DragMode Enabled FocusControl Font Height Hint HintColor "
         "Left Name OnClick OnCtl3DChanged OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentColor ParentFont ParentShowHint ShowAccelChar ShowHint TabOrder "
         "TabStop Tag Top Visible Width"},
        {"TKABitBtn",
         "Anchors BiDiMode Cancel Caption Constraints Cursor Default DragCursor DragKind DragMode Enabled "
         "Font FontEffect Glyph GlyphOnEnter Height Hint HintColor Layout Left Margin ModalResult Name "
         "NumGlyphs OnClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress "
         "OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange "
         "OnStartDock OnStartDrag ParentBiDiMode ParentFont ParentShowHint ShowHint Spacing TabOrder "
         "TabStop Tag Top Visible Width"},
        {"TKASpeedButton",
         "AllowAllUp Anchors BiDiMode Caption Constraints Cursor Down Enabled Flat Font FontEffect Glyph "
         "GlyphOnEnter GroupIndex Height Hint HintColor Layout Left Margin Name NumGlyphs OnClick "
         "OnDblClick OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange "
         "ParentBiDiMode ParentFont ParentShowHint ShowHint Spacing Tag Top Transparent Visible Width"},
        {"TKASplitter",
         "Align Beveled Color Constraints Cursor Height Hint HintColor Left MinSize Name OnCanResize "
         "OnMouseEnter OnMouseLeave OnMoved OnParentColorChange ParentColor ShowHint Tag Top Visible Width"},
        {"TKAGradientCaption",
         "Cursor GradientCursor GradientEndColor GradientHint GradientStartColor GradientSteps "
         "GradientStyle Height Hint LabelAlignment LabelCaption LabelColor LabelCursor LabelFont LabelHint "
         "LabelLeft LabelTop Left Name ShowHint TabOrder Tag Top Width"},
        {"TKASlider",
         "Align Autosize Cursor DragCursor DragMode Enabled Height Hint Horizontal ImageRuler ImageThumb "
         "Left Maximum Name OnBeginChange OnChanged OnClick OnDblClick OnDragDrop OnDragOver OnEndDrag "
         "OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnStartDrag OnStopChanged ParentShowHint Position "
         "ShowHint TabOrder Tag Top Visible Width"},
        {"TKAClock",
         "ClockStyle Cursor Font Height Hint HintColor Left Name OnClick OnDblClick OnKeyDown OnKeyPress "
         "OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnResize OnTime ShowHint "
         "TabOrder Tag Top Visible Width"},
        {"TKAGammaPanel",
         "BackgroundColor Cursor ForegroundColor Height Hint Left Name OnChangeColor TabOrder Tag Top "
         "Width"},
        {"TKAShellMenuButton",
         "Anchors BiDiMode Cancel Caption Constraints Cursor Default DragCursor DragKind DragMode Enabled "
         "Font FontEffect Height Hint HintColor Left ModalResult Name OnClick OnCtl3DChanged OnDragDrop "
         "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnLinkClick "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentFont ParentShowHint ShowHint TabOrder TabStop Tag Top Visible "
         "Width"},
        {"TKAStartMenuBtn",
         "Anchors BiDiMode Cancel Caption Constraints Cursor Default DragCursor DragKind DragMode Enabled "
         "Font FontEffect Height Hint HintColor Left ModalResult Name OnClick OnCtl3DChanged OnDragDrop "
         "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnLinkClick "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentFont ParentShowHint ShowHint TabOrder TabStop Tag Top Visible "
         "Width"},
        {"TKARecentMenuBtn",
         "Anchors BiDiMode Cancel Caption Constraints Cursor Default DragCursor DragKind DragMode Enabled "
         "Font FontEffect Height Hint HintColor Left ModalResult Name OnClick OnCtl3DChanged OnDragDrop "
         "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnLinkClick "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentFont ParentShowHint ShowHint TabOrder TabStop Tag Top Visible "
         "Width"},
        {"TKAControlPanel",
         "Anchors BiDiMode Cancel Caption Constraints Cursor Default DragCursor DragKind DragMode Enabled "
         "Font FontEffect Height Hint HintColor Left ModalResult Name OnClick OnCtl3DChanged OnDragDrop "
         "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnLinkClick "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentFont ParentShowHint ShowHint TabOrder TabStop Tag Top Visible "
         "Width"},
        {"TKAZoom",
         "Active Cursor Delay Height Hint Left Name OnClick OnDblClick OnKeyDown OnKeyPress OnKeyUp "
         "OnMouseDown OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp OnResize TabOrder Tag Top "
         "Width ZoomLevel"},
        {"TKAScrollText",
         "Active BackgroundColor Cursor Delay Font Height Hint Items Left Name ScrollDirection "
         "ScrollPixels TabOrder Tag TextAlignment TextSelectable Top Width"},
        {"TKASelectDirectory", "ClassicDialog Directory HelpContext Name Options StartDir Tag Title"},
        {"TKACalculator", "Name Tag Title Value"},
        {"TKACustomBox", "Cursor Height Hint Left Name TabOrder Tag Top Width"},
        {"TKACustomOpenBox", "Cursor Height Hint Left Name TabOrder Tag Top Width"},
        {"TKAFilenameBox",
         "Align BorderWidth ButtonPosition Ctl3D Cursor DefaultExtension DialogFilter DialogInitialDir "
         "DialogOptions DialogTitle EditFont Enabled Filename Files Height Hint HintButton HintEdit Left "
         "Name OnDockDrop OnDockOver OnEnter OnExit OnGetSiteInfo OnKeyDown OnKeyPress OnKeyUp OnMouseDown "
         "OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp OnOpenCanceled OnOpened "
         "OnUnDock ParentCtl3D ParentShowHint Picture PopupMenu Readonly ShowHint TabOrder Tag Top Visible "
         "Width"},
        {"TKAImageBox",
         "Align BorderWidth ButtonPosition Ctl3D Cursor DialogFilter DialogInitialDir DialogOptions "
         "DialogTitle EditFont Enabled Filename Files Height Hint HintButton HintEdit Left Name OnDockDrop "
         "OnDockOver OnEnter OnExit OnGetSiteInfo OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove "
         "OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp OnOpenCanceled OnOpened OnUnDock "
         "ParentCtl3D ParentShowHint Picture PopupMenu Readonly ShowHint TabOrder Tag Top Visible Width"},
        {"TKADirectoryBox",
         "Align BorderWidth ButtonPosition ClassicDialog Ctl3D Cursor DialogInitialDir DialogOptions "
         "DialogTitle Directory EditFont Enabled Height Hint HintButton HintEdit Left Name OnDockDrop "
         "OnDockOver OnEnter OnExit OnGetSiteInfo OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove "
         "OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp OnOpenCanceled OnOpened OnUnDock "
         "ParentCtl3D ParentShowHint Picture PopupMenu Readonly ShowHint TabOrder Tag Top Visible Width"},
        {"TKAButtonBox",
         "Align BorderWidth ButtonPosition Ctl3D Cursor EditFont Enabled Height Hint HintButton HintEdit "
         "Left Name OnButtonClick OnDockDrop OnDockOver OnEnter OnExit OnGetSiteInfo OnKeyDown OnKeyPress "
         "OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp OnUnDock "
         "ParentCtl3D ParentShowHint Picture PopupMenu Readonly ShowHint TabOrder Tag Text Top Visible "
         "Width"},
        {"TKACalculatorBox",
         "Align BorderWidth ButtonPosition Ctl3D Cursor EditFont Enabled Height Hint HintButton HintEdit "
         "Left Name OnDockDrop OnDockOver OnEnter OnExit OnGetSiteInfo OnKeyDown OnKeyPress OnKeyUp "
         "OnMouseDown OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp OnUnDock "
         "ParentCtl3D ParentShowHint Picture PopupMenu Readonly ShowHint TabOrder Tag Top Value Visible "
         "Width"},
        {"TKAIpBox",
         "Anchors AutoCtl3d AutoSelect AutoSize BiDiMode BorderStyle CharCase Color Constraints Ctl3D "
         "Cursor DragCursor DragKind Enabled Font Height Hint HintColor ImeMode ImeName Left MaxLength "
         "Name OnChange OnClick OnCtl3DChanged OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag "
         "OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove "
         "OnMouseUp OnParentColorChange OnStartDock OnStartDrag ParentBiDiMode ParentCtl3D ParentFont "
         "PopupMenu ReadOnly ShowHint TabOrder TabStop Tag Text Top Visible Width"},
        {"TKAFloatEdit",
         "Alignment Anchors AutoCtl3d AutoSelect AutoSize BiDiMode BorderStyle CharCase Color Constraints "
         "Ctl3D Cursor DragCursor DragKind DragMode Enabled Font Height HideSelection Hint HintColor "
         "ImeMode ImeName Left MaxLength Modified Name OnChange OnClick OnCtl3DChanged OnDblClick "
         "OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PasswordChar "
         "ReadOnly SelLength SelStart SelText ShowHint TabOrder TabStop Tag Text Top Value Visible Width"},
        {"TKAAnimtitle", "Blink Delay Enabled Name Tag Title"},
        {"TKACustomFlash", "Name Tag"},
        {"TKAFlashForm", "Delay Enabled Name Tag"},
        {"TKAFlashApplication", "Delay Enabled Name Tag"},
        {"TKAGradient",
         "Align Cursor Enabled EndColor Height Hint Left Name ParentShowHint PopupMenu ShowHint StartColor "
         "Steps Style Tag Top Visible Width"},
        {"TKAInstaller", "Maximized Name OnCancel OnLoaded Picture ProgramName Tag"},
        {"TKAPageForm",
         "ActiveControl Align Anchors BiDiMode BorderIcons BorderStyle BorderWidth Caption ClientHeight "
         "ClientWidth Color Constraints Ctl3D Cursor DragKind DragMode Enabled Font FormStyle Height Hint "
         "KeyPreview Left Name OnActivate OnClick OnClose OnCloseQuery OnCreate OnDblClick OnDeactivate "
         "OnDestroy OnDockDrop OnDockOver OnDragDrop OnDragOver OnEndDock OnGetSiteInfo OnHide OnKeyDown "
         "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown "
         "OnMouseWheelUp OnPaint OnResize OnShow OnStartDock OnUnDock ParentBiDiMode ParentColor "
         "ParentFont Position ShowHint TabOrder Tag Top Visible Width WindowState"},
        {"TKAPage", "CancelEnabled Installer Name OnNext Tag"},
        {"TKAWelcome", "CancelEnabled Installer Name NextEnabled OnNext OnPrevious PreviousEnabled Tag Text1 Text2 Text3"},
        {"TKAAgreement", "CancelEnabled Installer Item Name NextEnabled OnNext OnPrevious PreviousEnabled Tag Text"},
        {"TKAConfirmCancel", "Installer Name OnExit OnResume Tag Text1 Text2 Text3"},
        {"TKAFinishInstall",
         "CancelEnabled Checked1 Checked2 Checked3 Checked4 Checked5 CheckText1 CheckText2 CheckText3 "
         "CheckText4 CheckText5 CheckVisible1 CheckVisible2 CheckVisible3 CheckVisible4 CheckVisible5 "
         "Installer Name NextEnabled OnNext OnPrevious PreviousEnabled Tag Text"},
        {"TKASelectDir",
         "CancelEnabled Directory Installer Name NextEnabled OnNext OnPrevious PreviousEnabled Tag Text1 "
         "Text2 Text3"},
        {"TKASelectGroup",
         "CancelEnabled Directory Group Installer Name NextEnabled OnNext OnPrevious PreviousEnabled Tag "
         "Text"},
        {"TKAInstallType",
         "CancelEnabled Installer ItemIndex Items Name NextEnabled OnNext OnPrevious PreviousEnabled Tag "
         "Text"},
        {"TKACompoInstall",
         "AtLeastOne CancelEnabled Installer Items Name NextEnabled OnNext OnPrevious PreviousEnabled Tag "
         "Text"},
        {"TKAInstallProgress",
         "CancelEnabled CurrentFilename CurrentMaximum CurrentProgress Installer Name OnNext Tag Text "
         "TotalMaximum TotalProgress"},
        {"TKAUnInstaller",
         "CancelEnabled FileLabel FinishEnabled Name OnCancel OnDeleteFailed OnDeleteFile OnFinishClick "
         "OnLoaded OnQuitClick PathLabel Picture ProgramLabel Tag Text"},
        {"TKAWinampLabel",
         "Active Align Alignment Color Cursor DragCursor DragMode Enabled FocusControl Height Hint Layout "
         "Left Name OnClick OnDblClick OnDragDrop OnDragOver OnEndDrag OnMouseDown OnMouseMove OnMouseUp "
         "OnStartDrag ParentColor ParentShowHint Popupmenu Scroll_By Scroll_Interval ShowHint Skin Stretch "
         "Tag Text Top Transparent Visible WaitOnEnd Width"},
        {"TKAHotLink",
         "Align Alignment Anchors AutoSize BiDiMode Caption Color ColorChange ColorOnEnter Constraints "
         "Cursor DragCursor DragKind DragMode EllipsisPosition Enabled FocusControl Font Height Hint HintColor Layout Left "
         "Name OnClick OnCtl3DChanged OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown "
         "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock OnStartDrag "
         "ParentBiDiMode ParentColor ParentFont ParentShowHint ShowAccelChar ShowHint Tag Top Transparent "
         "Url Visible Width WordWrap"},
        {"TKAMailTo",
         "Align Alignment Anchors AutoSize BiDiMode Caption Color ColorChange ColorOnEnter Constraints "
         "Cursor DragCursor DragKind DragMode EllipsisPosition Enabled FocusControl Font Height Hint HintColor Layout Left "
         "MailBcc MailCC MailDestinator MailSubject Name OnClick OnCtl3DChanged OnDblClick OnDragDrop "
         "OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp "
         "OnParentColorChange OnStartDock OnStartDrag ParentBiDiMode ParentColor ParentFont ParentShowHint "
         "ShowAccelChar ShowHint Tag Top Transparent Visible Width WordWrap"},
        {"TKAReversedLabel",
         "Align Alignment Anchors AutoSize BiDiMode Caption Color ColorChange ColorOnEnter Constraints "
         "Cursor DragCursor DragKind DragMode EllipsisPosition Enabled FocusControl Font Height Hint HintColor Layout Left "
         "Name OnClick OnCtl3DChanged OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown "
         "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock OnStartDrag "
         "ParentBiDiMode ParentColor ParentFont ParentShowHint ShowAccelChar ShowHint Tag Top Transparent "
         "Visible Width WordWrap"},
        {"TKABlinkingLabel",
         "Align Alignment Anchors AutoSize BiDiMode Blinking BlinkingDelay BlinkingTime Caption Color "
         "ColorChange ColorOnEnter Constraints Cursor DragCursor DragKind DragMode EllipsisPosition Enabled FocusControl "
         "Font Height Hint HintColor Layout Left Name OnClick OnCtl3DChanged OnDblClick OnDragDrop "
         "OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp "
         "OnParentColorChange OnStartDock OnStartDrag ParentBiDiMode ParentColor ParentFont ParentShowHint "
         "ShowAccelChar ShowHint Tag Top Transparent Visible Width WordWrap"},
        {"TKAScrollingLabel",
         "Align Alignment Autosize Color Cursor DragCursor DragMode Enabled FocusControl Font Height Hint "
         "Layout Left Name NoGrap OnClick OnCtl3DChanged OnDblClick OnDragDrop OnDragOver OnEndDrag "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDrag "
         "ParentColor ParentFont ParentShowHint PopupMenu ScrollDirection Scrolling ScrollInterval "
         "ShowAccelChar ShowHint Tag Text Top Transparent Visible Width WordWrap"},
        {"TKABouncingLabel",
         "Align Alignment Anchors AutoSize BiDiMode Bouncing Caption Color ColorChange ColorOnEnter "
         "Constraints Cursor DragCursor DragKind DragMode EllipsisPosition Enabled FocusControl Font Height Hint HintColor "
         "Interval Layout Left Name OnClick OnCtl3DChanged OnDblClick OnDragDrop OnDragOver OnEndDock "
         "OnEndDrag OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange "
         "OnStartDock OnStartDrag ParentBiDiMode ParentColor ParentFont ParentShowHint ShowAccelChar "
         "ShowHint Tag Top Transparent Visible Width WordWrap"},
        {"TKAAppearingLabel",
         "Align Alignment Anchors AppearFrom AutoSize AutoStart BiDiMode Caption Color ColorChange "
         "ColorOnEnter Constraints Cursor DragCursor DragKind DragMode EllipsisPosition Enabled FirstInterval FocusControl "
         "Font Height Hint HintColor Interval Layout Left Name OnAppeared OnClick OnCtl3DChanged "
         "OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseEnter OnMouseLeave "
         "OnMouseMove OnMouseUp OnParentColorChange OnStartDock OnStartDrag ParentBiDiMode ParentColor "
         "ParentFont ParentShowHint ScrollPixel ShowAccelChar ShowHint Tag Top Transparent Visible Width "
         "WordWrap"},
        {"TKAStarfield", "Active Align Cursor Delay Height Hint Left Name Tag Top Width"},
        {"TKAImageRotate",
         "Align Anchors AutoSize Center Constraints Cursor DragCursor DragKind DragMode Enabled FillColor "
         "Height Hint Interval Left Name OnClick OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag "
         "OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag ParentShowHint Picture Rotating "
         "ShowHint StartImage Stretch Tag Top Transparent Visible Width"},
        {"TKACreatedWith",
         "Align Anchors AutoSize Center Constraints Cursor DragCursor DragKind DragMode Enabled Height "
         "Hint ImageNumber Left Name OnClick OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag "
         "OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag ParentShowHint Picture ShowHint "
         "Stretch Tag Top Transparent Visible Width"},
        {"TKALabel",
         "Align Alignment Anchors AutoSize BiDiMode Caption Color ColorChange ColorOnEnter Constraints "
         "Cursor DragCursor DragKind DragMode EllipsisPosition Enabled FocusControl Font Height Hint HintColor Layout Left "
         "Name OnClick OnCtl3DChanged OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown "
         "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock OnStartDrag "
         "ParentBiDiMode ParentColor ParentFont ParentShowHint ShowAccelChar ShowHint Tag Top Transparent "
         "Visible Width WordWrap"},
        {"TKAButton",
         "Anchors BiDiMode Cancel Caption Constraints Cursor Default DragCursor DragKind DragMode Enabled "
         "Font FontEffect Height Hint HintColor Left ModalResult Name OnClick OnCtl3DChanged OnDragDrop "
         "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown "
         "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock OnStartDrag "
         "ParentBiDiMode ParentFont ParentShowHint ShowHint TabOrder TabStop Tag Top Visible Width"},
        {"TKACheckBox",
         "Alignment AllowGrayed Anchors BiDiMode Caption Checked Color Constraints Ctl3D Cursor DragCursor "
         "DragKind DragMode Enabled Font FontEffect Height Hint HintColor Left Name OnClick OnCtl3DChanged "
         "OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint ShowHint State "
         "TabOrder TabStop Tag Top Visible Width"},
        {"TKARadioButton",
         "Alignment Anchors BiDiMode Caption Checked Color Constraints Ctl3D Cursor DragCursor DragKind "
         "DragMode Enabled Font FontEffect Height Hint HintColor Left Name OnClick OnCtl3DChanged "
         "OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint ShowHint TabOrder "
         "TabStop Tag Top Visible Width"},
        {"TKAEdit",
         "Alignment Anchors AutoCtl3d AutoSelect AutoSize BiDiMode BorderStyle CharCase Color Constraints "
         "Ctl3D Cursor DragCursor DragKind DragMode Enabled Font Height HideSelection Hint HintColor "
         "ImeMode ImeName Left MaxLength Modified Name OnChange OnClick OnCtl3DChanged OnDblClick "
         "OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
         "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnParentColorChange OnStartDock "
         "OnStartDrag ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PasswordChar "
         "ReadOnly SelLength SelStart SelText ShowHint TabOrder TabStop Tag Text Top Visible Width"},
        {"TKAListbox",
         "Align Anchors AutoCtl3d BiDiMode BorderStyle CareIndex Color Columns Constraints Ctl3D Cursor "
         "DragCursor DragKind DragMode Enabled ExtendedSelect Font Height Hint HintColor HScrollbar "
         "ImeMode ImeName ItemHeight Items Left MultiSelect Name OnAddString OnChange OnClick "
         "OnCtl3DChanged OnDblClick OnDeleteString OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter "
         "OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp "
         "OnParentColorChange OnSelectCancel OnStartDock OnStartDrag ParentBiDiMode ParentColor "
         "ParentCtl3D ParentFont ParentShowHint ShowHint Sorted TabOrder TabStop Tag Top Visible Width"},
        {"TKAScrollBar",
         "Align Anchors AutoCtl3d BiDiMode Constraints Ctl3D Cursor DragCursor DragKind DragMode Enabled "
         "Height Hint HintColor Kind LargeChange Left Max Min Name OnChange OnCtl3DChanged OnDragDrop "
         "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseEnter "
         "OnMouseLeave OnParentColorChange OnScroll OnStartDock OnStartDrag PageSize ParentBiDiMode "
         "ParentCtl3D ParentShowHint Position ShowHint SmallChange TabOrder TabStop Tag Top Visible Width"},
        {"TKACombobox",
         "Anchors AutoComplete AutoCtl3d BiDiMode Color Constraints Ctl3D Cursor DragCursor DragKind "
         "DragMode DropDownCount Enabled Font Height Hint HintColor ImeMode ImeName ItemHeight Items Left "
         "MaxLength Name OnChange OnClick OnCloseUp OnCtl3DChanged OnDblClick OnDragDrop OnDragOver "
         "OnDropDown OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseEnter "
         "OnMouseLeave OnParentColorChange OnStartDock OnStartDrag ParentBiDiMode ParentColor ParentCtl3D "
         "ParentFont ParentShowHint SelLength SelStart SelText ShowHint Sorted Style TabOrder TabStop Tag "
         "Text Top Visible Width"},
        {"TKADirectories",
         "ApplicationData Cache Cookies CurrentDirectory Desktop Favorites Fonts History Name NetHood "
         "Personal Programs Recent SendTo StartMenu Startup SystemDirectory Tag Templates TempPath "
         "WindowsDirectory"},
        {"TKACreateShortcut", "Name Tag"},
        {"TKATraybar", "Name Tag"},
        {"TKAListView",
         "Align Anchors BiDiMode BorderStyle BorderWidth Checkboxes Color ColumnClick Columns Constraints "
         "Ctl3D Cursor DragCursor DragKind DragMode Enabled Font Height HideSelection Hint HintColor "
         "HotTrack ImeMode ImeName Items LargeImages Left MultiSelect Name OnChange OnClick OnColumnClick "
         "OnCompare OnCtl3DChanged OnDblClick OnDragDrop OnDragOver OnEdited OnEditing OnEndDock OnEndDrag "
         "OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove "
         "OnMouseUp OnParentColorChange OnSelectItem OnStartDock OnStartDrag ParentBiDiMode ParentColor "
         "ParentCtl3D ParentFont ParentShowHint ReadOnly ShowColumnHeaders ShowHint SmallImages "
         "SortOnClick TabOrder TabStop Tag Top ViewStyle Visible Width"},
    };
    // Counts every class actually compared, whatever its source, so the check after the loop can
    // tell whether the loop reached at least as many classes as the table has rows.
    int compared = 0;
    // Walks every registered class. Classes that neither carry the TKA prefix, nor descend from
    // TKAPageForm, nor have a table row are skipped by the next lines.
    for (const TClassInfo* info : RegisteredClasses()) {
        // Marks the installer's page windows: any class deriving from TKAPageForm, except
        // TKAPageForm itself. TKAPageForm keeps its own row and is matched by name below, not
        // through this flag.
        bool pageForm = info->InheritsFrom(GetClass("TKAPageForm")) && info->Name() != "TKAPageForm";
        // rfind with a start position of 0 can only match at index 0, so this is a prefix test for
        // "TKA". A class goes on to the comparison if it has the prefix, is a page form, or has a
        // table row; TFormCalc and TFormCanc reach it only through their rows. A TKA class with no
        // row is still compared, against an empty string, so it fails unless it publishes nothing.
        // Adding such a class therefore needs a new row.
        if (info->Name().rfind("TKA", 0) != 0 && !pageForm && !table.count(info->Name())) continue;
        // The installer's page windows publish what their base does, with fields of their own.
        String expected = pageForm ? table.at("TKAPageForm") : table.count(info->Name()) ? table.at(info->Name()) : "";
        // Both sides are complete space-joined lists, so the failure message shows the full
        // expected and actual text, followed by the class name.
        EXPECT_EQ(PublishedNames(info), expected) << info->Name();
        // Counted whether the comparison passed or failed, so a mismatch does not also trip the
        // count check below.
        ++compared;
    }
    // The count also includes page-form descendants and TKA classes without a row, so this is a
    // lower bound. It fails when fewer classes were compared than the table has rows, for example
    // when several table classes are missing from the registry and no extra classes make up the
    // difference.
    EXPECT_GE(compared, int(table.size()));
}

// Checks that property lookup by name follows each class's own published list. A property that an
// ancestor declares but the class does not publish must come back as nullptr, while one that the
// class does publish must be found.
TEST(Published, PropertiesADescendantDoesNotPublishAreNotFound) {
    // Declared by TControl, published neither by the slider nor the IP box.
    EXPECT_EQ(FindClass("TKASlider").FindProperty("OnResize"), nullptr);
    // The clock's row lists OnResize, so the same name is found on a sibling class. This shows
    // that the nullptr above depends on the class, not on the name.
    EXPECT_NE(FindClass("TKAClock").FindProperty("OnResize"), nullptr);
    // None of these three names appears in the TKAIpBox row, even though neighbouring names such
    // as ParentBiDiMode, ParentCtl3D and DragKind do. Each failure message names the property that
    // was wrongly found.
    for (const char* name : {"ParentColor", "ParentShowHint", "DragMode"})
        EXPECT_EQ(FindClass("TKAIpBox").FindProperty(name), nullptr) << name;
    // DragKind is in the IP box's row. Finding it shows that the three misses above come from that
    // class's published list, not from lookup failing on the class as a whole.
    EXPECT_NE(FindClass("TKAIpBox").FindProperty("DragKind"), nullptr);
    // A published property keeps its inherited declaration, streaming default included.
    const TPropInfo* color = FindClass("TKAEdit").FindProperty("Color");
    // ASSERT rather than EXPECT: a null result ends the test here, before the dereference in
    // IsStored below.
    ASSERT_NE(color, nullptr);
    // The edit is built with a null owner, so it lives only on this test's stack and goes away at
    // the end of the test.
    TKAEdit edit(nullptr);
    // Gives the property the value it is expected to have as its default. IsStored then reports
    // false only if the published declaration kept that default.
    edit.SetColor(clWindow);
    // IsStored is asked about this particular instance. A value equal to the declared default
    // reports false, so form files leave it out. Had the declaration lost its default, the same
    // value would report true and the test would fail.
    EXPECT_FALSE(color->IsStored(&edit)) << "a field's white is its default";
}

// Checks that methods which callers look up by name are registered on their classes, and that a
// bound lookup really calls into the given instance.
TEST(Published, MethodsCallersLookUpByNameAreFound) {
    // Each pair is a class name and the method names callers expect to find on it. The list box
    // and the combo box share their search and delete methods; only the list box has the selection
    // and column helpers.
    const std::vector<std::pair<const char*, std::vector<const char*>>> methods{
        {"TKAEdit", {"IsEmpty"}},
        {"TKAListbox", {"SearchExactString", "SearchPrefix", "SearchSubString", "DeleteExactString", "SelectAll",
                        "UnselectAll", "InvertSelection", "ItemFromPoint", "SetColumnWidth"}},
        {"TKACombobox", {"SearchExactString", "SearchPrefix", "SearchSubString", "DeleteExactString"}},
    };
    // Every class and method pair gets its own check. A miss reports it as "Class.Method", for
    // example "TKAListbox.SelectAll", so one missing registration does not hide the others.
    for (const auto& [cls, names] : methods)
        for (const char* name : names) EXPECT_NE(FindClass(cls).FindMethod(name), nullptr) << cls << "." << name;
    // Bound by name, the method works on its instance.
    TKAEdit edit(nullptr);
    // Bind ties the found method to this edit, so the returned TMethodRef acts on edit and not on
    // some other object. The result of FindMethod is used directly, relying on the lookup above
    // having found IsEmpty.
    TMethodRef isEmpty = FindClass("TKAEdit").FindMethod("IsEmpty")->Bind(&edit);
    // std::any_cast by value needs the exact stored type, std::function<bool()>. If Function held
    // any other callable type, the cast would throw std::bad_any_cast instead of returning.
    auto call = std::any_cast<std::function<bool()>>(isEmpty.Function);
    // A newly built edit has no text, so IsEmpty reports true.
    EXPECT_TRUE(call());
    // Three spaces and nothing else: the edit now has text that is only blanks.
    edit.SetText("   ");
    // The same bound call now returns false. It sees the text set after binding, because it reads
    // the bound edit each time, and blanks count as content. An IsEmpty that trimmed spaces, or a
    // call not reading the bound edit, would return true here.
    EXPECT_FALSE(call());
}

}  // namespace
