// FormAgreement.
#include "FormAgreement.h"

namespace {
// Registers TFormAgreem as a TKAPageForm, naming its Memo1 field, during static initialization.
const bool registeredFormAgreement = RegisterClass<TFormAgreem, TKAPageForm>().Field("Memo1", &TFormAgreem::Memo1).Done();
}
