// FormUninst.
#include "FormUninst.h"

namespace {
// Pairs nine stored component names with TFormUnin's fields, in the header's declaration order.
// Three are group boxes, five are labels, and currfile is the one static text.
const bool registeredFormUninst = RegisterClass<TFormUnin, TKAPageForm>()
                            .Field("GroupBox1", &TFormUnin::GroupBox1)
                            .Field("GroupBox2", &TFormUnin::GroupBox2)
                            .Field("Label1", &TFormUnin::Label1)
                            .Field("programname", &TFormUnin::programname)
                            .Field("Label2", &TFormUnin::Label2)
                            .Field("Path", &TFormUnin::Path)
                            .Field("GroupBox3", &TFormUnin::GroupBox3)
                            .Field("Label3", &TFormUnin::Label3)
                            .Field("currfile", &TFormUnin::currfile)
                            .Done();
}
