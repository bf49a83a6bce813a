/*
 * Reads the setup's own command-line options into TUnattendedOptions and runs the installation
 * without the wizard's windows. TakeUnattendedOptions removes the options it recognises from args
 * and leaves argv[0] and every other argument in their order. A bad value throws EUsageError.
 * RunUnattended checks the prerequisites, the folder and the group, then sets the same wizard
 * controls the pages would have set. It runs InstallArchives and then FinishInstall, and turns the
 * outcome into an exit status.
 */
#include "Unattended.h"
#include "SetupLog.h"
#include "Unit1.h"
#include "Unit2.h"
#include "core/SysUtils.h"
#include "platform/CommandLine.h"
#include "ui/ComCtrls.h"

const char* const UnattendedUsage =
    "Setup options:\n"
    "  --unattended          install without windows; progress and errors go to standard output\n"
    "  --dir FOLDER          the installation folder (default \"c:\\Program Files\\KA Pack\")\n"
    "  --group NAME          the program group below the Start menu's Programs (default KAPack)\n"
    "  --type TYPE           client-server, standard or professional (or 0, 1, 2; default client-server)\n"
    "  --components LIST     comma-separated, of pack, help, demo, thirdpart, tips, sliders (or 0-5);\n"
    "                        default all\n"
    "  --icons yes|no        create the program group's shortcuts (default yes)\n"
    "  --register-package yes|no   compile the package and register it with the IDE (default yes)\n"
    "  --register-help yes|no      register the help file with the IDE (default yes)\n"
    "  --log FILE            also write the progress and errors to FILE\n";

namespace {

// Accepts yes/no, 1/0 or true/false in any letter case; any other value is a usage error that
// names the option.
bool YesNo(const String& option, const String& value) {
    String v = LowerCase(value);
    if (v == "yes" || v == "1" || v == "true") return true;
    if (v == "no" || v == "0" || v == "false") return false;
    throw EUsageError(option + " takes yes or no, not \"" + value + "\"");
}

// A value matches either a name or that name's position written as a decimal. For --type, both
// "standard" and "1" give 1. Blanks are trimmed and letter case is ignored.
int Index(const String& option, const String& value, std::initializer_list<const char*> names) {
    String v = LowerCase(Trim(value));
    int i = 0;
    for (const char* name : names) {
        if (v == name || v == IntToStr(i)) return i;
        ++i;
    }
    throw EUsageError(option + ": unknown value \"" + value + "\"");
}

}  // namespace

TUnattendedOptions TakeUnattendedOptions(std::vector<String>& args) {
    TUnattendedOptions o;
    // rest starts with argv[0], when there is one, so the program name survives; the reader sees
    // only the arguments after it.
    std::vector<String> rest(args.begin(), args.begin() + (args.empty() ? 0 : 1));
    TArgs reader(std::vector<String>(args.begin() + rest.size(), args.end()));
    String value;
    while (!reader.AtEnd()) {
        if (reader.Flag("--unattended")) o.Enabled = true;
        else if (reader.Value("--dir", value)) o.Directory = value;
        else if (reader.Value("--group", value)) o.Group = value;
        else if (reader.Value("--type", value)) o.InstallType = Index("--type", value, {"client-server", "standard", "professional"});
        else if (reader.Value("--components", value)) {
            // Each --components option replaces the default all-on set rather than adding to it,
            // so a later one overrides an earlier one.
            for (bool& c : o.Components) c = false;
            size_t start = 0;
            // The "<=" lets an empty item after a trailing comma be read, and empty items are
            // skipped. For example, "pack, demo" yields "pack" and " demo", which set indices 0
            // and 2.
            while (start <= value.size()) {
                size_t comma = value.find(',', start);
                String item = value.substr(start, comma == String::npos ? String::npos : comma - start);
                if (!Trim(item).empty())
                    o.Components[Index("--components", item, {"pack", "help", "demo", "thirdpart", "tips", "sliders"})] = true;
                if (comma == String::npos) break;
                start = comma + 1;
            }
            bool any = false;
            for (bool c : o.Components) any = any || c;
            // A list made only of commas or blanks would install nothing, so it is refused.
            if (!any) throw EUsageError("--components names no component");
        } else if (reader.Value("--icons", value)) o.Icons = YesNo("--icons", value);
        else if (reader.Value("--register-package", value)) o.RegisterPackage = YesNo("--register-package", value);
        else if (reader.Value("--register-help", value)) o.RegisterHelp = YesNo("--register-help", value);
        else if (reader.Value("--log", value)) o.LogFile = value;
        else rest.push_back(reader.Next());
    }
    // args is replaced only after every option parsed; when an EUsageError is thrown, args keeps
    // its original contents.
    args = rest;
    return o;
}

int RunUnattended(TForm2* form, const TUnattendedOptions& o) {
    // The same prerequisite check the splash window makes. A failure here gives status 1.
    String error = PrerequisiteError();
    if (!error.empty()) {
        SetupError(error);
        return 1;
    }
    // These checks run before anything is written, which is why their failures give status 2.
    if (!TKASelectDir::AcceptableDestination(o.Directory)) {
        SetupError("The folder \"" + o.Directory + "\" cannot take the installation: give a full path inside the prefix's "
                   "drives, of names a file can have, that is not a system folder");
        return 2;
    }
    if (!TKASelectGroup::AcceptableGroup(o.Group)) {
        SetupError("The group \"" + o.Group + "\" does not name a folder below the Programs folder");
        return 2;
    }
    form->KASelectDir1->SetDirectory(TKASelectDir::FoldedDestination(o.Directory));
    form->KASelectGroup1->SetGroup(o.Group);
    // The group page's directory is built from the Programs folder plus the group name, as a
    // nested group like "Tools\KA" needs.
    form->KASelectGroup1->SetDirectory(form->KADirectories1->Programs() + "\\" + o.Group);
    form->KAInstallType1->SetItemIndex(o.InstallType);
    TListItems* items = form->KACompoInstall1->Items();
    // At most six components are set, and never more than the list holds.
    for (int i = 0; i < items->Count() && i < 6; ++i) items->Item(i)->SetChecked(o.Components[i]);
    form->KAFinishInstall1->SetChecked1(o.Icons);
    form->KAFinishInstall1->SetChecked2(o.RegisterPackage);
    form->KAFinishInstall1->SetChecked3(o.RegisterHelp);
    // FinishInstall runs only when the archives installed. An error reported by SetupError during
    // an otherwise successful run, such as a package that failed to compile, still gives status 1.
    bool ok = form->InstallArchives() && form->FinishInstall();
    return ok && SetupErrorCount() == 0 ? 0 : 1;
}
