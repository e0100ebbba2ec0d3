/*
 * Reads and writes the calibration sheet, a text file the analyst edits by hand. Each line is
 * stripped of its comment and then goes one of two ways: a leading digit makes it a standard of
 * the run, anything else a key with its value. Parsing stops at the first mistake, with a message
 * that names the line and often the correct form. The writer produces the same format, so its
 * lines can be read back once the rows are filled in.
 */
#include "calibration/CalibrationSheet.h"

#include <cctype>
#include <charconv>
#include <set>

#include "common/Text.h"

namespace tavo {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: tolower is undefined for a negative char, which letters beyond ASCII can
    // be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool AllDigits(std::string_view text) {
    // Empty text is not a number; this also makes ",5" and "5," fail the decimal comma test.
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "0,652" or "2,5": digits, one comma, digits.
bool LooksLikeDecimalComma(std::string_view text) {
    const std::size_t comma = text.find(',');
    // Exactly one comma is wanted, so "1,2,3" does not pass.
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return false;
    std::string_view whole = text.substr(0, comma);
    if (!whole.empty() && (whole[0] == '-' || whole[0] == '+')) whole.remove_prefix(1);
    return AllDigits(whole) && AllDigits(text.substr(comma + 1));
}

std::string At(int line) {
    return "line " + std::to_string(line) + " of the sheet: ";
}

std::string DecimalComma(int line, std::string_view text) {
    return At(line) + "\"" + std::string(text) + "\" has a decimal comma; write the decimal point \"" +
           ReplaceAll(std::string(text), ",", ".") + "\"";
}

std::vector<std::string> CommaFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = line.find(',', from);
        // Empty fields are kept, also after a last comma: "3," gives "3" and "", which lets
        // ParseStandard say that the concentration is absent.
        fields.push_back(Trim(line.substr(from, comma == std::string_view::npos ? line.npos : comma - from)));
        if (comma == std::string_view::npos) return fields;
        from = comma + 1;
    }
}

// key = value, the key lower-cased; nothing when the text holds no "=".
std::optional<std::pair<std::string, std::string>> KeyValue(std::string_view text) {
    // Only the first "=" divides, so a reason may contain further ones.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::pair{Lower(Trim(text.substr(0, equals))), Trim(text.substr(equals + 1))};
}

// Reads the fields in order: row, then concentration, dilution or blank, then the exclusions. On
// failure it fills the error and returns false, and the half-filled standard must be dropped.
bool ParseStandard(const std::vector<std::string>& fields, int line, SheetStandard& s, std::string& error) {
    const std::optional<double> row = StrictNumber(fields[0]);
    // Comparing with the value cut to an integer refuses fractions: 2.5 becomes 2 and no longer
    // matches.
    if (!row || *row < 1 || *row != static_cast<int>(*row)) {
        error = At(line) + "\"" + fields[0] + "\" is not a row number of the run";
        return false;
    }
    s.row = static_cast<int>(*row);
    s.line = line;
    if (fields.size() < 2 || fields[1].empty()) {
        error = At(line) + "row " + std::to_string(s.row) +
                " has no concentration: give it in ug/L, as \"dilution = D\" or as \"blank\"";
        return false;
    }
    // A field that is only digits after the concentration is the rest of a decimal comma.
    if (fields.size() > 2 && AllDigits(fields[2])) {
        // "3, 0,652" arrives here as "3", "0" and "652". Without this test the 0 would be refused
        // with a less helpful message, and "2,5" would be taken as 2 with a stray field.
        error = DecimalComma(line, fields[1] + "," + fields[2]);
        return false;
    }
    const std::string what = Lower(fields[1]);
    // Exactly one of blank, dilution and concentration gets set; the writer relies on the same
    // three forms.
    if (what == "blank") {
        s.blank = true;
    } else if (const auto kv = KeyValue(fields[1])) {
        const std::optional<double> d = StrictNumber(kv->second);
        if (kv->first != "dilution" || !d || *d <= 0) {
            error = At(line) + "\"" + fields[1] + "\" is no concentration: write \"dilution = D\" with D above 0";
            return false;
        }
        s.dilution = d;
    } else {
        const std::optional<double> c = StrictNumber(fields[1]);
        if (!c || *c <= 0) {
            error = At(line) + "\"" + fields[1] + "\" is no concentration in ug/L above 0";
            return false;
        }
        s.concentration = c;
    }
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const auto kv = KeyValue(fields[i]);
        const std::string key = kv ? kv->first : Lower(fields[i]);
        // A bare "exclude" is allowed and gets a standard reason, because a reason that is not
        // empty is what marks the exclusion.
        const std::string why = kv && !kv->second.empty() ? kv->second : "excluded by hand";
        if (key == "exclude") {
            s.excluded = why;
        } else if (key == "exclude tau") {
            s.excludedTau = why;
        } else {
            error = At(line) + "\"" + fields[i] + "\" is not understood: write \"exclude = why\" or \"exclude tau = why\"";
            return false;
        }
    }
    return true;
}

