object MainForm: TMainForm
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Counter'
  ClientHeight = 96
  ClientWidth = 240
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  object CountLabel: TKALabel
    Left = 12
    Top = 14
    Width = 216
    Height = 24
    AutoSize = False
    Caption = 'Not counted yet'
  end
  object CountButton: TKAButton
    Left = 12
    Top = 56
    Width = 100
    Height = 25
    Caption = '&Count'
    Default = True
    TabOrder = 0
    OnClick = CountButtonClick
  end
  object ResetButton: TKAButton
    Left = 128
    Top = 56
    Width = 100
    Height = 25
    Caption = '&Reset'
    TabOrder = 1
    OnClick = ResetButtonClick
  end
end
