#pragma once
// A fresh program for a test: the platform replaced as PlatformFixture does, the units' start
// values in its temporary application folder and, on request, the seven windows. Everything
// replaced for the test is put back when it ends.

#include "platformfixture.h"

namespace testsupport {

// Shows the main window and returns once its first-show sequence has run.
void showMainWindow();

class AppFixture : public PlatformFixture {
public:
    explicit AppFixture(bool withWindows = true);
    ~AppFixture();

private:
    bool m_windows;
};

} // namespace testsupport
