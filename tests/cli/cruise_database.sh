#!/usr/bin/env bash
# The cruise database a run of tests/scenarios/cruise_database.tavo leaves, read with the sqlite3
# shell: the samples view against the station files and the station exports, the positions and
# times of the CTD headers, the backup copy, and a rebuild from the files equal to it row for row,
# twice over.
set -u
tavo=$1
scenarios=$(cd "$(dirname "$0")/../scenarios" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC
unset TAVO_CRUISE_DB
home=$work/home
mkdir -p "$home"
cp -R "$scenarios/cruise_database.home/." "$home/"
if ! (cd "$work" && "$tavo" --headless --script "$scenarios/cruise_database.tavo" --home "$home" \
    --drives "$home/drives") >"$work/transcript" 2>&1; then
    echo "the run fails:"
    tail -n 20 "$work/transcript"
    exit 1
fi
db=$home/cruises/0707SL.sqlite
chl=$home/drives/q/quarn/2007/0707/chl
status=0
fail() {
    echo "FAIL $1"
    status=1
}
same() {  # what, want, got
    [ "$2" = "$3" ] || fail "$1:"$'\n'"  want: ${2//$'\n'/$'\n'        }"$'\n'"  got:  ${3//$'\n'/$'\n'        }"
}
q() { sqlite3 -separator , "$1" "$2"; }

columns=$(q "$db" "SELECT group_concat(name, ' ') FROM pragma_table_info('samples')")
same "the samples view's columns" "cruise proc_number cast line station cast_type latitude longitude utc_trip \
filtration_time depth_m bottle vial filtered_ml extract_ml rb ra chla_ug_l phaeo_ug_l acid_ratio qc filt_com read_com \
trip_time lab_run" \
    "$columns"

# Numbers as awk prints them, so that 0.9950 in a file and 0.995 in the database are alike; the
# program's -99 (skipped, or no ratio) is no value, NULL in the database.
normal='function n(x) { return x == "" || x + 0 == -99 ? "" : sprintf("%g", x) }'
view_rows() {  # proc numbers...
    local where
    where=$(printf "'%s'," "$@")
    q "$db" "SELECT proc_number, bottle, vial, filtered_ml, extract_ml, rb, ra, acid_ratio, chla_ug_l,
             phaeo_ug_l, depth_m, ifnull(qc, ''), ifnull(filt_com, ''), ifnull(read_com, '') FROM samples
             WHERE proc_number IN (${where%,}) ORDER BY proc_number, \"cast\", vial" |
        awk -F, "$normal"' { print n($1), $2, $3, n($4), n($5), n($6), n($7), n($8), n($9), n($10), n($11), $12, $13, $14 }'
}
export_rows() {  # file, the last rows of its last save
    tail -n "$2" "$chl/$1" | tr -d '\r' |
        awk -F, "$normal"' { print n($4), $5, $6, n($7), n($8), n($10), n($11), n($12), n($13), n($14), n($15),
                             $26, $46, $47 }'
}
# Station 007's save wrote 007 and its second cast 008 into one station export; 009 was saved twice.
same "007 and 008 against their station export" "$(export_rows 0707SL007Chldb1.csv 3)" "$(view_rows 007 008)"
same "009 against the last save of its station export" "$(export_rows 0707SL009Chldb1.csv 1)" "$(view_rows 009)"
same "009 saved twice has its rows once" "1" "$(q "$db" "SELECT count(*) FROM samples WHERE proc_number = '009'")"
same "009's station export got both saves" "3" "$(wc -l <"$chl/0707SL009Chldb1.csv" | tr -d ' ')"

# The station files: bottle, depth, filtered volume, Rb and Ra of each sample line, whose fields
# stand apart by blanks.
file_rows() {  # station file, sample lines at its end
    tail -n "$2" "$chl/$1" | tr -d '\r' |
        awk "$normal"' { printf "%s %s %s %s %s\n", $2, n($3), n($4), n($8 / 10000), n($9 / 10000) }'
}
db_file_rows() {
    q "$db" "SELECT bottle, depth_m, filtered_ml, rb, ra FROM samples WHERE proc_number = '$1' ORDER BY vial" |
        awk -F, "$normal"' { printf "%s %s %s %s %s\n", $1, n($2), n($3), n($4), n($5) }'
}
same "007 against its station file" "$(file_rows chl007 2)" "$(db_file_rows 007)"
same "008 against the second cast's station file" "$(file_rows chl008 1)" "$(db_file_rows 008)"
same "009 against its station file" "$(file_rows chl009 1)" "$(db_file_rows 009)"

same "positions and times from the CTD files" \
    "007,1,32.900333,-117.392667,2007-07-10T13:05:33Z,NMEA UTC,ROS
