#include "model/ModelStamp.h"

#include <cstring>
#include <string_view>

#include "model/Program.h"

namespace tavo {
namespace {

// Eight bytes at a time, each word mixed in by a multiply and a shift; a text's length goes in
// with its last word, so adjacent texts cannot trade characters unseen.
class Stamp {
public:
    void Add(std::string_view text) {
        const std::size_t n = text.size();
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) Mix(Word(text.data() + i, 8));
        Mix(Word(text.data() + i, n - i) ^ static_cast<std::uint64_t>(n) << 56);
    }
    void Add(long long number) { Mix(static_cast<std::uint64_t>(number)); }
    void Add(bool flag) { Mix(flag ? 1 : 2); }
    void Add(float number) { Add(static_cast<double>(number)); }
    void Add(double number) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        Mix(bits);
    }
    void Add(const Rgb& colour) {
        Add(static_cast<long long>(colour.red) << 16 | colour.green << 8 | colour.blue);
    }
    std::uint64_t Value() const { return m_hash; }

private:
    static std::uint64_t Word(const char* bytes, std::size_t count) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, count);
        return word;
    }
    void Mix(std::uint64_t word) {
        m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 29;
    }
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

void AddControl(Stamp& s, const Control& c) {
    s.Add(c.name);
    s.Add(static_cast<long long>(c.index) << 8 | static_cast<int>(c.kind));
    s.Add(c.text);
    s.Add(c.label);
    s.Add(c.toolTip);
    s.Add(c.labelToolTip);
    s.Add(static_cast<long long>(c.enabled | c.visible << 1 | c.checked << 2 | c.readOnly << 3 |
                                 c.multiLine << 4 | c.bold << 5 | c.selectAll << 6 | c.hasForeground << 7 |
                                 c.hasBackground << 8) |
          static_cast<long long>(c.fontSize) << 16);
    s.Add(c.foreground);
    s.Add(c.background);
    s.Add(static_cast<long long>(c.items.size()));
    for (const std::string& item : c.items) s.Add(item);
    s.Add(c.parent);
}

// A part's stamp as it was last taken, when nothing has been handed out for writing since.
// Only a stamp taken at rest keeps what it took: one taken while a handler or a pass runs may fall
// between the access that counted a change and the write itself.
template <class Take>
std::uint64_t Kept(const ChangeCount& changes, bool keep, const Take& take) {
    if (keep && changes.stamped && changes.stampedAt == changes.count) return changes.stamp;
    const std::uint64_t value = take();
    if (keep) {
        changes.stamp = value;
        changes.stampedAt = changes.count;
        changes.stamped = true;
    }
    return value;
}

std::uint64_t ControlStamp(const Control& control) {
    Stamp s;
    AddControl(s, control);
    return s.Value();
}

void AddScreen(Stamp& s, const Screen& screen, bool keep) {
    s.Add(screen.name);
    s.Add(screen.caption);
    s.Add(static_cast<long long>(screen.loaded | screen.visible << 1 | screen.modal << 2 |
                                 screen.hasBackground << 3));
    s.Add(screen.background);
    s.Add(screen.focus);
    s.Add(screen.defaultButton);
    s.Add(screen.cancelButton);
    const std::uint64_t controls = Kept(screen.changes, keep, [&] {
        Stamp c;
        c.Add(static_cast<long long>(screen.controls.size()));
        for (const Control& control : screen.controls)
            c.Add(static_cast<long long>(Kept(control.changes, keep, [&] { return ControlStamp(control); })));
        return c.Value();
    });
    s.Add(static_cast<long long>(controls));
}

// Most cells are empty: only the others go in, each with its place.
template <class Rows>
void AddCells(Stamp& s, const Rows& rows) {
    long long place = 0;
    for (const auto& row : rows)
        for (const std::string& cell : row) {
            if (!cell.empty()) {
                s.Add(place);
                s.Add(cell);
            }
            ++place;
        }
}

void AddShownTable(Stamp& s, const StationTable& table) {
    AddCells(s, table.cells);
    s.Add(static_cast<long long>(table.currentRow) << 8 | table.currentColumn);
}

void AddShownStation(Stamp& s, const StationState& station) {
    s.Add(static_cast<long long>(station.CurrentRow) << 32 |
          static_cast<long long>(station.SampleCount) << 16 | station.VialCounter);
    s.Add(station.ProcNumber);
    s.Add(station.saving);
}

void AddReader(Stamp& s, const ReaderState& reader) {
    for (const float slot : reader.ReadingRing) s.Add(slot);
    s.Add(static_cast<long long>(reader.RingIndex) << 16 | reader.ReadCount);
    s.Add(reader.RunningMean);
    s.Add(reader.RunningSd);
    s.Add(reader.LastRawText);
    s.Add(reader.OffscaleLimit);
    s.Add(reader.receiveBuffer);
    s.Add(static_cast<long long>(reader.ReadsToAverage) << 32 | reader.MinimumReads);
    s.Add(static_cast<long long>(reader.loopRunning | reader.portWasOpen << 1 | reader.portTroubleTold << 2));
    s.Add(static_cast<long long>(reader.ringLengthToldFor.value_or(-1)));
}

void AddRun(Stamp& s, const RunState& run) {
    s.Add(run.RunMode);
    s.Add(run.AwaitingRa);
    s.Add(run.SavedRb);
    s.Add(run.SavedRa);
    s.Add(run.RunBlank);
    s.Add(run.EndBlankValue);
    s.Add(run.ChartColour);
    s.Add(static_cast<long long>(run.LabOrCalRun | run.RaAboveRbAllowed << 1 | run.paused << 2));
    // Not the log line's time: no pass acts on it, and every tick of the log timer would be
    // followed by a pass that finds nothing to do.
    s.Add(static_cast<long long>(run.logIntervalMs));
    s.Add(run.pausedInstruction);
    s.Add(static_cast<long long>(run.selectedModeOption));
}

}  // namespace

ModelStamp StampOf(const Program& program) {
    const bool keep = program.eventDepth == 0 && program.modalDepth == 0 && !program.reader.passRunning;
    Stamp s;
    for (const Screen* screen : program.screens.All()) AddScreen(s, *screen, keep);
    const StationState& station = program.station;
    s.Add(static_cast<long long>(Kept(station.table.changes, keep, [&] {
        Stamp t;
        AddShownTable(t, station.table);
        return t.Value();
    })));
    AddShownStation(s, station);
    s.Add(static_cast<long long>(Kept(program.chart.changes, keep, [&] {
        Stamp c;
        for (const float bar : program.chart.values) c.Add(bar);
        c.Add(static_cast<long long>(program.chart.next));
        return c.Value();
    })));
    ModelStamp stamp;
    stamp.shown = s.Value();
    s.Add(static_cast<long long>(Kept(station.records.changes, keep, [&] {
        Stamp r;
        AddCells(r, station.records.fields);
        return r.Value();
    })));
    AddReader(s, program.reader);
    AddRun(s, program.run);
    s.Add(program.asked);
    s.Add(static_cast<long long>(program.ended) << 32 | program.exitCode);
    stamp.whole = s.Value();
    return stamp;
}

}  // namespace tavo
