// FormFinish.
#include "FormFinish.h"

namespace {
// Registers TFormEnd as a TKAPageForm, naming its five check boxes CheckBox1 to CheckBox5, during
// static initialization of this file.
const bool registeredFormFinish = RegisterClass<TFormEnd, TKAPageForm>()
                            .Field("CheckBox1", &TFormEnd::CheckBox1)
                            .Field("CheckBox2", &TFormEnd::CheckBox2)
                            .Field("CheckBox3", &TFormEnd::CheckBox3)
                            .Field("CheckBox4", &TFormEnd::CheckBox4)
                            .Field("CheckBox5", &TFormEnd::CheckBox5)
                            .Done();
}
