object Form1: TForm1
  Left = 300
  Top = 250
  BorderStyle = bsDialog
  Caption = 'KA Uninstaller'
  ClientHeight = 114
  ClientWidth = 269
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 4
    Top = 4
    Width = 254
    Height = 65
    Caption = 
      'You are about to uninstall the VE Zodavur and all its '#13#10'componen' +
      'ts. If you doesn''t want to do it, please push '#13#10'"cancel".'#13#10#13#10'I h' +
      'ope you have enjoyed this package.'
  end
  object KAButton1: TKAButton
    Left = 38
    Top = 82
    Width = 75
    Height = 25
    Caption = '&Next'
    TabOrder = 1
    OnClick = KAButton1Click
  end
  object KAButton2: TKAButton
    Left = 152
    Top = 82
    Width = 75
    Height = 25
    Caption = '&Cancel'
    Default = True
    TabOrder = 0
    OnClick = KAButton2Click
  end
  object KAUnInstaller1: TKAUnInstaller
    Text = 
      'We are now deleting files, unregistering package/help and anythi' +
      'ng else... Just wait and see. Just click the Finish button to sta' +
      'rt the uninstallation.'
    ProgramLabel = 'RE Zurided 1.0'
    OnCancel = KAUnInstaller1Cancel
    OnFinishClick = KAUnInstaller1FinishClick
    OnQuitClick = KAUnInstaller1QuitClick
  end
  object KADirectories1: TKADirectories
  end
end
