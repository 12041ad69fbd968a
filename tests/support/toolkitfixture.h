#pragma once
// The platform replaced as PlatformFixture does, and the toolkit's units given their start values
// in the test's folder, for tests of the toolkit that need no more of the program.

#include "kytmisc.h"
#include "kytsounds.h"
#include "platformfixture.h"

namespace testsupport {

class ToolkitFixture : public PlatformFixture {
public:
    ToolkitFixture()
    {
        kytmisc::initialization(appDir());
        kytsounds::initialization();
    }
};

} // namespace testsupport
