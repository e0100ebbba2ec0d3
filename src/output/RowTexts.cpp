#include "output/RowTexts.h"

#include "common/Text.h"

namespace tavo {

RowTexts TrimmedRowTexts(const StationTable& table, int row) {
    RowTexts texts;
    for (int column = 0; column < kTableColumns; ++column)
        texts[static_cast<std::size_t>(column)] = Trim(table.Cell(row, column));
    return texts;
}

}  // namespace tavo
