// Every file operation of a save failing in turn, the cruise database's own included: the station
// must keep a whole station file, and the database the old station or the new one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "common/FileCalls.h"
#include "cruisedb/CheckedVfs.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/Sqlite.h"
#include "model/AquireScreen.h"
#include "model/WhatsNextScreen.h"
#include "output/StationSave.h"
#include "support/FakeHost.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

// The machine's calls, counted; from call number failAt on they fail once (a disk that comes back)
// or for good (the program killed there: nothing after it reaches the disk, nothing is cleaned up).
class CountedCalls : public FileCalls {
public:
    long failAt = 0;  // 0: none fails
    bool forGood = false;
    long count = 0;

    int OpenForAppend(const fs::path& file) override { return Fails() ? -1 : FileCalls::OpenForAppend(file); }
    int CreateForAppend(const fs::path& file) override {
        return Fails() ? -1 : FileCalls::CreateForAppend(file);
    }
    int CreateNew(const fs::path& file) override { return Fails() ? -1 : FileCalls::CreateNew(file); }
    std::int64_t Write(int descriptor, const char* data, std::size_t size) override {
        return Fails() ? -1 : FileCalls::Write(descriptor, data, size);
    }
    bool Truncate(int descriptor, std::int64_t size) override {
        return !Fails() && FileCalls::Truncate(descriptor, size);
    }
    bool SyncData(int descriptor) override { return !Fails() && FileCalls::SyncData(descriptor); }
    bool Sync(int descriptor) override { return !Fails() && FileCalls::Sync(descriptor); }
    bool Rename(const fs::path& from, const fs::path& to) override {
        return !Fails() && FileCalls::Rename(from, to);
    }
    bool Remove(const fs::path& file) override { return !Fails() && FileCalls::Remove(file); }
    bool Link(const fs::path& from, const fs::path& to) override {
        return !Fails() && FileCalls::Link(from, to);
    }
    bool Passes() { return !Fails(); }  // one of the cruise database's calls

private:
    bool Fails() {
        ++count;
        return failAt > 0 && (forGood ? count >= failAt : count == failAt);
    }
};

constexpr const char* kOld =
    "93.3 70.0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n005   2 0.00987 2.011\r\n"
    "2 07    3  138 8 \r\n2 08    3  138 8 \r\n";

// Station 004, saved before into the cruise database and its backup copy.
CruiseStation StationBefore() {
    CruiseStation s;
    s.cruise = "0707SL";
    s.procNumber = "004";
    s.cast = 1;
    s.lineStation = "93.3 65.0";
    CruiseSampleRow row;
    row.row = 1;
    row.vial = "11";
    row.bottle = "05";
    row.depthM = 10;
    row.rb = 0.8;
    row.ra = 0.4;
    s.samples = {row};
    return s;
}

