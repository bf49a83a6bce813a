object FormTyp: TFormTyp
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Choose the installation type'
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
    Height = 73
    AutoSize = False
    TabOrder = 3
  end
  object RadioGroup1: TRadioGroup
    Left = 134
    Top = 100
    Width = 251
    Height = 175
    Caption = '[ Installation types ]'
    TabOrder = 4
  end
end
