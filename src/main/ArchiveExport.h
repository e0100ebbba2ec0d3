#pragma once

#include <iosfwd>
#include <string>

namespace tavo {

// tavo --export seabass|odv|section: writes one archive file of the configured cruise from its
// cruise database, into the data folder of tavo.cfg or into outFolder (a native folder, made when
// missing), and says what it wrote on out, problems on err. The exit code: 0 written, 1 not.
int RunArchiveExport(const std::string& kind, const std::string& homeOption, const std::string& drivesOption,
                     const std::string& outFolder, std::ostream& out, std::ostream& err);

}  // namespace tavo
