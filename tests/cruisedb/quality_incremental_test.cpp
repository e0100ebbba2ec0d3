// A cruise judged as its stations are written gives the rows a judgement of the whole cruise gives,
// whatever the order of the writes: stations written after the reference period are judged alone,
// and a write that touches the period, a new standard, or a changed setting judges the whole cruise.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/QualitySchema.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

std::string Proc(int n) {
    return (n < 10 ? "00" : "0") + std::to_string(n);
}

// Station n: blank and copro 3-1 about level (off: the copro far off), two replicates at 10 m that
// drift apart with n, an end blank that moves at station 4 and weak acid at station 8; high: the
// copro 2-5 read as well; lab: a laboratory run.
CruiseStation Station(int n, bool off = false, bool high = false, bool lab = false) {
    const double wobble[] = {0, 0.02, -0.02, 0.01, -0.01};
    CruiseStation s;
    s.cruise = "0707SL";
    s.procNumber = Proc(n);
    s.lineStation = lab ? "LAB 1" : "93.3 " + std::to_string(20 + n);
    s.readTime = "2007-07-10T1" + std::to_string(n % 10) + ":00:00";
    s.beginBlank = 0.0120 + wobble[n % 5] / 100;
    if (n == 4) s.endBlank = 0.0420;
    s.lowCoproId = "3-1";
    s.lowCoproBegin = (off ? 11.5 : 10) + wobble[n % 5];
    if (high) {
        s.highCoproId = "2-5";
        s.highCoproBegin = 20 + wobble[(n + 2) % 5];
    }
    const double depths[] = {10, 10, 50, 100};
    for (int row = 1; row <= 4; ++row) {
        CruiseSampleRow r;
        r.row = row;
        r.vial = std::to_string(row);
        r.depthM = depths[row - 1];
        r.filteredMl = 250;
        r.extractMl = 8;
        r.chlaUgL = row == 2 ? 0.5 + 0.03 * n : 0.5;
        r.phaeoUgL = 0.1;
        r.rb = 0.9;
        r.acidRatio = n == 8 ? 1.1 : 1.9;
        s.samples.push_back(r);
    }
    return s;
}

// Every row of the quality tables and views, each value exactly (a judgement's order number aside).
std::set<std::string> QualityRowsOf(sql::Database& db) {
    std::set<std::string> rows;
    for (const char* table : {"standard_checks", "replicate_checks", "session_check_rows", "standard_references",
                              "quality_notes", "quality_basis", "standards", "replicates", "session_checks"}) {
        std::string select;
        sql::Statement columns(db, std::string("SELECT name FROM pragma_table_info('") + table + "')");
        while (columns.Step())
            select += (select.empty() ? "" : " || '|' || ") + std::string("CASE typeof(\"") + columns.Text(0) +
                      "\") WHEN 'real' THEN printf('%.17g', \"" + columns.Text(0) + "\") ELSE quote(\"" +
                      columns.Text(0) + "\") END";
        sql::Statement read(db, "SELECT " + select + " FROM " + table +
                                    (std::string(table) == "quality_notes" ? " WHERE name <> 'judged'" : ""));
        while (read.Step()) rows.insert(std::string(table) + ": " + read.Text(0));
    }
    return rows;
}

