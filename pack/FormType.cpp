// FormType.
#include "FormType.h"

namespace {
const bool registered = RegisterClass<TFormTyp, TKAPageForm>().Field("RadioGroup1", &TFormTyp::RadioGroup1).Done();
}
