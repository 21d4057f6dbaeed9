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
    if (failed_step_ == FailedStep::kAlreadyRunning)
        return kExitAlreadyRunning;
    if (failed())
        return kExitFailed;
    return restart_needed_ ? kExitRestartNeeded : kExitSuccess;
}

void RunOutcome::RecordDpinstExitCode(uint32_t code) {
    // The high byte carries DPInst's flags: 0x80 for a package that could not be installed (or
    // removed), 0x40 for a restart that is needed.
    if (code & 0x80000000u)
        Fail(FailedStep::kDriverRefused);
    if (code & 0x40000000u)
        RequireRestart();
}

}  // namespace setup
