// Unit1.
#include "Unit1.h"

// Starts as nullptr; main passes this variable to Application->CreateForm, and the shown code
// touches it nowhere else.
TForm1* Form1 = nullptr;

namespace {
// Runs during static initialisation, before main, and ties each string to the TForm1 member of the
// same name, with TForm as the parent class. Only the members listed here are bound; the header
// declares more, such as TabSheet3 and most of the labels after TabSheet5, which this chain leaves
// out.
const bool registered = RegisterClass<TForm1, TForm>()
                            .Field("PageControl1", &TForm1::PageControl1)
                            .Field("TabSheet1", &TForm1::TabSheet1)
                            .Field("Label1", &TForm1::Label1)
                            .Field("GroupBox1", &TForm1::GroupBox1)
                            .Field("KALabel1", &TForm1::KALabel1)
                            .Field("KAEdit1", &TForm1::KAEdit1)
                            .Field("KAButton1", &TForm1::KAButton1)
                            .Field("KACheckBox1", &TForm1::KACheckBox1)
                            .Field("KARadioButton1", &TForm1::KARadioButton1)
                            .Field("KAListbox1", &TForm1::KAListbox1)
                            .Field("KAScrollBar1", &TForm1::KAScrollBar1)
                            .Field("KACombobox1", &TForm1::KACombobox1)
                            .Field("TabSheet2", &TForm1::TabSheet2)
                            .Field("Label2", &TForm1::Label2)
                            .Field("GroupBox2", &TForm1::GroupBox2)
                            .Field("KASplitter1", &TForm1::KASplitter1)
                            .Field("KASpeedButton1", &TForm1::KASpeedButton1)
                            .Field("KABitBtn1", &TForm1::KABitBtn1)
                            .Field("KAStaticText1", &TForm1::KAStaticText1)
                            .Field("TabSheet4", &TForm1::TabSheet4)
                            .Field("KAGradient1", &TForm1::KAGradient1)
                            .Field("TabSheet5", &TForm1::TabSheet5)
                            .Field("KAWinampLabel1", &TForm1::KAWinampLabel1)
                            .Done();
}
