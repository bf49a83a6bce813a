object FormW: TFormW
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Welcome'
  ActiveControl = KAButton2
  ClientHeight = 323
  ClientWidth = 392
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  object Image1: TImage
    Left = 10
    Top = 16
    Width = 120
    Height = 260
    Transparent = True
  end
  object Bevel1: TBevel
    Left = 4
    Top = 280
    Width = 381
    Height = 3
    Shape = bsTopLine
  end
  object KAButton1: TKAButton
    Left = 150
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Previous'
    TabOrder = 0
  end
  object KAButton2: TKAButton
    Left = 230
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Next'
    Default = True
    TabOrder = 1
  end
  object KAButton3: TKAButton
    Left = 310
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Cancel'
    TabOrder = 2
  end
  object StaticText1: TStaticText
    Left = 146
    Top = 18
    Width = 235
    Height = 31
    AutoSize = False
    Caption = 'Welcome to the Setup program. This program '#13#10'will install the software on your computer.'
    TabOrder = 3
  end
  object StaticText2: TStaticText
    Left = 146
    Top = 60
    Width = 237
    Height = 105
    AutoSize = False
    Caption = 'It is strongly recommended that you exit all '#13#10'Windows programs before running this Setup '#13#10'program.'#13#10#13#10'Click Cancel to quit setup and then close any '#13#10'programs you have running (or just use alt-tab). '#13#10'Click next to continue with the setup program.'
    TabOrder = 4
  end
  object StaticText3: TStaticText
    Left = 146
    Top = 180
    Width = 237
    Height = 57
    AutoSize = False
    Caption = 'Setup will guide you through the installation in a few steps.'
    TabOrder = 5
  end
end
