object Form2: TForm2
  Left = 0
  Top = 0
  Caption = 'KA Pack - installer'
  ClientHeight = 487
  ClientWidth = 685
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnClose = FormClose
  object KAGradient1: TKAGradient
    Left = 0
    Top = 0
    Width = 685
    Height = 487
    Style = grVertical
    StartColor = 16744576
    EndColor = clBlack
    Steps = 200
    Align = alClient
  end
  object KAAppearingLabel1: TKAAppearingLabel
    Left = 6
    Top = 8
    Width = 321
    Height = 19
    Caption = 'TarNix - KAPack Component Package 1.0'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    Visible = False
    FirstInterval = 10
    ScrollPixel = 10
  end
  object KAInstaller1: TKAInstaller
    ProgramName = 'RE Zurided 1.0'
    OnCancel = KAInstaller1Cancel
  end
  object KAWelcome1: TKAWelcome
    Installer = KAInstaller1
    OnNext = KAWelcome1Next
  end
  object KAAgreement1: TKAAgreement
    Installer = KAInstaller1
    Item.Strings = (
      'Please read this agreement !. If you don''t agree, just quit now !.'
      ''
      '1. The freeware part of this package (the experts, the user addons'
      'and the tips) may be used and given away freely, with its sources.'
      ''
      '2. The shareware components may be tried for thirty days. After that'
      'time you must register them or remove them from your computer.'
      ''
      '3. You may not sell this package or any part of it, nor include it in'
      'a collection that is sold, without the written consent of its author.'
      ''
      '4. This package is provided as is, without any warranty. The author is'
      'not liable for any damage or loss that comes from its use.'
      ''
      '5. Installing this package means that you accept this agreement.')
    OnNext = KAAgreement1Next
    OnPrevious = KAAgreement1Previous
  end
  object KACompoInstall1: TKACompoInstall
    Installer = KAInstaller1
    OnNext = KACompoInstall1Next
    OnPrevious = KAWelcome1Next
  end
  object KAInstallType1: TKAInstallType
    Installer = KAInstaller1
    Text = 'Please choose the delphi version you use. If you don''t know, quit this installer, launch delphi and click Help/About.'
    Items.Strings = (
      'Delphi 4 Client/Server'
      'Delphi 4 Standard'
      'Delphi 4 Professional')
    ItemIndex = 0
    OnNext = KAInstallType1Next
    OnPrevious = KAAgreement1Next
  end
  object KASelectDir1: TKASelectDir
    Installer = KAInstaller1
    Directory = 'c:\Program Files\KA Pack'
    OnNext = KASelectDir1Next
    OnPrevious = KACompoInstall1Next
  end
  object KASelectGroup1: TKASelectGroup
    Installer = KAInstaller1
    Group = 'KAPack'
    OnNext = KASelectGroup1Next
    OnPrevious = KAInstallType1Next
  end
  object KAInstallProgress1: TKAInstallProgress
    Installer = KAInstaller1
    OnNext = KAInstallProgress1Next
  end
  object KAFinishInstall1: TKAFinishInstall
    Installer = KAInstaller1
    PreviousEnabled = False
    CancelEnabled = False
    CheckText1 = 'Create an icon group'
    CheckText2 = 'Register the package in delphi'
    CheckText3 = 'Register help in delphi'
    Checked1 = True
    Checked2 = True
    Checked3 = True
    Checked4 = False
    Checked5 = False
    CheckVisible1 = True
    CheckVisible2 = True
    CheckVisible3 = True
    CheckVisible4 = False
    CheckVisible5 = False
    OnNext = KAFinishInstall1Next
  end
  object KAConfirmCancel1: TKAConfirmCancel
    Installer = KAInstaller1
    OnExit = KAConfirmCancel1Exit
  end
  object ZipMaster1: TZipMaster
    ExtrOptions = [ExtrDirNames, ExtrOverWrite]
    OnProgress = ZipMaster1Progress
  end
  object KADirectories1: TKADirectories
  end
  object KACreateShortcut1: TKACreateShortcut
  end
end
