#include "station/SplitFields.h"

namespace tavo {

int SplitFields(StationRecords& records, std::string_view line, int row) {
    if (row < 0 || row >= kRecordRows) return -1;
    auto& fields = records.fields[static_cast<std::size_t>(row)];
    int field = 0;
    bool started = false;  // leading blanks start no field
    char previous = ' ';
    for (char c : line) {
        if (c != ' ') {
            if (field < kRecordFields) fields[static_cast<std::size_t>(field)] += c;
            started = true;
        } else if (started && previous != ' ') {
            ++field;
        }
        previous = c;
    }
    return field;
}

int CountFields(std::string_view line) {
    int count = 0;
    char previous = ' ';
    for (char c : line) {
        if (c != ' ' && previous == ' ') ++count;
        previous = c;
    }
    return count;
}

}  // namespace tavo