// Station 005 measured (two samples), printer and database output on; its second save. With
// stationBefore, the database and its copy hold station 004 already.
struct Station {
    explicit Station(std::shared_ptr<CountedCalls> calls, bool stationBefore = false)
        : calls(calls), program(host, TextFiles(PathMapper(home.path, home.path / "drives"), calls)) {
        unsetenv(kCruiseDatabaseVariable);
        if (stationBefore) {
            auto db = OpenCruiseDatabase(home.path / "cruises/0707SL.sqlite");
            WriteCruiseStations(*db, {StationBefore()});
            fs::create_directories(home.path / "drives/x/backup");
            CopyCruiseDatabase(*db, home.path / "drives/x/backup/0707SL.sqlite");
        }
        SetCruiseFileCallCheck([counted = calls.get()] { return counted->Passes(); });
        home.Write("drives/x/chl/chl005", kOld);
        home.Write("drives/x/chl/chl005Base", kOld);
        home.Write("drives/x/backup/.keep", "");
        home.Write("tavo.cfg", "0707SL\r\n");
        BuildAquireScreen(program.screens.frmAquire);
        program.configuration.lines[36] = "01";
        program.configuration.lines[37] = "01";
        BuildWhatsNextScreen(program.screens.frmWhatsNext, program.configuration);
        SharedValues& shared = program.shared;
        shared.DataPath = "X:\\chl\\";
        shared.BackupDir = "X:\\backup\\";
        shared.CruiseCode = "0707SL";
        StationState& s = program.station;
        s.ProcNumber = "005";
        s.BaseFilePath = "X:\\chl\\chl005";
        s.ReportPath = "X:\\chl\\chl005.prn";
        s.ChldbPath = "X:\\chl\\0707SLChldb.csv";
        s.SampleCount = 2;
        s.CurrentRow = 2;
        for (int row = 1; row <= 2; ++row) {
            const std::vector<std::string> cells = {std::to_string(20 + row),
                                                    "0" + std::to_string(6 + row),
                                                    "10",
                                                    "0.9000",
                                                    "0.5000",
                                                    "0.123",
                                                    "0.045",
                                                    "1.80",
                                                    "",
                                                    "138",
                                                    "8"};
            for (std::size_t c = 0; c < cells.size(); ++c)
                s.table.SetCell(row, static_cast<int>(c), cells[c]);
        }
        const std::vector<std::string> info = {"005", "93.3 70.0", "KALDER", "0.00987", "2.011"};
        for (int i = 0; i < 5; ++i) StaInfo(program, i).text = info[static_cast<std::size_t>(i)];
        BlankBox(program, 0).text = "0.0412";
        host.now = DateTime{2007, 7, 10, 19, 15, 30};
    }
    ~Station() { SetCruiseFileCallCheck({}); }
    // Every file the save may leave, by name, with its bytes; the temporary files of a write cut
    // short are left out (the next write replaces them), and so are the databases, whose bytes
    // depend on the calls that failed: Stations() reads them.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(home.path))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.' &&
                entry.path().string().find(".sqlite") == std::string::npos)
                files[fs::relative(entry.path(), home.path).string()] =
                    home.Read(fs::relative(entry.path(), home.path));
        return files;
    }

    // The stations of the cruise database and of its backup copy; why says what could not be read.
    std::pair<std::vector<CruiseStation>, std::vector<CruiseStation>> Stations(
        std::string* why = nullptr) const {
        std::string dbWhy;
        std::string copyWhy;
        // A copy cut short keeps its journal: the first writer to open it (the next save, or the
        // sqlite3 shell) puts the copy back as it was before the cut.
        const fs::path copyFile = home.path / "drives/x/backup/0707SL.sqlite";
        if (fs::exists(copyFile)) {
            try {
                sql::Database copy(copyFile, sql::Database::Mode::ReadWriteCreate);
                copy.Execute("SELECT count(*) FROM sqlite_master");
            } catch (const sql::Error& error) {
                copyWhy = error.what();
            }
        }
        auto stations =
            std::make_pair(ReadCruiseStations(home.path / "cruises/0707SL.sqlite", &dbWhy),
                           copyWhy.empty() ? ReadCruiseStations(copyFile, &copyWhy) : std::vector<CruiseStation>{});
        if (why) *why = dbWhy + (dbWhy.empty() || copyWhy.empty() ? "" : "; ") + copyWhy;
        return stations;
    }

    test::TempHome home;
    test::FakeHost host;
    std::shared_ptr<CountedCalls> calls;
    Program program;
};

// The names of the files that differ, are missing or are extra, "" when none.
std::string Differences(const std::map<std::string, std::string>& want,
                        const std::map<std::string, std::string>& got) {
    std::string names;
    for (const auto& [name, bytes] : want)
        if (!got.count(name) || got.at(name) != bytes) names += " " + name;
    for (const auto& [name, bytes] : got)
        if (!want.count(name)) names += " +" + name;
    return names;
}

constexpr const char* kCruiseExport = "drives/x/chl/0707SLChldb.csv";
constexpr const char* kCruiseFallback = "drives/x/chl/0707SL005Chldb.csv";

std::map<std::string, std::string> CleanSave(long* callCount, std::vector<CruiseStation>* stations = nullptr,
                                             bool stationBefore = false) {
    auto calls = std::make_shared<CountedCalls>();
    Station station(calls, stationBefore);
    EXPECT_TRUE(SaveStation(station.program).complete);
    *callCount = calls->count;
    if (stations) {
        *stations = station.Stations().first;
        EXPECT_EQ(stations->size(), stationBefore ? 2u : 1u);
        EXPECT_EQ(station.Stations().second, *stations);
    }
    return station.Files();
}

