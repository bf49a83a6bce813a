// Writing components as form files, storing only what differs from the streaming defaults.
#pragma once
#include "core/TypInfo.h"
#include "streaming/FormText.h"

// Root and the components it owns, nested as the child lister tells. Events are written by the
// name of the method they were bound to when read; references by component name.
TFormObject WriteComponentToTree(TComponent* root);
String WriteComponentToText(TComponent* root);
