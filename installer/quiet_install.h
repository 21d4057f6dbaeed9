#pragma once

// The quiet install ("/q") without the dialog's window.

#include "platform/platform.h"

namespace installer {

// Sets up what the dialog's initialisation would (default target folder, classification of
// Windows) and runs the whole install sequence on the calling thread. Returns the process exit
// code, 0 whatever the installation did.
int RunQuietInstall(platform::Platform& platform);

}  // namespace installer
