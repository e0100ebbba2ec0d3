#include "archive/ArchiveCache.h"

#include "cruisedb/CruiseDatabase.h"

namespace tavo {

CastParts::Entry& CastParts::Find(std::string_view name, const CruiseCast& cast) {
    std::string id(name);
    id += '\x1f';
    id += cast.procNumber;
    id += '\x1f';
    id += std::to_string(cast.cast);
    return m_entries[id];
}

void CastParts::ForgetUnused() {
    std::erase_if(m_entries, [](const auto& entry) { return !entry.second.used; });
    for (auto& [id, entry] : m_entries) entry.used = false;
}

bool ArchiveCache::Refresh(const std::filesystem::path& database, const std::string& cruise, std::string* why) {
    if (database != m_database || cruise != m_cruise) {
        *this = ArchiveCache();
        m_database = database;
        m_cruise = cruise;
    }
    std::map<std::string, long long> known;
    for (const auto& [number, station] : m_stations) known[number] = station.revision;
    auto changes = ReadCruiseChanges(database, cruise, known, why);
    if (!changes) return false;
    if (changes->databaseKey != m_databaseKey) {  // another file: nothing known holds
        m_databaseKey = changes->databaseKey;
        m_stations.clear();
        m_parts = CastParts();
        known.clear();
        changes = ReadCruiseChanges(database, cruise, known, why);
        if (!changes) return false;
    }
    std::map<std::string, Station> stations;
    for (StationRevision& listed : changes->stations) {
        Station& station = stations[listed.procNumber];
        if (listed.read) {
            station.revision = listed.revision;
            station.labRun = listed.labRun;
            station.samples = std::move(listed.samples);
        } else {
            station = std::move(m_stations[listed.procNumber]);
        }
    }
    m_stations = std::move(stations);
    m_casts.clear();
    m_labRuns = 0;
    for (const auto& [number, station] : m_stations) {
        // A lab or calibration run has no cast, position or time: it is no part of an archive file.
        if (station.labRun) {
            ++m_labRuns;
            continue;
        }
        for (CruiseCast& cast : CastsOf(station.samples)) {
            cast.revision = station.revision;
            m_casts.push_back(std::move(cast));
        }
    }
    return true;
}

}  // namespace tavo
