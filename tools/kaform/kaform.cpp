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

void PrintTree(const TFormObject& node, int indent) {
    static const char* const kinds[] = {"", "inherited ", "inline "};
    std::cout << String(size_t(indent), ' ') << kinds[int(node.Kind)] << (node.Name.empty() ? "" : node.Name + ": ")
              << node.ClassName << "\n";
    for (const TFormObject& child : node.Children) PrintTree(child, indent + 2);
}

void AppendUInt32(String& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += char(value >> (8 * i));
}

// A bitmap's data is its file's length and the file; a picture's is the graphic's class name
// as a length-prefixed short string, then the graphic's data.
String BitmapData(const String& bmp, bool picture) {
    if (bmp.size() < 26 || bmp.compare(0, 2, "BM") != 0) throw EInvalidGraphic("Bitmap image is not valid");
    String data;
    if (picture) data = String(1, char(7)) + "TBitmap";
    AppendUInt32(data, uint32_t(bmp.size()));
    return data + bmp;
}

int Check(int argc, char** argv) {
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        try {
            TFormObject tree = ParseForm(ReadFile(argv[i]));
            // A form's own class is usually the program's and not known here: said, but not a failure.
            if (!GetClass(tree.ClassName))
                std::cerr << argv[i] << ": the root class " << tree.ClassName
                          << " is not registered; its own properties are not checked\n";
            CheckFormTree(tree);
        } catch (const Exception& e) {
            std::cerr << argv[i] << ": " << e.Message() << "\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// Loads the package as the IDE does and lets it register its components.
int Palette(const String& file) {
    void* package = dlopen(file.find('/') == String::npos ? ("./" + file).c_str() : file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!package) throw Exception("cannot load package " + file + ": " + dlerror());
    auto registerPackage = reinterpret_cast<void (*)()>(dlsym(package, PackageRegisterEntry));
    if (!registerPackage) throw Exception(file + " is not a package: it has no " + PackageRegisterEntry);
    registerPackage();
    for (const TPalettePage& page : ComponentPalette()) {
        std::cout << page.Name << "\n";
        for (const String& name : page.Classes) std::cout << "  " << name << "\n";
    }
    return 0;
}

int Run(int argc, char** argv) {
    String command = argc > 1 ? argv[1] : "";
    if (command == "check" && argc > 2) return Check(argc, argv);
    if (command == "palette" && argc == 3) return Palette(argv[2]);
    if (command == "tree" && argc == 3) {
        PrintTree(ParseForm(ReadFile(argv[2])), 0);
        return 0;
    }
    if (command == "render" && (argc == 4 || (argc == 6 && String(argv[4]) == "--size"))) {
        int width = 1024, height = 768;
        char end = 0;
        if (argc == 6 && (std::sscanf(argv[5], "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0)) {
            std::cerr << "kaform: --size " << argv[5] << ": expected WIDTHxHEIGHT\n";
            return 2;
        }
        RenderFormFile(ParseForm(ReadFile(argv[2])), argv[2], argv[3], {width, height});
        return 0;
    }
    bool picture = argc == 4 && String(argv[2]) == "--picture";
    if (command == "bmp2hex" && (argc == 3 || picture)) {
        TFormValue block;
        block.Kind = TFormValueKind::Binary;
        block.Text = BitmapData(ReadFile(argv[argc - 1]), picture);
        std::cout << FormatFormValue(block, 0) << "\n";
        return 0;
    }
    std::cerr << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Exception& e) {
        std::cerr << "kaform: " << e.Message() << "\n";
        return 1;
    }
}
