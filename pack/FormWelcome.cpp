// FormWelcome.
#include "FormWelcome.h"

namespace {
const bool registered = RegisterClass<TFormW, TKAPageForm>()
                            .Field("StaticText2", &TFormW::StaticText2)
                            .Field("StaticText3", &TFormW::StaticText3)
                            .Done();
}
