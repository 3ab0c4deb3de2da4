#pragma once

#include <signal.h>

#include <string>

namespace lumora::test {

// Arms a fault in this process (meant for a forked child): the first write()
// of more than one byte to a file whose path contains `name` writes half of
// its bytes, and then the process is sent `signal` (SIGKILL: a crash elsewhere
// or a power cut; SIGTERM, SIGINT, SIGHUP: a user or the system ending the
// run), whose action is first reset to the default.
void kill_in_write_of(const std::string& name, int signal = SIGKILL);

}  // namespace lumora::test