bool ParseKey(const std::string& key, const std::string& value, int line, CalibrationSheet& sheet,
              std::string& error) {
    if (key == "date") {
        // The date is kept as typed, without a check of its form.
        sheet.date = value;
        return true;
    }
    // One of the two pointers is set for a known key: target for values that may be absent, plain
    // for those that always have a number.
    std::optional<double>* target = nullptr;
    double* plain = nullptr;
    if (key == "a664") target = &sheet.a664;
    else if (key == "a750") target = &sheet.a750;
    else if (key == "a647") target = &sheet.a647;
    else if (key == "a630") target = &sheet.a630;
    else if (key == "bandwidth_nm") target = &sheet.bandwidthNm;
    else if (key == "path_cm") plain = &sheet.pathCm;
    else if (key == "coefficient") plain = &sheet.coefficient;
    else {
        error = At(line) + "the key \"" + key +
                "\" is unknown (a664, a750, a647, a630, path_cm, coefficient, bandwidth_nm, date)";
        return false;
    }
    // The writer puts out absent values as "a647 = ", so an empty one must pass. An empty path or
    // coefficient goes on and is refused as no number.
    if (value.empty() && target) return true;  // an optional value left empty
    // Tested before the conversion, which would also refuse "0,652" but could not say why.
    if (LooksLikeDecimalComma(value)) {
        error = DecimalComma(line, value);
        return false;
    }
    const std::optional<double> number = StrictNumber(value);
    if (!number) {
        error = At(line) + key + " = \"" + value + "\" is not a number";
        return false;
    }
    // Path and coefficient are divisors in the primary standard's formula, so zero and negative
    // values are refused.
    if (plain && *number <= 0) {
        error = At(line) + key + " must be above 0, not " + value;
        return false;
    }
    if (target) *target = number;
    else *plain = *number;
    return true;
}

}  // namespace

