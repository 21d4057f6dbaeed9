#pragma once

// One installer per logon.

namespace installer {

// True when this process is the first installer of the logon (the named semaphore
// "OrbelInstallDlg" is new, or could not be made at all); its handle stays open until the
// process ends. Otherwise brings the first installer's window (the one carrying the window
// property "OrbelInstallDlg") to the foreground, restored if minimised, and returns false.
bool CheckSingleInstance();

}  // namespace installer
