// FormInstall.
#include "FormInstall.h"

namespace {
// Registers TFormInst with TKAPageForm as its base and pairs each stored component name with the
// member of the same spelling, eleven in all, lower-case ones included. The constant exists only
// so that the chain runs during static initialization.
const bool registeredFormInstall = RegisterClass<TFormInst, TKAPageForm>()
                            .Field("GroupBox1", &TFormInst::GroupBox1)
                            .Field("GroupBox2", &TFormInst::GroupBox2)
                            .Field("GroupBox3", &TFormInst::GroupBox3)
                            .Field("Label1", &TFormInst::Label1)
                            .Field("Label2", &TFormInst::Label2)
                            .Field("Label3", &TFormInst::Label3)
                            .Field("filename", &TFormInst::filename)
                            .Field("currentleft", &TFormInst::currentleft)
                            .Field("totalleft", &TFormInst::totalleft)
                            .Field("Gauge1", &TFormInst::Gauge1)
                            .Field("Gauge2", &TFormInst::Gauge2)
                            .Done();
}
