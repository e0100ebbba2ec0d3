#pragma once

#include <any>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveText.h"
#include "cruisedb/CruiseSample.h"

namespace tavo {

// What a file of the cruise makes of one cast, kept while the cast stays as the database holds it:
// a file made at every save costs the work of the casts that changed, not of the whole cruise. A
// cast whose revision is not known (-1) is made every time.
class CastParts {
public:
    // The part called name of the cast; key holds whatever else it was made from (a name it shares
    // with another cast, the scale it was drawn on), so a change there makes it again. The part
    // stays where it is until ForgetUnused.
    template <class T>
    const T& Of(std::string_view name, const CruiseCast& cast, std::string_view key,
                const std::function<T()>& make) {
        Entry& entry = Find(name, cast);
        if (!entry.value.has_value() || cast.revision < 0 || entry.revision != cast.revision ||
            entry.key != key || !std::any_cast<T>(&entry.value)) {
            entry.value = make();
            entry.revision = cast.revision;
            entry.key = std::string(key);
        }
        entry.used = true;
        return *std::any_cast<T>(&entry.value);
    }

    // Drops the parts no file asked for since the last call (casts that are gone or changed).
    void ForgetUnused();

private:
    struct Entry {
        long long revision = -1;
        std::string key;
        std::any value;
        bool used = false;
    };
    Entry& Find(std::string_view name, const CruiseCast& cast);
    std::vector<std::string> m_names;
    std::vector<std::vector<Entry>> m_entries;  // by name, then by the cast's slot
    std::deque<Entry> m_loose;                  // of casts without a slot, until ForgetUnused
};

// The cruise as the archive files of the saves are made from it, kept between saves: each
// station's samples are read again only when the database says it changed (its revision), by this
// program or another (a rebuild, an editor); another database file in its place is read whole.
class ArchiveCache {
public:
    // Brings the casts up to date with the database; false with why set when it cannot be read
    // (the casts are then those of the last read).
    bool Refresh(const std::filesystem::path& database, const std::string& cruise,
                 std::string* why = nullptr);

    // The cruise's casts in processing order, without the lab and calibration runs; valid until the
    // next Refresh.
    const std::vector<CruiseCast>& Casts() const { return m_casts; }
    int LabRuns() const { return m_labRuns; }  // left out
    CastParts& Parts() { return m_parts; }

private:
    struct Station {
        long long revision = 0;
        bool labRun = false;
        std::vector<CruiseSample> samples;
        std::vector<CruiseCast> casts;  // pointing into samples
    };
    int SlotOf(const std::string& procNumber, std::size_t castIndex);
    std::filesystem::path m_database;
    std::string m_cruise;
    std::string m_databaseKey;
    std::map<std::string, Station> m_stations;  // by processing number
    std::vector<CruiseCast> m_casts;
    int m_labRuns = 0;
    CastParts m_parts;
    std::map<std::string, int> m_slots;  // of each processing number's first cast, kept for the run
    int m_nextSlot = 0;
};

}  // namespace tavo
