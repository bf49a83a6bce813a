// Every registered component class, freshly created, writes only properties that have no
// declared default: a written property with a default means constructor and declaration disagree.
#include <gtest/gtest.h>
#include "core/TypInfo.h"
#include "streaming/FormWriter.h"

namespace {

// Components may insist on a form as owner; use one when the UI layer registers it.
std::unique_ptr<TComponent> MakeOwner() {
    if (const TClassInfo* form = GetClass("TForm"); form && form->CanCreate()) {
        try {
            return std::unique_ptr<TComponent>(form->Create(nullptr));
        } catch (const Exception&) {
        }
    }
    return std::make_unique<TComponent>(nullptr);
}

const TPropInfo* Resolve(TObject* instance, const String& dotted) {
    size_t dot = dotted.find('.');
    const TPropInfo* prop = GetPropInfo(instance, dotted.substr(0, dot));
    if (!prop || dot == String::npos) return prop;
    return Resolve(prop->GetObject(instance), dotted.substr(dot + 1));
}

TEST(RegisteredClasses, FreshComponentsWriteOnlyAlwaysStoredProperties) {
    std::unique_ptr<TComponent> owner = MakeOwner();
    int checked = 0;
    for (const TClassInfo* info : RegisteredClasses()) {
        if (!info->CanCreate()) continue;
        std::unique_ptr<TComponent> component;
        try {
            component.reset(info->Create(owner.get()));
        } catch (const Exception& e) {
            ADD_FAILURE() << info->Name() << " cannot be created on a form: " << e.Message();
            continue;
        }
        for (const TFormProperty& p : WriteComponentToTree(component.get()).Properties) {
            const TPropInfo* prop = Resolve(component.get(), p.Name);
            ASSERT_NE(prop, nullptr) << info->Name() << " writes " << p.Name << ", which it cannot read";
            EXPECT_FALSE(prop->HasDefault()) << info->Name() << "." << p.Name << " is created as "
                                             << FormatFormValue(p.Value, 0) << ", not as its declared default";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
