object FormInst: TFormInst
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Installation'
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
    Left = 230
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Next'
    Default = True
    Enabled = False
    TabOrder = 0
  end
  object KAButton3: TKAButton
    Left = 310
    Top = 288
    Width = 75
    Height = 25
    Caption = '&Cancel'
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
    Top = 92
    Width = 247
    Height = 183
    Caption = '[ Progress ]'
    TabOrder = 3
    object GroupBox2: TGroupBox
      Left = 6
      Top = 14
      Width = 233
      Height = 87
      Caption = '[ Current File ]'
      TabOrder = 0
      object Label1: TLabel
        Left = 12
        Top = 18
        Caption = 'Filename :'
      end
      object filename: TLabel
        Left = 71
        Top = 18
        Width = 151
        Height = 13
        AutoSize = False
      end
      object Label3: TLabel
        Left = 12
        Top = 36
        Caption = 'Time left :'
      end
      object currentleft: TLabel
        Left = 71
        Top = 36
        Width = 151
        Height = 13
        AutoSize = False
      end
      object Gauge1: TGauge
        Left = 6
        Top = 54
        Width = 219
        Height = 22
      end
    end
    object GroupBox3: TGroupBox
      Left = 6
      Top = 106
      Width = 233
      Height = 73
      Caption = '[ Total ]'
      TabOrder = 1
      object Label2: TLabel
        Left = 12
        Top = 18
        Caption = 'Time left :'
      end
      object totalleft: TLabel
        Left = 70
        Top = 18
        Width = 151
        Height = 13
        AutoSize = False
      end
      object Gauge2: TGauge
        Left = 6
        Top = 42
        Width = 219
        Height = 22
      end
    end
  end
end
