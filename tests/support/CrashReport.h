#pragma once

namespace testsupport {

// Has a test process that a fatal signal ends (an abort, a bad access)
// write, before it ends, which test was running and the stack of the
// thread that took the signal, to the standard error. A suite run whole
// prints little else when it passes, so the report is what its log shows.
// Where a sanitizer reports bad accesses itself, only an abort is reported.
void ReportCrashes();

} // namespace testsupport
