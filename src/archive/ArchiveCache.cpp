/*
 * Keeps a cruise's stations, their casts and the pieces built from them in memory, so that a
 * refresh takes in new samples only for the stations that changed. Refresh passes the known
 * revisions to the database read, stores fresh samples or moves the old station across, then
 * rebuilds the flat cast list. SlotOf numbers the casts as they are read, and CastParts finds a
 * cast's entries again by that number.
 */
#include "archive/ArchiveCache.h"

#include "cruisedb/CruiseDatabase.h"

namespace tavo {

CastParts::Entry& CastParts::Find(std::string_view name, const CruiseCast& cast) {
    if (cast.slot < 0) return m_loose.emplace_back();
    std::size_t n = 0;
    while (n < m_names.size() && m_names[n] != name) ++n;
    if (n == m_names.size()) {
        m_names.emplace_back(name);
        m_entries.emplace_back();
    }
    std::vector<Entry>& entries = m_entries[n];
    const auto slot = static_cast<std::size_t>(cast.slot);
    // Slot 4 in a list of two grows it to five; the entries between hold no value until their own
    // casts ask for one.
    if (slot >= entries.size()) entries.resize(slot + 1);
    return entries[slot];
}

void CastParts::ForgetUnused() {
    for (std::vector<Entry>& entries : m_entries)
        for (Entry& entry : entries) {
            // An entry used since the last call survives with its mark cleared, so the next call
            // drops it unless a file asks again. Resetting in place keeps the other slots'
            // indexes.
            if (!entry.used) entry = Entry();
            entry.used = false;
        }
    m_loose.clear();
}

int ArchiveCache::SlotOf(const std::string& procNumber, std::size_t castIndex) {
    if (castIndex == 0) {
        const auto [at, added] = m_slots.try_emplace(procNumber, m_nextSlot);
        if (added) ++m_nextSlot;
        return at->second;
    }
    return m_nextSlot++;  // a station of several casts, which the program does not write
}

bool ArchiveCache::Refresh(const std::filesystem::path& database, const std::string& cruise,
                           std::string* why) {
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
        m_slots.clear();
        m_nextSlot = 0;
        // With no known revisions the second read has to bring the samples of the whole cruise,
        // since those kept here are gone.
        known.clear();
        changes = ReadCruiseChanges(database, cruise, known, why);
        if (!changes) return false;
    }
    // Stations go into a new map, so one the database no longer lists disappears when it replaces
    // m_stations.
    std::map<std::string, Station> stations;
    for (StationRevision& listed : changes->stations) {
        Station& station = stations[listed.procNumber];
        if (listed.read) {
            station.revision = listed.revision;
            station.labRun = listed.labRun;
            station.samples = std::move(listed.samples);
            station.casts = CastsOf(station.samples);
            for (std::size_t k = 0; k < station.casts.size(); ++k) {
                station.casts[k].revision = station.revision;
                station.casts[k].slot = SlotOf(listed.procNumber, k);
            }
        } else {  // moved whole: the casts' pointers into its samples stay good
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
        m_casts.insert(m_casts.end(), station.casts.begin(), station.casts.end());
    }
    return true;
}

}  // namespace tavo
