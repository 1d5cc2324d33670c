#pragma once
// Sorvanta's helper programs (the settings dialog) are installed with it: in the build tree beside
// the program, once installed in <libexec>/sorvanta. A helper runs in place of this process, so
// whoever started Sorvanta (a screen-saver host, the desktop's menu) still waits on the same
// process and gets the helper's exit code.
#include <string>
#include <vector>

namespace process {

// Replaces this process with the helper `name`, given `args` after its own name. It is looked for
// in the installed place first (../libexec/sorvanta from the program's folder), then beside the
// program. SIGTERM, SIGINT and SIGHUP are held back across the replacement and reach the helper
// once it has installed its own handlers (InstallStopHandlers lets them through). Returns only when
// nothing was run: an empty text when a stop had been requested before, else the reason
// ("<path>: No such file or directory").
std::string RunHelperInstead(const std::string& name, const std::vector<std::string>& args);

// Where the helper `name` is looked for, in that order (the installed place, then beside the
// program); empty when the program's own folder is unknown (/proc is not mounted).
std::vector<std::string> HelperPlaces(const std::string& name);

}  // namespace process
