// FormDirectory.
#include "FormDirectory.h"

namespace {
// Registers TFormDir as a TKAPageForm, naming its two texts, group box and directory box, during
// static initialization.
const bool registeredFormDirectory = RegisterClass<TFormDir, TKAPageForm>()
                            .Field("StaticText2", &TFormDir::StaticText2)
                            .Field("StaticText3", &TFormDir::StaticText3)
                            .Field("GroupBox1", &TFormDir::GroupBox1)
                            .Field("KADirectoryBox1", &TFormDir::KADirectoryBox1)
                            .Done();
}
