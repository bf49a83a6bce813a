object Form1: TTestForm
  Tag = 7
  object Comp1: TTestComponent
    Number = -42
    Flags = 4294967295
    Big = -9223372036854775808
    Small = 255
    Medium = $FFFF
    Active = False
    Shape = tsTriangle
    Shapes = [tsCircle, TSTRIANGLE]
    Caption = 'It''s'#13#10'two lines' +
      ' continued'
    Ratio = 1.5E3
    Scale = -0.25
    Color = clTestRed
    Font.Color = 12345
    Font.Size = 12
    Font.Name = 'Mono'
    Font.Style = [tsSquare]
    Lines.Strings = (
      'first'
      ''
      'third')
    Picture.Data = {
      03000000 41 42
      43}
    Items = <
      item
        Caption = 'one'
      end
      item
        Width = 80
        Buddy = Inner
      end>
    Buddy = Panel1
    OnClick = Comp1Click
    OnText = TextChanged
  end
  object Panel1: TTestPanel
    Caption = 'panel'
    object Inner: TTestComponent
      Caption = 'inner'
      Buddy = Form1.Comp1
    end
  end
end
