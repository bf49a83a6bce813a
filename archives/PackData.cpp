// Writes the files of the setup's archives that come from the pack's registered classes: the register
// unit KAMain.cpp, the reference help file TARNIX.HLP and its contents file TarNix.cnt.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include "core/TypInfo.h"

namespace {

// The pack's classes by palette page, pages and classes in name order so the output never varies. The
// pack's pages are the "KA" ones; the framework's own controls sit on the others.
std::map<String, std::map<String, const TClassInfo*>> Pages() {
    // Both levels are std::map, so pages and then class names come out sorted. A class whose name
    // is already on its page replaces the earlier entry.
    std::map<String, std::map<String, const TClassInfo*>> pages;
    // rfind with position 0 tests only for a "KA " prefix, trailing space included, so "KA Third
    // Part" matches and the framework's pages do not.
    for (const TClassInfo* c : RegisteredClasses())
        if (c->PalettePage().rfind("KA ", 0) == 0) pages[c->PalettePage()][c->Name()] = c;
    return pages;
}

// Builds the type text that WriteHelp prints after a property's name. For an enumeration TMode
// with names A and B, it gives "TMode (A, B)"; for a set it gives "set of TMode (A, B)"; with no
// EnumInfo it gives just "enumeration" or "set of enumeration".
String KindText(const TPropInfo* p) {
    switch (p->Kind()) {
        // An Integer property with a named identifier kind is shown under that name rather than as
        // a plain Integer.
        case TPropKind::Integer: return p->IdentKind().empty() ? "Integer" : p->IdentKind();
        case TPropKind::Bool: return "Boolean";
        case TPropKind::Enumeration:
        case TPropKind::Set: {
            const TEnumInfo* e = p->EnumInfo();
            String text = p->Kind() == TPropKind::Set ? "set of " : "";
            text += e ? e->TypeName() : "enumeration";
            if (e) {
                text += " (";
                for (size_t i = 0; i < e->Names().size(); ++i) text += (i ? ", " : "") + e->Names()[i];
                text += ")";
            }
            return text;
        }
        case TPropKind::Float: return "Double";
        case TPropKind::String: return "String";
        case TPropKind::StringList: return "TStrings";
        case TPropKind::Object: return "object";
        case TPropKind::Component: return "component reference";
        case TPropKind::Binary: return "binary data";
        case TPropKind::Event: return "event";
    }
    // Reached only for a kind value outside the cases above, which then prints as an empty type.
    return "";
}

// The output is C++ source with one RegisterComponents call per page. KAThird's class, for
// example, gives: RegisterComponents("KA Third Part", {"TKALed"});
void WriteRegisterUnit(std::ostream& out) {
    out << "// KAMain: the package's register unit; it puts the pack's components on their palette pages.\n"
           "// Generated from the classes the pack registers.\n"
           "#include \"KAMain.h\"\n#include \"core/Palette.h\"\n\nnamespace KAMain {\n\nvoid Register() {\n";
    for (const auto& [page, classes] : Pages()) {
        out << "    RegisterComponents(\"" << page << "\", {";
        bool first = true;
        // The comma operator clears first after the first name is written, so ", " goes only
        // between names.
        for (const auto& entry : classes) out << (first ? "" : ", ") << "\"" << entry.first << "\"", first = false;
        out << "});\n";
    }
    out << "}\n\n}  // namespace KAMain\n";
}

// The reference: one topic per class, its ancestry and its published properties and events.
void WriteHelp(std::ostream& out) {
    // Lines end in \r\n; main opens the file in binary mode, so they are written exactly as given.
    out << "TarNix Pack - Component Reference\r\n=================================\r\n\r\n";
    for (const auto& [page, classes] : Pages()) {
        out << "Palette page \"" << page << "\"\r\n\r\n";
        for (const auto& [name, info] : classes) {
            // The underline has as many dashes as the class name has characters.
            out << name << "\r\n" << String(name.size(), '-') << "\r\n";
            String ancestry;
            // Walks from the nearest parent upward, so TKALed's list begins with TGraphicControl.
            // A class with no parent prints no ancestry line.
            for (const TClassInfo* p = info->Parent(); p; p = p->Parent()) ancestry += (ancestry.empty() ? "" : " > ") + p->Name();
            if (!ancestry.empty()) out << "Inherits from: " << ancestry << "\r\n";
            String events;
            out << "Properties:\r\n";
            // Events are collected here and printed after all properties. The Properties heading
            // is written even for a class that has none.
            for (const TPropInfo* prop : info->Properties()) {
                if (prop->Kind() == TPropKind::Event) events += "  " + prop->Name() + "\r\n";
                else out << "  " << prop->Name() << ": " << KindText(prop) << "\r\n";
            }
            if (!events.empty()) out << "Events:\r\n" << events;
            out << "\r\n";
        }
    }
}

void WriteContents(std::ostream& out) {
    // Contents levels: 1 is the title, 2 is each palette page and 3 is each class, with the class
    // name used as both the entry text and the topic after "=".
    out << ":Base TARNIX.HLP\r\n:Title TarNix Pack Help\r\n1 TarNix Pack Components\r\n";
    for (const auto& [page, classes] : Pages()) {
        out << "2 " << page << "\r\n";
        for (const auto& entry : classes) out << "3 " << entry.first << "=" << entry.first << "\r\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s kamain|help|contents FILE\n", argv[0]);
        return 2;
    }
    String what = argv[1];
    std::ofstream out(argv[2], std::ios::binary);
    if (what == "kamain") WriteRegisterUnit(out);
    else if (what == "help") WriteHelp(out);
    else if (what == "contents") WriteContents(out);
    else return 2;
    // The stream tests false if opening or any write failed, which gives exit code 1.
    return out ? 0 : 1;
}
