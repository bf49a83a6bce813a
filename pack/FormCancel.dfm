object FormCanc: TFormCanc
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Cancel Setup'
  ClientHeight = 165
  ClientWidth = 320
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  object StaticText1: TStaticText
    Left = 10
    Top = 10
    Width = 299
    Height = 39
    AutoSize = False
    Caption = 'Setup is not complete. If you quit the Setup program now, the program will not be installed !!!'
    TabOrder = 2
  end
  object StaticText2: TStaticText
    Left = 10
    Top = 56
    Width = 255
    Height = 17
    AutoSize = False
    Caption = 'To cancel the installation, just click the button "Exit".'
    TabOrder = 3
  end
  object StaticText3: TStaticText
    Left = 10
    Top = 86
    Width = 285
    Height = 33
    AutoSize = False
    Caption = 'To continue the installation of this program, just click the "resume" button.'
    TabOrder = 4
  end
  object KAButton2: TKAButton
    Left = 56
    Top = 132
    Width = 75
    Height = 25
    Caption = '&Resume'
    Default = True
    TabOrder = 0
    OnClick = KAButton2Click
  end
  object KAButton1: TKAButton
    Left = 192
    Top = 132
    Width = 75
    Height = 25
    Caption = 'E&xit'
    TabOrder = 1
    OnClick = KAButton1Click
  end
end
