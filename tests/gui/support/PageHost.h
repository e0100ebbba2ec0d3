#pragma once

#include "common/QuietHost.h"

namespace tavo::testing {

// A host with nothing behind it, for building pages from the core alone; its clock is fixed.
class PageHost : public QuietHost {
public:
    DateTime Now() override { return DateTime{2007, 7, 10, 19, 15, 30}; }
};

}  // namespace tavo::testing
