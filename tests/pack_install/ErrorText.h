// The message of the exception an action raises, for tests that compare the texts users see.
#pragma once
#include "core/SysUtils.h"

template <class F>
String ErrorOf(F&& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(nothing raised)";
}
