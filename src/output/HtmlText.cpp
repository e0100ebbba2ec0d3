#include "output/HtmlText.h"

#include "common/Text.h"

namespace tavo {

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // A control byte (ESC, FF, ...) from a CTD or base file is no character of a page.
    for (const char c : BlankControlCharacters(text)) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace tavo
