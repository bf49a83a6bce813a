// FormType.
#include "FormType.h"

namespace {
// Registers the one radio group of TFormTyp under its stored name.
const bool registeredFormType = RegisterClass<TFormTyp, TKAPageForm>().Field("RadioGroup1", &TFormTyp::RadioGroup1).Done();
}
