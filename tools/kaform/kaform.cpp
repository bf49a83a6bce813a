// The form-file tool: checks form files, prints their component trees, and turns BMP files into
// the data blocks of bitmap properties.
#include <dlfcn.h>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include "FormPreview.h"
#include "core/Palette.h"
#include "core/TypInfo.h"
#include "platform/CommandLine.h"
#include "streaming/FormReader.h"

namespace {

const char* const Usage =
    "Usage: kaform check FILE...            check syntax, classes and property names\n"
    "       kaform tree FILE                print the component tree\n"
    "       kaform bmp2hex [--picture] BMP  print the { hex } block of a bitmap property:\n"
    "                                       Glyph.Data, or with --picture Picture.Data\n"
    "       kaform palette PACKAGE          load a compiled package (.bpl) and list the palette\n"
    "                                       pages and classes it registers\n"
    "       kaform render FORM OUT.png [--size WxH]\n"
    "                                       draw the form headless on a screen of that size\n"
    "                                       (1024x768), as a program's --screenshot does\n";

String ReadFile(const String& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFOpenError(Format(ResStr::FOpenError, {path}));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each level indents two more spaces; kinds is indexed by node.Kind, so plain objects get no
// prefix and kinds 1 and 2 print as inherited or inline.
void PrintTree(const TFormObject& node, int indent) {
    static const char* const kinds[] = {"", "inherited ", "inline "};
    std::cout << String(size_t(indent), ' ') << kinds[int(node.Kind)] << (node.Name.empty() ? "" : node.Name + ": ")
              << node.ClassName << "\n";
    for (const TFormObject& child : node.Children) PrintTree(child, indent + 2);
}

void AppendUInt32(String& out, uint32_t value) {
    // Little-endian: 1000 (0x3E8) becomes the bytes E8 03 00 00.
    for (int i = 0; i < 4; ++i) out += char(value >> (8 * i));
}

// A bitmap's data is its file's length and the file; a picture's is the graphic's class name
// as a length-prefixed short string, then the graphic's data.
String BitmapData(const String& bmp, bool picture) {
    // Files shorter than 26 bytes or not starting with "BM" are rejected before anything is built.
    if (bmp.size() < 26 || bmp.compare(0, 2, "BM") != 0) throw EInvalidGraphic("Bitmap image is not valid");
    String data;
    // The prefix byte 7 is the length of "TBitmap", so a picture block carries 8 more bytes than a
    // bitmap block.
    if (picture) data = String(1, char(7)) + "TBitmap";
    AppendUInt32(data, uint32_t(bmp.size()));
    return data + bmp;
}

// Each file is parsed and checked on its own, so one bad file does not stop the rest; the exit
// status is 1 when any file failed.
int Check(const std::vector<String>& files) {
    int failures = 0;
    for (const String& file : files) {
        try {
            TFormObject tree = ParseForm(ReadFile(file));
            // A form's own class is usually the program's and not known here: said, but not a failure.
            if (!GetClass(tree.ClassName))
                std::cerr << file << ": the root class " << tree.ClassName
                          << " is not registered; its own properties are not checked\n";
            // Exceptions thrown here are caught below and counted like parse errors.
            CheckFormTree(tree);
        } catch (const Exception& e) {
            // The message is put on one line so each failure takes exactly one line of standard
            // error.
            std::cerr << file << ": " << OneLine(e.Message()) << "\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// Loads the package as the IDE does and lets it register its components.
int Palette(const String& file) {
    // dlopen searches the library path for names without a slash, so a bare file name gets "./" to
    // mean the current directory; RTLD_NOW makes unresolved symbols fail here rather than later.
    void* package = dlopen(file.find('/') == String::npos ? ("./" + file).c_str() : file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!package) throw Exception("cannot load package " + file + ": " + dlerror());
    auto registerPackage = reinterpret_cast<void (*)()>(dlsym(package, PackageRegisterEntry));
    if (!registerPackage) throw Exception(file + " is not a package: it has no " + PackageRegisterEntry);
    // The palette is listed only after the package's entry has run.
    registerPackage();
    for (const TPalettePage& page : ComponentPalette()) {
        std::cout << page.Name << "\n";
        for (const String& name : page.Classes) std::cout << "  " << name << "\n";
    }
    return 0;
}

// Draws a form file as its program would show it: FORM OUT.png, the screen WIDTHxHEIGHT.
int Render(const std::vector<String>& files, const String& size) {
    if (files.size() != 2) throw EUsageError("render needs a form file and a picture file");
    int width = 1024, height = 768;
    char end = 0;
    // The scan returns 2 only when nothing follows the height: "800x600" passes, while "800x600p"
    // returns 3 and "800" returns 1, both rejected.
    if (!size.empty() && (std::sscanf(size.c_str(), "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0))
        throw EUsageError("--size " + size + ": expected WIDTHxHEIGHT");
    RenderFormFile(ParseForm(ReadFile(files[0])), files[0], files[1], {width, height});
    return 0;
}

int Run(int argc, char** argv) {
    TArgs args(argc, argv);
    if (args.Flag("--help") || args.Flag("-h")) {
        std::cout << Usage;
        return 0;
    }
    if (args.AtEnd()) throw EUsageError("no command");
    // An option before the command is rejected, so the command is always the first word.
    if (args.Current().rfind("-", 0) == 0) args.Reject();
    String command = args.Next();
    // --picture is looked for only when the command is bmp2hex; for other commands it is rejected
    // as an unknown option.
    bool picture = command == "bmp2hex" && args.Flag("--picture");
    String size;
    std::vector<String> files;
    while (!args.AtEnd()) {
        // --size is taken only for render; elsewhere it falls through to the rejection below.
        if (command == "render" && args.Value("--size", size)) continue;
        // A lone "-" is not an option and is kept as a file name.
        if (args.Current().size() > 1 && args.Current()[0] == '-') args.Reject();
        files.push_back(args.Next());
    }
    bool many = command == "check";
    if (command != "check" && command != "palette" && command != "tree" && command != "bmp2hex" && command != "render")
        throw EUsageError("unknown command " + command);
    if (files.empty()) throw EUsageError(command + " needs a file");
    // render is dispatched before the count check below because it needs two files, and Render
    // checks that count itself.
    if (command == "render") return Render(files, size);
    if (!many && files.size() > 1) throw EUsageError("too many arguments for " + command);
    if (command == "check") return Check(files);
    if (command == "palette") return Palette(files[0]);
    if (command == "tree") {
        PrintTree(ParseForm(ReadFile(files[0])), 0);
        return 0;
    }
    // Only bmp2hex is left here: its data is printed as a binary form value.
    TFormValue block;
    block.Kind = TFormValueKind::Binary;
    block.Text = BitmapData(ReadFile(files[0]), picture);
    std::cout << FormatFormValue(block, 0) << "\n";
    return 0;
}

}  // namespace

// Usage errors and other failures are reported differently; anything else thrown is not caught.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const EUsageError& e) {
        return ReportUsageError("kaform", e.Message());
    } catch (const Exception& e) {
        return ReportError("kaform", e.Message());
    }
}
