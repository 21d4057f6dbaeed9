/*
 * Runs the whole installation without a window: a recording view stands in for the dialog, and the
 * installation's result never reaches the exit code.
 */
#include "installer/quiet_install.h"

#include "installer/install_steps.h"
#include "installer/install_view.h"

namespace installer {

int RunQuietInstall(platform::Platform& platform) {
    RecordingInstallView view;
    InstallSteps steps(platform, view);
    steps.SetDefaultTargetFolder();
    steps.CheckSystem();
    steps.RunInstall();
    return 0;
}

}  // namespace installer