std::optional<double> StrictNumber(std::string_view text) {
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    double value = 0;
    // from_chars takes no leading plus sign, so it is stepped over. Unlike strtod it ignores the
    // locale, and the decimal point holds everywhere.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, t.data() + t.size(), value);
    // The number must use up the whole text: "0.5x" is refused, not read as 0.5.
    if (error != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

SheetParse ParseCalibrationSheet(const std::vector<std::string>& lines) {
    SheetParse result;
    CalibrationSheet sheet;
    std::set<int> rows;
    int number = 0;
    for (const std::string& raw : lines) {
        ++number;
        // A "#" begins a comment anywhere in the line; without one, find gives npos and substr
        // keeps the whole line.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        // Keys begin with a letter, so the first character is enough to decide. A line such as
        // "-1, 5" goes the key way and is refused for its lack of "=".
        const bool isStandard = std::isdigit(static_cast<unsigned char>(line[0]));
        if (!isStandard) {
            const auto kv = KeyValue(line);
            if (!kv) {
                result.error = At(number) + "\"" + line + "\" is neither \"key = value\" nor \"row, concentration\"";
                return result;
            }
            if (!ParseKey(kv->first, kv->second, number, sheet, result.error)) return result;
            continue;
        }
        SheetStandard standard;
        if (!ParseStandard(CommaFields(line), number, standard, result.error)) return result;
        // insert reports whether the row was new; a second line for the same row would leave open
        // which one counts.
        if (!rows.insert(standard.row).second) {
            result.error = At(number) + "row " + std::to_string(standard.row) + " is given twice";
            return result;
        }
        sheet.standards.push_back(standard);
    }
    // The sheet is handed over only after every line has passed, so an error never comes with a
    // partial sheet.
    result.sheet = std::move(sheet);
    return result;
}

std::string SheetNumber(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);  // shortest that reads back
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::vector<std::string> CalibrationSheetLines(const CalibrationSheet& sheet, std::string_view procNumber) {
    std::vector<std::string> lines = {
        "# TAvo calibration sheet of CAL run " + std::string(procNumber) + ".",
        "# The primary standard: absorbances on the spectrophotometer (A750 is the baseline), the cell's",
        "# path length in cm, the solvent's extinction coefficient (L/g/cm; 87.67 for 90 % acetone),",
        "# the bandwidth in nm and the date (yyyy-mm-dd). A647 and A630 give the trichromatic check.",
    };
    // An absent value keeps its key with nothing after the "=", so the analyst sees where to fill
    // it in.
    const auto optional = [&](const char* key, const std::optional<double>& value) {
        lines.push_back(std::string(key) + " = " + (value ? SheetNumber(*value) : std::string()));
    };
    optional("a664", sheet.a664);
    optional("a750", sheet.a750);
    optional("a647", sheet.a647);
    optional("a630", sheet.a630);
    lines.push_back("path_cm = " + SheetNumber(sheet.pathCm));
    lines.push_back("coefficient = " + SheetNumber(sheet.coefficient));
    optional("bandwidth_nm", sheet.bandwidthNm);
    lines.push_back("date = " + sheet.date);
    lines.push_back("# One line per row of the run: \"row, concentration\" in ug/L, \"row, dilution = D\" (the");
    lines.push_back("# primary standard diluted D times) or \"row, blank\"; then \", exclude = why\" leaves the");
    lines.push_back("# point out of F and tau, \", exclude tau = why\" out of tau only.");
    for (const SheetStandard& s : sheet.standards) {
        std::string line = std::to_string(s.row) + ", ";
        // With none of the three set, the line ends after the comma. ParseStandard refuses such a
        // row until a concentration is filled in.
        if (s.blank) line += "blank";
        else if (s.dilution) line += "dilution = " + SheetNumber(*s.dilution);
        else if (s.concentration) line += SheetNumber(*s.concentration);
        // The comma separates fields, so one inside a reason becomes a semicolon; otherwise the
        // rest of the reason would be read as another option and refused.
        if (!s.excluded.empty()) line += ", exclude = " + ReplaceAll(s.excluded, ",", ";");
        if (!s.excludedTau.empty()) line += ", exclude tau = " + ReplaceAll(s.excludedTau, ",", ";");
        lines.push_back(line);
    }
    return lines;
}

std::string CalibrationSheetPath(std::string_view cruiseCode, std::string_view procNumber) {
    std::string cruise = Trim(cruiseCode);
    // Other characters become underscores, so that a slash or space in the cruise code cannot
    // alter the path: "AB 1/2" gives "AB_1_2". The run number is added unchanged.
    for (char& c : cruise)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return "c:\\tavo\\calibrations\\" + cruise + "_" + std::string(procNumber) + ".cal";
}

}  // namespace tavo
