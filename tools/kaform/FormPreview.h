// Drawing a form file headless without the program it belongs to.
#pragma once
#include "core/Types.h"
#include "streaming/FormText.h"

// Reads the parsed form file (named formFile in messages) into a plain form of the framework, shows it
// on the headless screen (screen pixels wide and high) and writes the screen as PNG, as a program's
// --screenshot does. Classes this tool does not know become framed boxes naming them; their names go
// to standard error. The program's event handlers are not there, so event bindings are left out.
void RenderFormFile(TFormObject tree, const String& formFile, const String& pngFile, TPoint screen);
