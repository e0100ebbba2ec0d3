#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Text as an HTML page shows it unchanged: "&", "<" and ">" become their character references, so
// a station name or a comment cannot add markup to a report; a control character becomes a blank.
std::string EscapeHtml(std::string_view text);

}  // namespace tavo