008,2,-33.118333,151.205000,2007-07-11T02:10:00Z,System UTC,CTD
009,1,,,2007-07-11T06:05:33Z,last bottle mark; converted from local time," \
    "$(q "$db" "SELECT proc_number, \"cast\", CASE WHEN latitude IS NULL THEN '' ELSE printf('%.6f', latitude) END,
               CASE WHEN longitude IS NULL THEN '' ELSE printf('%.6f', longitude) END,
               utc_trip, replace(utc_trip_source, ',', ';'), ifnull(cast_type, '') FROM stations ORDER BY proc_number")"

# 007 and 008 have no bottle marks: their boxes show the time from before, no fact about them.
same "filtration times from a station's own marks only" "007,,0
008,,0
009,2007-07-11T07:05:33,0" \
    "$(q "$db" "SELECT proc_number, ifnull(filtration_time, ''), lab_run FROM stations ORDER BY proc_number")"

read_times() {  # the read times of Rb and Ra by sample
    sqlite3 "$1" "SELECT s.proc_number, r.\"row\", ifnull(r.rb_time, 'NULL'), ifnull(r.ra_time, 'NULL')
        FROM sample_rows r JOIN stations s ON s.id = r.station_id ORDER BY s.proc_number, r.\"row\""
}
# The clock of the run as each Rb and Ra was saved; the last save of 009 kept its times.
saved_times="007|1|2007-07-10T08:00:01|2007-07-10T08:00:06
007|2|2007-07-10T08:00:10|2007-07-10T08:00:13
008|3|2007-07-10T08:00:16|2007-07-10T08:00:19
009|1|2007-07-10T08:00:23|2007-07-10T08:00:26"
same "the read times of the saves" "$saved_times" "$(read_times "$db")"
same "the read times of the backup copy" "$saved_times" "$(read_times "$home/drives/d/backup/0707SL.sqlite")"

dump() {  # every column but the row numbers, which depend on the order of the saves, and the read
          # times, which the station files do not keep
    sqlite3 "$1" "SELECT cruise, proc_number, \"cast\", line_station, line, station, cast_type, operator,
        fluorometer, run_date, read_time, filtration_time, begin_blank, end_blank, average_blank, low_copro_id,
        low_copro_begin, low_copro_end, high_copro_id, high_copro_begin, high_copro_end, calibration_f,
        calibration_tau, latitude, longitude, utc_trip, utc_trip_source, program_version FROM stations
        ORDER BY proc_number;
        SELECT s.proc_number, r.station_id, r.\"row\", vial, bottle, depth_m, filtered_ml, extract_ml, rb, ra,
        chla_ug_l, phaeo_ug_l, acid_ratio, qc, filt_com, read_com
        FROM sample_rows r JOIN stations s ON s.id = r.station_id
        ORDER BY s.proc_number, r.\"row\";"
}
incremental=$(dump "$db")
same "the backup copy" "$incremental" "$(dump "$home/drives/d/backup/0707SL.sqlite")"

"$tavo" --cruise-rebuild --home "$home" --cruise-db "$work/rebuilt.sqlite" >"$work/rebuild.out" 2>&1 ||
    fail "the rebuild fails: $(cat "$work/rebuild.out")"
grep -q '6 of 6 stations' "$work/rebuild.out" || fail "no progress: $(cat "$work/rebuild.out")"
same "the rebuild's closing line" \
    "Rebuilt $work/rebuilt.sqlite: 3 stations, 4 samples. Skipped 3: chl004 (a base file never run), chl010 (a base file never run), chl011 (does not load: no sample lines)." \
    "$(tail -n 1 "$work/rebuild.out")"
same "the rebuilt database against the saves' one" "$incremental" "$(dump "$work/rebuilt.sqlite")"
same "the rebuilt database's read times, unknown" "007|1|NULL|NULL
007|2|NULL|NULL
008|3|NULL|NULL
009|1|NULL|NULL" "$(read_times "$work/rebuilt.sqlite")"
# A calibration is in no station file: the rebuild in place keeps it.
q "$db" "INSERT INTO calibrations (cruise, proc_number, config_f, config_tau, accepted)
         VALUES ('0707SL', '990', 0.0005, 1.95, 1)"
"$tavo" --cruise-rebuild --home "$home" >"$work/again.out" 2>&1 || fail "the rebuild in place fails"
same "the database rebuilt in place" "$incremental" "$(dump "$db")"
same "the calibration kept by the rebuild" "990,0.0005,1.95,1" \
    "$(q "$db" "SELECT proc_number, config_f, config_tau, accepted FROM calibrations")"
"$tavo" --cruise-rebuild --home "$home" >/dev/null 2>&1
same "the database rebuilt twice" "$incremental" "$(dump "$db")"

# A save killed between the station file and its report: the rebuild says so and exits with 2.
rm "$chl/Chl009.htm"
"$tavo" --cruise-rebuild --home "$home" --cruise-db "$work/cut.sqlite" >"$work/cut.out" 2>&1
same "the exit status of a rebuild with a station incomplete" 2 $?
same "the rebuild's incomplete stations" \
    "Incomplete 1: chl009 (no report chl009.htm: 1 sample without vial, Chla, Phaeo or QC). A save cut short wrote the station file but not its report: load and save that station again." \
    "$(tail -n 1 "$work/cut.out")"
exit $status
