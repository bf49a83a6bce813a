// FormAgreement.
#include "FormAgreement.h"

namespace {
const bool registered = RegisterClass<TFormAgreem, TKAPageForm>().Field("Memo1", &TFormAgreem::Memo1).Done();
}
