object FormAgreem: TFormAgreem
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'License Agreement'
  ActiveControl = KAButton2
  ClientHeight = 323
  ClientWidth = 392
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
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
    TabOrder = 1
  end
  object KAButton2: TKAButton
    Left = 230
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Next'
    Default = True
    TabOrder = 2
  end
  object KAButton3: TKAButton
    Left = 310
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Cancel'
    TabOrder = 3
  end
  object Memo1: TMemo
    Left = 8
    Top = 36
    Width = 377
    Height = 227
    ReadOnly = True
    ScrollBars = ssVertical
    TabOrder = 0
  end
  object StaticText1: TStaticText
    Left = 10
    Top = 4
    Width = 373
    Height = 31
    AutoSize = False
    Caption = 'Please read the following license agreement :'
    TabOrder = 4
  end
end
