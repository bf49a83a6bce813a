// FormCancel.
#include "FormCancel.h"

// Only closes; the caller tells Exit from Resume by Tag alone.
void TFormCanc::KAButton1Click(TObject*) { Close(); }

void TFormCanc::KAButton2Click(TObject*) {
    // Tag is set before Close, so it is in place when the caller reads it after the dialog closes.
    SetTag(1);
    Close();
}

namespace {
// Registers TFormCanc as a TForm with its texts, buttons and click handlers by name.
const bool registeredFormCancel = RegisterClass<TFormCanc, TForm>()
                            .Field("StaticText1", &TFormCanc::StaticText1)
                            .Field("StaticText2", &TFormCanc::StaticText2)
                            .Field("StaticText3", &TFormCanc::StaticText3)
                            .Field("KAButton1", &TFormCanc::KAButton1)
                            .Field("KAButton2", &TFormCanc::KAButton2)
                            .Method("KAButton1Click", &TFormCanc::KAButton1Click)
                            .Method("KAButton2Click", &TFormCanc::KAButton2Click)
                            .Done();
}
