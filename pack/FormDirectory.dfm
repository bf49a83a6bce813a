object FormDir: TFormDir
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Choose destination directory'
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
    Left = 136
    Top = 16
    Width = 247
    Height = 41
    AutoSize = False
    TabOrder = 3
  end
  object StaticText2: TStaticText
    Left = 136
    Top = 64
    Width = 247
    Height = 41
    AutoSize = False
    TabOrder = 4
  end
  object StaticText3: TStaticText
    Left = 136
    Top = 112
    Width = 247
    Height = 53
    AutoSize = False
    TabOrder = 5
  end
  object GroupBox1: TGroupBox
    Left = 142
    Top = 224
    Width = 233
    Height = 47
    Caption = '[ Destination Direcory ]'
    TabOrder = 6
    object KADirectoryBox1: TKADirectoryBox
      Left = 6
      Top = 18
      Width = 219
      Height = 20
      Readonly = True
      HintButton = 'Click to change'#13#10'the destination directory'
      DialogTitle = 'Choose a folder'
      DialogOptions = [sdAllowCreate, sdPerformCreate, sdPrompt]
      TabOrder = 0
    end
  end
end
