// Loading form files into components: creation, properties, fields, events, references, Loaded.
#pragma once
#include "core/TypInfo.h"
#include "streaming/FormText.h"

// Reads a form file into root. Nested objects are created with root as owner and csLoading set,
// named (which binds root's field of that name) and placed under the object around them through
// the child inserter; properties go through their writers; events are bound to root's published
// methods; component references are fixed up after the whole file; then every component read,
// root first, gets Loaded in creation order and leaves the loading state.
// Errors raise EParserError ("Error reading Label1.Foo: Property Foo does not exist on line 7")
// or EClassNotFound, naming the line; what was created before stays with root. The tree is used
// up as it is read.
void ReadComponentFromTree(TComponent* root, TFormObject tree);
// Text is read as it is parsed, with no tree of the whole file: each property is set where the file
// gives it, and an error of syntax comes when the parser meets it.
void ReadComponentFromText(TComponent* root, const String& text);
// Creates the root from the class the file names, with owner, and reads the file into it.
TComponent* CreateComponentFromText(const String& text, TComponent* owner = nullptr);

// Reads the form file embedded as the RT_RCDATA resource of that name.
void ReadComponentResource(TComponent* root, const String& resourceName);
// Reads the form files of root's class and its registered ancestors, base first, each embedded
// under its upper-case class name ("TFORM1"). A form subclass calls it at the end of its own
// constructor. Raises EResNotFound when no class in the chain has one.
void InitInheritedComponent(TComponent* root);

// Checks a parsed file without creating anything: every class is registered and every property
// path exists on its class (on sub-objects as far as their declared classes tell). The root's own
// properties are checked when its class is registered. Two components of one owner with the same name
// are refused too.
void CheckFormTree(const TFormObject& tree);
