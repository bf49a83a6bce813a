// FormCompo.
#include "FormCompo.h"

namespace {
// Registers TFormComp as a TKAPageForm, naming its list field.
const bool registeredFormCompo = RegisterClass<TFormComp, TKAPageForm>().Field("KAListView1", &TFormComp::KAListView1).Done();
}
