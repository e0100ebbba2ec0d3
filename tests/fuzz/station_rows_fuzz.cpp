// Station rows typed into the table, saved and loaded back. The input split at its zero bytes is
// typed key by key into S#, Dpt, FilV, Rb and Ra of row 1, then row 2, ... (a byte 8 is Backspace).
// Whatever was typed, the station file holds a line per row, and every row comes back field by
// field: S#, Dpt and FilV as typed (an empty one as 0), Rb and Ra as the file keeps them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzProgram.h"
#include "app/TableCommands.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/WhatsNextScreen.h"
#include "output/StationFile.h"
#include "output/StationSave.h"
#include "station/LoadStation.h"
#include "station/StationRows.h"
#include "station/StationTableOperations.h"

namespace {

constexpr int kColumns[] = {tavo::kColSample, tavo::kColDepth, tavo::kColFilV, tavo::kColRb, tavo::kColRa};
constexpr int kMostRows = 12;

void Fail(const char* what, int row, const std::string& detail) {
    std::fprintf(stderr, "station_rows_fuzz: row %d: %s: \"%s\"\n", row, what, detail.c_str());
    std::abort();
}

void TypeCell(tavo::Program& program, int row, int column, std::string_view keys) {
    program.station.table.SetCell(row, column, "");
    program.station.table.SetCurrentCell(row, column);
    for (char c : keys) {
        const std::string key = c == ' ' ? "Space" : c == '\b' ? "Backspace" : std::string(1, c);
        tavo::TypeIntoTable(program, key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavo::fuzz::FuzzProgram fuzz;
    tavo::Program& program = *fuzz.program;
    tavo::BuildWhatsNextScreen(program.screens.frmWhatsNext, program.configuration);
    fuzz.Write("drives/x/chl/chl007", "base\r\n");

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    int rows = 0;
    std::size_t from = 0;
    for (int row = 1; row <= kMostRows && from < input.size(); ++row) {
        for (int column : kColumns) {
            const std::size_t zero = std::min(input.find('\0', from), input.size());
            TypeCell(program, row, column,
                     input.substr(std::min(from, input.size()), zero - std::min(from, zero)));
            from = zero + 1;
        }
        program.station.table.SetCell(row, tavo::kColVial, std::to_string(20 + row));
        rows = row;
    }
    if (rows == 0) return 0;
    tavo::StationState& station = program.station;
    station.SampleCount = static_cast<short>(rows);
    station.CurrentRow = static_cast<short>(rows);
    tavo::StationTable typed = station.table;
    // A row whose S# reads 1 after the first starts the next station's file: only those before come back.
    int kept = rows;
    for (int row = 2; row <= rows; ++row)
        if (tavo::NumberOf(tavo::Trim(typed.Cell(row, tavo::kColSample))) == 1) {
            kept = row - 1;
            break;
        }
    if (!tavo::SaveStation(program).stationFileWritten) Fail("no station file", 0, "");

    tavo::ClearStation(program);
    std::string path = "X:\\chl\\chl007";
    if (!tavo::LoadStation(program, path)) Fail("not loaded again", 0, "");
    if (station.SampleCount != kept) Fail("another count of rows", station.SampleCount, "");
    for (int row = 1; row <= kept; ++row) {
        const auto cell = [&](const tavo::StationTable& table, int column) {
            return tavo::Trim(table.Cell(row, column));
        };
        for (int column : {tavo::kColSample, tavo::kColDepth, tavo::kColFilV})
            if (cell(station.table, column) != (cell(typed, column).empty() ? "0" : cell(typed, column)))
                Fail("a field not read back", row, cell(typed, column));
        for (int column : {tavo::kColRb, tavo::kColRa}) {
            const std::string stored = tavo::RestoreDecimalPoint(tavo::StoredReading(cell(typed, column)));
            if (cell(station.table, column) != stored)
                Fail("a reading not read back", row, cell(typed, column));
        }
    }
    return 0;
}