TEST(StationSaveFaults, AFailedWriteTriedAgainLeavesExactlyTheFilesOfASaveWithoutFaults) {
    long calls = 0;
    std::vector<CruiseStation> cruise;
    const std::map<std::string, std::string> clean = CleanSave(&calls, &cruise);
    ASSERT_GT(calls, 20);
    ASSERT_EQ(clean.at("drives/x/chl/chl005710200771530PM"), kOld);
    for (long k = 1; k <= calls; ++k) {
        auto counted = std::make_shared<CountedCalls>();
        counted->failAt = k;
        Station station(counted);
        station.host.answers = {Answer::OK};
        const SaveResult result = SaveStation(station.program);
        EXPECT_TRUE(result.complete) << "call " << k;
        EXPECT_LE(station.host.messages.size(), 1u) << "call " << k;  // a folder that cannot sync is no error
        std::map<std::string, std::string> files = station.Files();
        std::map<std::string, std::string> want = clean;
        if (files.count(kCruiseFallback)) {
            // The cruise export could not be opened: its rows went to the station's fallback file.
            const std::string& rows = clean.at(kCruiseExport);
            EXPECT_EQ(files.at(kCruiseFallback), rows.substr(rows.find("\r\n") + 2)) << "call " << k;
            files.erase(kCruiseFallback);
            files.erase(kCruiseExport);
            want.erase(kCruiseExport);
        }
        EXPECT_EQ(Differences(want, files), "") << "call " << k << ": nothing twice, nothing missing";
        for (const auto& entry : fs::recursive_directory_iterator(station.home.path))
            EXPECT_FALSE(entry.path().string().ends_with(".tavo-new"))
                << "call " << k << ": left " << entry.path();
        station.calls->failAt = 0;
        EXPECT_EQ(station.Stations().first, cruise) << "call " << k << ": the database";
        EXPECT_EQ(station.Stations().second, cruise) << "call " << k << ": its copy";
    }
}

TEST(StationSaveFaults, CancelledOrKilledAnywhereTheStationFileIsTheOldOrTheNewOne) {
    long calls = 0;
    std::vector<CruiseStation> cruise;
    const std::map<std::string, std::string> clean = CleanSave(&calls, &cruise, true);
    const std::vector<CruiseStation> before = {StationBefore()};
    bool copyAsBefore = false;
    const std::string newFile = clean.at("drives/x/chl/chl005");
    ASSERT_NE(newFile, kOld);
    for (bool killed : {false, true}) {
        for (long k = 1; k <= calls; ++k) {
            auto counted = std::make_shared<CountedCalls>();
            counted->failAt = k;
            counted->forGood = killed;
            Station station(counted, true);
            const SaveResult result = SaveStation(station.program);  // every question: Cancel
            const std::string story = (killed ? "killed at call " : "cancelled at call ") + std::to_string(k);
            const std::string now = station.home.Read("drives/x/chl/chl005");
            EXPECT_TRUE(now == kOld || now == newFile) << story;
            EXPECT_EQ(result.stationFileWritten, now == newFile) << story;
            EXPECT_EQ(station.home.Read("drives/x/chl/chl005Base"), kOld) << story;
            // The file before, kept under the stamp, is whole whenever it is there.
            const fs::path kept = station.home.path / "drives/x/chl/chl005710200771530PM";
            if (fs::exists(kept))
                EXPECT_EQ(station.home.Read(fs::relative(kept, station.home.path)), kOld) << story;
            if (now == newFile) EXPECT_TRUE(fs::exists(kept)) << story << ": replaced only once kept";
            // Cancelled, the new bytes of the files not put in place are removed.
            if (!killed)
                for (const auto& entry : fs::recursive_directory_iterator(station.home.path))
                    EXPECT_FALSE(entry.path().string().ends_with(".tavo-new"))
                        << story << ": left " << entry.path();
            // The database and its copy: readable, with the stations before or the whole new one too.
            counted->failAt = 0;
            std::string why;
            const auto [db, copy] = station.Stations(&why);
            EXPECT_EQ(why, "") << story;
            EXPECT_TRUE(db == before || db == cruise) << story;
            EXPECT_TRUE(copy == before || copy == cruise) << story;
            copyAsBefore = copyAsBefore || copy == before;
        }
    }
    EXPECT_TRUE(copyAsBefore) << "no cut left the copy as it was: the stations before do not compare";
}

TEST(StationSaveFaults, ACancelledReportWriteLeavesOutTheReportOnlyAndSaysSo) {
    long calls = 0;
    std::vector<CruiseStation> cruise;
    const std::map<std::string, std::string> clean = CleanSave(&calls, &cruise);
    Station station(std::make_shared<CountedCalls>());
    fs::create_directories(station.home.path / "drives/x/chl/chl005.prn");  // cannot take the report
    const SaveResult result = SaveStation(station.program);                 // Cancel at the question
    EXPECT_TRUE(result.stationFileWritten);
    EXPECT_FALSE(result.complete);
    // Every other file of the save is written as without the fault: nothing else is lost.
    std::map<std::string, std::string> want = clean;
    want.erase("drives/x/chl/chl005.prn");
    EXPECT_EQ(Differences(want, station.Files()), "");
    EXPECT_EQ(station.Stations().first, cruise);
    EXPECT_EQ(station.Stations().second, cruise);
    ASSERT_EQ(station.host.messages.size(), 2u);
    EXPECT_EQ(station.host.messages[0].text, kSaveFailureText);
    EXPECT_EQ(station.host.messages[1].title, "Station Not Saved Everywhere");
    EXPECT_EQ(station.host.messages[1].text,
              "Station 005 was not written to the report text file X:\\chl\\chl005.prn.  Once the fault is "
              "mended, save the station again to write what is missing.");
}

