// FormWelcome.
#include "FormWelcome.h"

namespace {
// Binds only the two static texts by name, since the welcome window declares no other fields.
const bool registeredFormWelcome = RegisterClass<TFormW, TKAPageForm>()
                            .Field("StaticText2", &TFormW::StaticText2)
                            .Field("StaticText3", &TFormW::StaticText3)
                            .Done();
}
