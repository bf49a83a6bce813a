object Form1: TForm1
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'VE Zodavur - Installer'
  ClientHeight = 217
  ClientWidth = 445
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  object KAButton1: TKAButton
    Left = 108
    Top = 184
    Width = 75
    Height = 25
    Caption = '&Ok'
    Default = True
    TabOrder = 0
    OnClick = KAButton1Click
  end
  object KAButton2: TKAButton
    Left = 278
    Top = 184
    Width = 75
    Height = 25
    Caption = '&Cancel'
    TabOrder = 1
    OnClick = KAButton2Click
  end
  object KAScrollText1: TKAScrollText
    Left = 6
    Top = 6
    Width = 431
    Height = 169
    TextAlignment = taCenter
    Items.Strings = (
      'Welcome to the installer of the TarNix Pack.'
      ''
      'The VE Zodavur is a component package for Delphi 4'
      'containing more than 200 components, a lot of experts and'
      'many more ... The package also contains a freeware part'
      'with user addons and full sources  All the experts are freeware '
      'but without source.'
      ''
      'Please excuse the English of these texts:'
      'it is not the mother tongue of the author,'
      'and every correction sent by mail is welcome.'
      ''
      'This installer was made with the pack itself:'
      'the gradient behind the wizard, the pages,'
      'the scrolling text you are reading now'
      'and the appearing title are all components'
      'that you will find on the palette.'
      ''
      'Many thanks to the people who helped,'
      'translated the help, sent bug reports'
      'and tested the beta versions during months,'
      'and to the users who gave their own components'
      'to the freeware part of the package.'
      ''
      'You will find news, updates and new components'
      'on the following web sites:'
      'https://tarnix.example.com'
      'https://tarnix.example.com/kapack'
      'https://mirror.tarnix.example.org'
      ''
      'The tips collection comes from'
      'https://tips.example.net'
      ''
      'Thank you for reading this text until here,'
      'and thank you for choosing this package.'
      'If you like it, tell your friends;'
      'if you don''t, tell me why.'
      ''
      'Press Ok to start the installation,'
      'or Cancel to leave the installer now.'
      'Nothing is written before the last pages.'
      ''
      'Have a good time with the pack,'
      'and happy programming !'
      ''
      'See you soon.'
      ''
      'TarNix'
      ''
      '')
    Active = True
    Delay = 80
    BackgroundColor = clWindow
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
  end
end
