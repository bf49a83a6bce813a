// Text files read as lines that keep their own line endings, and rewritten atomically.
#pragma once
#include <functional>
#include <vector>
#include "core/Types.h"

// One line of a text file and the ending it had: "\r\n", "\n", "\r", or "" for a last line without one.
struct TFileLine {
    String Text;
    String Ending;
    bool operator==(const TFileLine&) const = default;
};

// Splits text into lines; joining Text + Ending of every line gives the text back byte for byte.
std::vector<TFileLine> SplitTextLines(const String& text);
String JoinTextLines(const std::vector<TFileLine>& lines);

// The whole of a host file; ok tells whether it was read to its end.
String ReadHostFile(const String& hostPath, bool& ok);
// Reads a file (a Windows or host path) as lines; raises EFOpenError when it cannot be read.
std::vector<TFileLine> ReadTextLines(const String& fileName);
// Replaces a file's contents so that a reader, a crash or a full disk never sees a torn file: the
// text goes to a temporary file beside it, is flushed, then renamed over it. An existing file keeps its
// permissions. Raises EFCreateError (nothing changed) when the temporary file cannot be written or
// renamed; a symbolic link is replaced by the file, as the rename replaces the name.
void WriteFileAtomically(const String& fileName, const String& text);
// The same for a host path, answering 0 or the errno of what failed instead of raising.
int ReplaceHostFile(const String& hostPath, const String& text);
// Deletes the temporary files a replacement of hostPath left when its process was killed before the
// rename. Only safe while no other process can be replacing that file.
void RemoveLeftoverTemporaries(const String& hostPath);
void WriteTextLines(const String& fileName, const std::vector<TFileLine>& lines);
// Reads the file, lets edit change its lines, and writes it back atomically when edit returns true.
bool RewriteTextFile(const String& fileName, const std::function<bool(std::vector<TFileLine>& lines)>& edit);
