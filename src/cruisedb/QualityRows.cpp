/*
 * Loads the stored quality checks of one cruise into a QualityRows for display, without writing to
 * the database. Both public functions go through Read, which opens the file read-only, stops when
 * the checks are missing or of an older shape, and asks a callable for the cruise to hand to
 * ReadRows. The two differ only in that callable: one returns the code it was given, the other
 * looks up the cruise with the highest 'judged' number. An sql::Error on the way ends in empty
 * rows, with its text in why when the caller passed one.
 */
#include "cruisedb/QualityRows.h"

#include "common/Text.h"
#include "cruisedb/QualitySchema.h"
#include "cruisedb/Sqlite.h"
#include "cruisedb/StoredText.h"

namespace tavo {
namespace {

// A database no save of this program has judged yet has no checks, or checks of an older shape.
bool Judged(sql::Database& db) {
    // The cruise column marks the shape with notes kept per cruise; the queries on quality_notes
    // below filter by it and would fail without it.
    return sql::HasColumn(db, "quality_notes", "cruise");
}

QualityRows ReadRows(sql::Database& db, const std::string& cruise) {
    QualityRows rows;
    rows.settings = ReadQualitySettings(db);
    sql::Statement count(db, "SELECT COUNT(*) FROM stations WHERE cruise = ?1");
    count.Bind(1, cruise);
    if (count.Step()) rows.stations = static_cast<int>(count.Integer(0));
    sql::Statement notes(db, "SELECT name, value FROM quality_notes WHERE cruise = ?1");
    notes.Bind(1, cruise);
    while (notes.Step()) {
        // A name not tested here, such as 'judged', is passed over, and a missing note leaves its
        // field at 0 or false.
        if (notes.Text(0) == "lab_or_cal_left_out") rows.labOrCalLeftOut = static_cast<int>(notes.Integer(1));
        if (notes.Text(0) == "above_range_checked") rows.aboveRangeChecked = notes.Integer(1) != 0;
    }
    sql::Statement references(db, "SELECT standard, reference, sigma, stations, source FROM standard_references "
                                  "WHERE cruise = ?1");
    references.Bind(1, cruise);
    while (references.Step())
        rows.references.push_back({references.Text(0), references.Real(1), references.Real(2),
                                   static_cast<int>(references.Integer(3)), references.Text(4)});
    // The indexes 0 to 10 below follow this column order, so a column added in the middle shifts
    // all that come after it.
    sql::Statement standards(db, "SELECT proc_number, standard, value, end_value, read_time, reference, "
                                 "deviation_pct, state, end_deviation_pct, sigma, reference_source "
                                 "FROM standards WHERE cruise = ?1 ORDER BY standard, proc_number");
    standards.Bind(1, cruise);
    while (standards.Step()) {
        StandardRow r;
        r.procNumber = standards.Text(0);
        r.standard = standards.Text(1);
        r.value = standards.Real(2);
        r.endValue = standards.Real(3);
        r.readTime = standards.Text(4);
        r.reference = standards.Real(5);
        r.deviationPct = standards.Real(6);
        r.state = standards.Text(7);
        r.endDeviationPct = standards.Real(8);
        r.sigma = standards.Real(9);
        r.referenceSource = standards.Text(10);
        rows.standards.push_back(std::move(r));
    }
    sql::Statement replicates(db, "SELECT proc_number, depth_m, n, chla_mean, chla_sd, chla_cv_pct, chla_rpd_pct, "
                                  "phaeo_mean, phaeo_sd, phaeo_cv_pct, phaeo_rpd_pct, limit_applied, verdict, "
                                  "note FROM replicates WHERE cruise = ?1 ORDER BY proc_number, \"cast\", depth_m");
    replicates.Bind(1, cruise);
    while (replicates.Step()) {
        ReplicateRow r;
        // c walks the columns in SELECT order, so the list of members below must stay in step with
        // it: mean, sd, CV and RPD of chlorophyll, then the same four of phaeo.
        int c = 0;
        r.procNumber = replicates.Text(c++);
        r.depthM = replicates.Real(c++).value_or(0);
        r.n = static_cast<int>(replicates.Integer(c++));
        for (std::optional<double>* v : {&r.chlaMean, &r.chlaSd, &r.chlaCvPct, &r.chlaRpdPct, &r.phaeoMean,
                                         &r.phaeoSd, &r.phaeoCvPct, &r.phaeoRpdPct})
            *v = replicates.Real(c++);
        r.limitApplied = replicates.Text(c++);
        r.verdict = replicates.Text(c++);
        r.note = replicates.Text(c++);
        rows.replicates.push_back(std::move(r));
    }
    sql::Statement sessions(db, "SELECT proc_number, \"check\", detail FROM session_checks WHERE cruise = ?1 "
                                "ORDER BY proc_number, \"check\"");
    sessions.Bind(1, cruise);
    while (sessions.Step()) rows.sessions.push_back({sessions.Text(0), sessions.Text(1), sessions.Text(2)});
    return rows;
}

template <typename CruiseOf>
QualityRows Read(const std::filesystem::path& file, std::string* why, CruiseOf cruiseOf) {
    try {
        sql::Database db(file, sql::Database::Mode::ReadOnly);
        // While a save holds the lock, SQLite retries for up to a second; after that the busy
        // error ends in the catch below.
        db.Execute("PRAGMA busy_timeout = 1000");
        // Returns without touching why, so a caller can tell a database not judged yet from one
        // that could not be read.
        if (!Judged(db)) return {};
        const std::optional<std::string> cruise = cruiseOf(db);
        return cruise ? ReadRows(db, *cruise) : QualityRows{};
    } catch (const sql::Error& error) {
        if (why) *why = error.what();
        return {};
    }
}

}  // namespace

QualityRows ReadQualityRows(const std::filesystem::path& file, std::string_view cruise, std::string* why) {
    // The queries compare the cruise for equality, so the code is trimmed and put into its stored
    // form first.
    return Read(file, why, [&](sql::Database&) { return std::optional(StoredText(Trim(std::string(cruise)))); });
}

QualityRows ReadQualityRows(const std::filesystem::path& file, std::string* why) {
    return Read(file, why, [](sql::Database& db) -> std::optional<std::string> {
        // A higher value is a later judgement: of two cruises holding 4 and 7, the one with 7 is
        // read. With no such note the result is empty and why stays as it was.
        sql::Statement last(db, "SELECT cruise FROM quality_notes WHERE name = 'judged' ORDER BY value DESC LIMIT 1");
        if (last.Step()) return last.Text(0);
        return std::nullopt;
    });
}

}  // namespace tavo
