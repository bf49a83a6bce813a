object Form1: TForm1
  Left = 192
  Top = 107
  BorderStyle = bsDialog
  Caption = 'KA Pack - Demonstration 1 (I only use 5% of my compone'
  ClientHeight = 350
  ClientWidth = 516
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 516
    Height = 350
    Hint = 
      'have you seen ???'#13#10'this hint is multiline !!!!!!!!!!'#13#10'just inst' +
      'all the package and you'#39'll '#13#10'make multiline hints really easily :)'
    ActivePage = TabSheet1
    Align = alClient
    HotTrack = True
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    object TabSheet1: TTabSheet
      Caption = 'KA Standard'
      object Label1: TLabel
        Left = 8
        Top = 8
        Width = 268
        Height = 13
        Caption = 'Those components are enhanced versions of existing one.'
      end
      object GroupBox1: TGroupBox
        Left = 8
        Top = 28
        Width = 492
        Height = 286
        Caption = 'GroupBox1'
        TabOrder = 0
        object KALabel1: TKALabel
          Left = 16
          Top = 24
          Width = 85
          Height = 13
          Caption = 'This is a KALabel'
          ColorOnEnter = clPurple
        end
        object KAEdit1: TKAEdit
          Left = 16
          Top = 48
          Width = 145
          Height = 21
          TabOrder = 0
          Text = 'KAEdit1'
          SelStart = 0
          SelLength = 0
          Modified = False
        end
        object KAButton1: TKAButton
          Left = 16
          Top = 80
          Width = 145
          Height = 25
          Caption = 'KAButton1'
          TabOrder = 1
        end
        object KACheckBox1: TKACheckBox
          Left = 16
          Top = 116
          Width = 145
          Height = 17
          Caption = 'KACheckBox1'
          TabOrder = 2
        end
        object KARadioButton1: TKARadioButton
          Left = 16
          Top = 144
          Width = 145
          Height = 17
          Caption = 'KARadioButton1'
          TabOrder = 3
        end
        object KAListbox1: TKAListbox
          Left = 184
          Top = 24
          Width = 289
          Height = 113
          Items.Strings = (
            'This list box searches its items'
            'by exact text, by prefix'
            'and by any part of the text.'
            'It deletes items by text'
            'and selects, unselects or inverts them all.'
            'Its horizontal scroll bar is always as wide as its widest item, like this one.')
          TabOrder = 4
          CareIndex = 0
        end
        object KAScrollBar1: TKAScrollBar
          Left = 184
          Top = 152
          Width = 289
          Height = 16
          Ctl3D = False
          TabOrder = 5
          AutoCtl3d = True
        end
        object KACombobox1: TKACombobox
          Left = 184
          Top = 184
          Width = 289
          Height = 21
          Items.Strings = (
            'this is text'
            'type text'
            'this is auto completion'
            'nope'
            'hello world'
            'code editor'
            'pouet'
            '...')
          TabOrder = 6
          Text = 'type text here'
        end
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'KA Additional'
      object Label2: TLabel
        Left = 8
        Top = 8
        Width = 268
        Height = 13
        Caption = 'Those components are enhanced versions of existing one.'
      end
      object GroupBox2: TGroupBox
        Left = 8
        Top = 28
        Width = 492
        Height = 286
        Caption = 'GroupBox1'
        TabOrder = 0
        object KASplitter1: TKASplitter
          Left = 2
          Top = 15
          Width = 6
          Height = 269
          Cursor = crHSplit
          Hint = 'this is a splitter (with the color you want)'
          Color = clRed
          ParentColor = False
          ShowHint = True
        end
        object KASpeedButton1: TKASpeedButton
          Left = 24
          Top = 32
          Width = 145
          Height = 25
          Caption = 'speed button'
          Flat = True
        end
        object KABitBtn1: TKABitBtn
          Left = 24
          Top = 72
          Width = 145
          Height = 25
          Caption = 'KABitBtn1'
          TabOrder = 0
        end
        object KAStaticText1: TKAStaticText
          Left = 24
          Top = 112
          Width = 73
          Height = 17
          Caption = 'KAStaticText1'
          TabOrder = 1
          ColorOnEnter = clGreen
        end
      end
    end
  end
end