// How many standard checks of stations other than those written a write took away: none when
// only the written stations were judged, all of them when the whole cruise was.
class Removals {
public:
    explicit Removals(sql::Database& db) : m_db(db) {
        db.Execute("CREATE TEMP TABLE gone (station_id INTEGER); CREATE TEMP TRIGGER going AFTER DELETE ON "
                   "main.standard_checks BEGIN INSERT INTO gone VALUES (old.station_id); END");
    }
    // The checks of the other stations now; counting starts.
    long long Start(const std::set<std::string>& written) {
        m_db.Execute("DELETE FROM gone; DROP TABLE IF EXISTS temp.others; CREATE TEMP TABLE others (id INTEGER)");
        sql::Statement others(m_db, "INSERT INTO others SELECT id FROM stations WHERE proc_number = ?1");
        sql::Statement all(m_db, "SELECT proc_number FROM stations");
        std::vector<std::string> numbers;
        while (all.Step())
            if (!written.contains(all.Text(0))) numbers.push_back(all.Text(0));
        for (const std::string& number : numbers) others.Bind(1, number).Run();
        return Count("SELECT count(*) FROM standard_checks WHERE station_id IN (SELECT id FROM others)");
    }
    long long Removed() { return Count("SELECT count(*) FROM gone WHERE station_id IN (SELECT id FROM others)"); }

private:
    long long Count(const char* sql) {
        sql::Statement count(m_db, sql);
        return count.Step() ? count.Integer(0) : 0;
    }
    sql::Database& m_db;
};

struct Step {
    std::vector<CruiseStation> write;  // none: the setting below changed by hand
    bool whole;                        // the whole cruise judged again
    const char* setting = nullptr;
    double value = 0;
};

struct Order {
    const char* name;
    std::vector<Step> steps;
};

std::vector<Step> InOrder(int first, int last) {
    std::vector<Step> steps;
    for (int n = first; n <= last; ++n) steps.push_back({{Station(n)}, n <= 5});
    return steps;
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

TEST(QualityJudgedAsWritten, GivesTheRowsOfAWholeJudgementInEveryOrder) {
    const std::vector<Order> orders = {
        {"station by station, a new copro late", Then(InOrder(1, 8), {{{Station(9, false, true)}, true},
                                                                       {{Station(10, false, true)}, true},
                                                                       {{Station(11)}, false}})},
        {"a reference station saved again, off", Then(InOrder(1, 8), {{{Station(3, true)}, true},
                                                                       {{Station(9)}, false},
                                                                       {{Station(6, true)}, false}})},
        {"a late station saved again, then a setting", Then(InOrder(1, 8), {{{Station(7, true)}, false},
                                                                             {{}, false, "band_pct", 2},
                                                                             {{Station(9)}, true},
                                                                             {{Station(10)}, false},
                                                                             {{}, false, "reference_stations", 3},
                                                                             {{Station(2)}, true},
                                                                             {{Station(11)}, false}})},
        {"late stations first", Then({{{Station(7)}, true}, {{Station(6)}, true}}, Then(InOrder(1, 5), {{{Station(8)}, false}}))},
        {"several at once, a lab run and its correction",
         {{{Station(1), Station(2), Station(3), Station(4), Station(5), Station(6)}, true},
          {{Station(12, false, false, true)}, false},
          {{Station(7), Station(8)}, false},
          {{Station(12)}, false},
          {{Station(12, false, false, true), Station(2)}, true}}},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        test::TempHome home;
        std::unique_ptr<sql::Database> db = OpenCruiseDatabase(home.path / "cruise.sqlite");
        Removals removals(*db);
        for (std::size_t i = 0; i < order.steps.size(); ++i) {
            const Step& step = order.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            if (step.setting) {
                sql::Statement set(*db, "UPDATE quality_settings SET value = ?2 WHERE name = ?1");
                set.Next(step.setting).Next(std::optional(step.value)).Run();
                continue;
            }
            std::set<std::string> written;
            for (const CruiseStation& s : step.write) written.insert(s.procNumber);
            const long long others = removals.Start(written);
            WriteCruiseStations(*db, step.write);
            EXPECT_EQ(removals.Removed(), step.whole ? others : 0) << "of " << others << " checks of other stations";

            const std::set<std::string> judgedAsWritten = QualityRowsOf(*db);
            sql::Transaction whole(*db);  // rolled back: the cruise goes on as written
            RefreshQualityChecks(*db, "0707SL");
            EXPECT_EQ(judgedAsWritten, QualityRowsOf(*db));
        }
    }
}

}  // namespace
}  // namespace tavo
