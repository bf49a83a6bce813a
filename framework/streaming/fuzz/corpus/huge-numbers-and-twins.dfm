object Form1: TTestForm
  Tag = 2147483647
  object Comp1: TTestComponent
    Number = 2147483647
    Flags = 99999999999999999999
    Font.Size = 32768
    Ratio = 1.
  end
  object Comp1: TTestComponent
  end
end