// The calls of a save that put something on the disk or give it a name, in order: "Sync NAME" for
// a file (a temporary one by the name it is for), "SyncData NAME", "SyncFolder NAME", "Rename NAME"
// and "Link NAME" by the name given.
class NotedCalls : public CountedCalls {
public:
    std::vector<std::string> noted;

    int CreateNew(const fs::path& file) override {
        return Named(CountedCalls::CreateNew(file), ForName(file));
    }
    int OpenForAppend(const fs::path& file) override {
        return Named(CountedCalls::OpenForAppend(file), file.filename().string());
    }
    int OpenFolder(const fs::path& folder) override {
        return Named(CountedCalls::OpenFolder(folder), "folder " + folder.filename().string());
    }
    bool Sync(int descriptor) override {
        noted.push_back((m_names[descriptor].starts_with("folder ")
                             ? "SyncFolder " + m_names[descriptor].substr(7)
                             : "Sync " + m_names[descriptor]));
        return CountedCalls::Sync(descriptor);
    }
    bool SyncData(int descriptor) override {
        noted.push_back("SyncData " + m_names[descriptor]);
        return CountedCalls::SyncData(descriptor);
    }
    bool Rename(const fs::path& from, const fs::path& to) override {
        noted.push_back("Rename " + to.filename().string());
        return CountedCalls::Rename(from, to);
    }
    bool Link(const fs::path& from, const fs::path& to) override {
        noted.push_back("Link " + to.filename().string());
        return CountedCalls::Link(from, to);
    }

private:
    // ".chl005.AbC123.tavo-new" is for chl005.
    static std::string ForName(const fs::path& file) {
        const std::string name = file.filename().string();
        if (!name.starts_with(".") || !name.ends_with(".tavo-new")) return name;
        const std::string inner = name.substr(1, name.size() - 1 - std::string(".tavo-new").size());
        return inner.substr(0, inner.rfind('.'));
    }
    int Named(int descriptor, const std::string& name) {
        if (descriptor >= 0) m_names[descriptor] = name;
        return descriptor;
    }
    std::map<int, std::string> m_names;
};

std::size_t Position(const std::vector<std::string>& noted, const std::string& call) {
    return static_cast<std::size_t>(std::find(noted.begin(), noted.end(), call) - noted.begin());
}

TEST(StationSaveSyncs, TheNewFilesReachTheDiskBeforeTheFirstIsRenamedAndEachFileAndFolderIsSyncedOnce) {
    auto calls = std::make_shared<NotedCalls>();
    Station station(calls);
    ASSERT_TRUE(SaveStation(station.program).complete);
    const std::vector<std::string>& noted = calls->noted;
    std::string all;
    for (const std::string& call : noted) all += "\n  " + call;

    // The station file, the HTML report, the report text file and the configuration's history copy
    // (both new here) are written and synced before any file of the save is renamed or linked; the file
    // before is kept under a second name, without a copy.
    const std::size_t firstName =
        std::min({Position(noted, "Link chl005710200771530PM"), Position(noted, "Rename chl005"),
                  Position(noted, "Rename chl005.htm")});
    EXPECT_LT(Position(noted, "Sync chl005"), firstName) << all;
    EXPECT_LT(Position(noted, "Sync chl005.htm"), firstName) << all;
    // A file the save adds lines to and has to create comes whole, and goes ahead with them.
    EXPECT_LT(Position(noted, "Sync chl005.prn"), firstName) << all;
    EXPECT_LT(Position(noted, "Sync tavo.005"), firstName) << all;
    EXPECT_LT(Position(noted, "Link chl005710200771530PM"), Position(noted, "Rename chl005")) << all;
    EXPECT_EQ(Position(noted, "Sync chl005710200771530PM"), noted.size()) << all;
    EXPECT_EQ(station.home.Read("drives/x/chl/chl005710200771530PM"), kOld);
    // The archive files too, among themselves.
    EXPECT_LT(Position(noted, "Sync 0707SLsection.htm"), Position(noted, "Rename 0707SL_pigments.sb")) << all;

    // Once each: the files of the save (the cruise database syncs its own) and the two folders.
    std::map<std::string, int> syncs;
    for (const std::string& call : noted)
        if (call.starts_with("Sync")) ++syncs[call.substr(call.find(' ') + 1)];
    for (const auto& [name, count] : syncs) EXPECT_EQ(count, 1) << name << all;
    EXPECT_EQ(std::count_if(noted.begin(), noted.end(),
                            [](const std::string& call) { return call.starts_with("SyncFolder"); }),
              2)
        << all;
}

}  // namespace
}  // namespace tavo
