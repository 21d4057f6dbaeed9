#include "setup/run_outcome.h"

namespace setup {

void RunOutcome::Fail(FailedStep step) {
    if (failed_step_ == FailedStep::kNone)
        failed_step_ = step;
}

void RunOutcome::RequireRestart() {
    restart_needed_ = true;
}

unsigned RunOutcome::ExitCode() const {
    if (failed_step_ == FailedStep::kNotInstalled)
        return kExitNotInstalled;
    if (failed())
        return kExitFailed;
    return restart_needed_ ? kExitRestartNeeded : kExitSuccess;
}

DpinstResult ReadDpinstExitCode(uint32_t code) {
    DpinstResult result;
    result.package_refused = (code & 0x80000000u) != 0;
    result.restart_needed = (code & 0x40000000u) != 0;
    return result;
}

}  // namespace setup
