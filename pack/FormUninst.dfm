object FormUnin: TFormUnin
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Uninstall'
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
  object KAButton2: TKAButton
    Left = 222
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Finish'
    TabOrder = 0
  end
  object KAButton3: TKAButton
    Left = 308
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Cancel'
    Default = True
    TabOrder = 1
  end
  object StaticText1: TStaticText
    Left = 136
    Top = 16
    Width = 247
    Height = 73
    AutoSize = False
    TabOrder = 2
  end
  object GroupBox1: TGroupBox
    Left = 136
    Top = 100
    Width = 247
    Height = 175
    Caption = '[ Uninstall ]'
    TabOrder = 3
    object GroupBox2: TGroupBox
      Left = 8
      Top = 14
      Width = 233
      Height = 73
      Caption = '[ Informations ]'
      TabOrder = 0
      object Label1: TLabel
        Left = 12
        Top = 20
        Width = 45
        Height = 13
        Caption = 'Program :'
      end
      object programname: TLabel
        Left = 66
        Top = 20
        Width = 160
        Height = 13
        AutoSize = False
      end
      object Label2: TLabel
        Left = 20
        Top = 44
        Width = 28
        Height = 13
        Caption = 'Path :'
      end
      object Path: TLabel
        Left = 66
        Top = 44
        Width = 160
        Height = 13
        AutoSize = False
        EllipsisPosition = epPathEllipsis
      end
    end
    object GroupBox3: TGroupBox
      Left = 8
      Top = 92
      Width = 231
      Height = 77
      Caption = '[ Status ]'
      TabOrder = 1
      object Label3: TLabel
        Left = 8
        Top = 20
        Width = 67
        Height = 13
        Caption = 'Deleting file :'
      end
      object currfile: TStaticText
        Left = 8
        Top = 36
        Width = 217
        Height = 37
        AutoSize = False
        TabOrder = 0
      end
    end
  end
end
