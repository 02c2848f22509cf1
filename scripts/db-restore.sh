# restore, and what an interrupted one leaves behind. Sourced by
# scripts/db-server, whose helpers it uses.
#
# A file handed to restore is outside input: it runs through the mariadb
# client in sandbox mode, as an account of its own that reaches one new
# database only, and as a user id of its own where the script runs as root.
# Root then drops every view, routine, trigger and event the file made, by
# the names information_schema gives, and moves the tables in with one
# RENAME TABLE once every view, routine, trigger and event of the database
# is gone; then it makes the schema's code, while no account may make
# objects there. A state file in the run folder, written
# before each step, lets the next command name and mend what a kill left.

# What the restore under way made, as its state file names it.
restore_name="" restore_step="" restore_staging="" restore_copy="" restore_account=""
# Set when a run of restore stops by itself after the swap began (not killed),
# and when it has named what it left itself.
restore_failed="" restore_told=""
restore_folder="" restore_work="" restore_ref=""
# The version the staged tables have, read on the staged database before the
# swap: after it, root reads nothing of the database to learn it.
restore_version=""
# "zurueck" when the last swap brings the state before restore back: the
# staging name then holds that state, the copy what the database held.
restore_direction=""

restore_state_file() { local state_file; restore_state_file_to "$1"; printf '%s' "$state_file"; }

# The same into $state_file, without a subshell.
restore_state_file_to() { printf -v state_file '%s/restore-%s.zustand' "$HARVELON_RUN_DIR" "$1"; }

# Writes the state; a test may stop the run there (restore_halt).
restore_state() {
    restore_step="$1"
    restore_write_state
    restore_halt "$1"
}

# Writes the restore_ variables to the state file; "ende=selbst" when the
# run stopped by itself, so that later commands do not call it killed;
# "richtung=zurueck" when the swap is the one back to the state before.
restore_write_state() {
    local f tmp state_file
    restore_state_file_to "$restore_name"
    f="$state_file"
    # A fixed name beside it, which the lock keeps to one run: what a kill
    # leaves of it, the next command removes (restore_each_interrupted).
    tmp="$f.neu"
    if [ -e "$tmp" ] || [ -L "$tmp" ]; then rm -f -- "$tmp"; fi
    printf 'schritt=%s\nladen=%s\nkopie=%s\nkonto=%s\nordner=%s\narbeit=%s\nreferenz=%s\nstand=%s\nende=%s\nrichtung=%s\n' \
        "$restore_step" "$restore_staging" "$restore_copy" "$restore_account" \
        "$restore_folder" "$restore_work" "$restore_ref" "$restore_version" \
        "${restore_failed:+selbst}" "${restore_direction:-hin}" >"$tmp"
    mv -f "$tmp" "$f"
}

# Where a test asks, its build of the program stops the run at the step or
# makes it wait there (the product's build has no such points).
restore_halt() {
    [ -z "${HARVELON_RESTORE_PROGRAM:-}" ] || "$restore_program" halt "$1" $$
}

# Reads a state file into the restore_ variables (values are never run).
restore_read() {
    local key value
    restore_step="" restore_staging="" restore_copy="" restore_account=""
    restore_folder="" restore_work="" restore_ref="" restore_version="" restore_failed=""
    restore_direction=""
    while IFS='=' read -r key value; do
        case "$key" in
            schritt) restore_step="$value" ;;
            laden) restore_staging="$value" ;;
            kopie) restore_copy="$value" ;;
            konto) restore_account="$value" ;;
            ordner) restore_folder="$value" ;;
            arbeit) restore_work="$value" ;;
            referenz) restore_ref="$value" ;;
            stand) restore_version="$value" ;;
            ende) [ "$value" != selbst ] || restore_failed=1 ;;
            richtung) [ "$value" != zurueck ] || restore_direction=zurueck ;;
        esac
    done <"$1"
}

# One restore of a name at a time; a run that dies lets go of the lock.
restore_lock() {
    exec 8>>"$HARVELON_RUN_DIR/restore-$1.lock"
    flock -n 8
}

restore_busy() { ! (flock -n 9) 9>>"$HARVELON_RUN_DIR/restore-$1.lock"; }

has_tables() {
    local q
    [ -n "$1" ] || return 1
    sql_quote_to q "$1"
    [ -n "$(client -N -B -e "SELECT 1 FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = $q AND TABLE_TYPE = 'BASE TABLE' LIMIT 1")" ]
}

account_there() {
    local q
    [ -n "$1" ] || return 1
    sql_quote_to q "$1"
    [ -n "$(client -N -B -e "SELECT 1 FROM mysql.global_priv WHERE User = $q AND Host = '127.0.0.1'")" ]
}

# Whether the swap of the state read has happened: the staged tables are in.
restore_swapped() {
    case "$restore_step" in laden|pruefen|"") return 1 ;; esac
    ! has_tables "$restore_staging"
}

# Names what an interrupted restore of one name left (state file FILE), and
# mends the database's code where the kill came during the swap; with
# "still" the leftovers are not named (they are cleared next).
restore_mend() {
    local f="$1" name="$2" swapped="" left=() held=""
    restore_read "$f"
    # "abgebrochen" only for a kill; a run that stopped by itself says so.
    local stopped="wurde mitten im Ersetzen abgebrochen" ended="wurde abgebrochen"
    [ -z "$restore_failed" ] || stopped="blieb mitten im Ersetzen stehen" ended="blieb stehen"
    restore_swapped && swapped=1
    if [ "$restore_step" != offen ] && [ "$restore_step" != laden ] && [ "$restore_step" != pruefen ] &&
        exists "$name" &&
        ! restore_run bauer "$name" "Ein restore von $name $stopped; der Code des Schemas wird in $name nicht neu angelegt"; then
        # Mended once the grant is gone: the state stays as it is.
        held=1
    elif [ "$restore_step" != offen ] && [ "$restore_step" != laden ] && [ "$restore_step" != pruefen ] &&
        exists "$name"; then
        # Its triggers and the code the schema does not make went for the
        # swap: the schema's code is made again in place.
        if [ -z "$swapped" ] && [ -z "$restore_copy" ] &&
            [ -z "$(client -N -B -e "SELECT 1 FROM information_schema.TABLES
                                     WHERE TABLE_SCHEMA = $(sql_quote "$name") LIMIT 1")" ]; then
            # The new database the swap had made, still empty.
            client -e "DROP DATABASE IF EXISTS \`$name\`;"
        else
            echo "Ein restore von $name $stopped; der Code des Schemas wird in $name neu angelegt." >&2
        fi
        if exists "$name"; then
            reference_db
            # After the swap the code and the rights; before its rename the
            # database's own tables get their code again.
            if [ -n "$swapped" ]; then
                restore_run code "$name" "$reference" >&2 || true
            else
                restore_run code-neu "$name" "$reference" || true
            fi
        fi
        local keep_name="$restore_name"
        restore_name="$name"
        restore_state offen
        restore_name="$keep_name"
    fi
    # After a swap back the staging name holds the state before restore.
    if [ "$restore_direction" = zurueck ]; then
        exists "$restore_staging" && left+=("die Datenbank $restore_staging")
    else
        exists "$restore_staging" && left+=("die Ladedatenbank $restore_staging")
    fi
    exists "$restore_ref" && left+=("die Vergleichsdatenbank $restore_ref")
    account_there "$restore_account" && left+=("das Konto $restore_account@127.0.0.1")
    [ -n "$restore_folder" ] && [ -e "$restore_folder" ] && left+=("der Ordner $restore_folder")
    [ -n "$restore_work" ] && [ -e "$restore_work" ] && left+=("der Ordner $restore_work")
    left+=("die Datei $f")
    [ "${3:-}" != still ] || return 0
    # Where the file's tables and the state before restore are: a swap back
    # that happened put the file's in the copy, one that did not left the
    # state before restore under the staging name.
    local from_file="$swapped" before="$restore_copy"
    if [ "$restore_direction" = zurueck ] && [ -z "$swapped" ]; then
        from_file=1 before="$restore_staging"
    fi
    {
        echo "Ein restore von $name $ended. Übrig sind: $(IFS=,; echo "${left[*]}" | sed 's/,/, /g')."
        if [ "$restore_direction" = zurueck ] && [ -n "$swapped" ]; then
            if exists "$restore_copy"; then
                echo "Die Datenbank $name hat wieder ihren Stand vor restore, vollständig; die Tabellen aus der Sicherung liegen in der Datenbank $restore_copy."
                echo "    scripts/db-server restore-aufraeumen $name"
                echo "löscht diese Kopie und die übrigen Reste."
            else
                echo "Die Datenbank $name hat wieder ihren Stand vor restore, vollständig."
                echo "    scripts/db-server restore-aufraeumen $name"
                echo "räumt die Reste weg."
            fi
        elif [ -n "$from_file" ] && exists "$before"; then
            echo "Die Datenbank $name ist die aus der Sicherung, vollständig; ihr Stand vor restore liegt in der Datenbank $before."
            echo "    scripts/db-server restore-aufraeumen $name"
            echo "löscht diese Kopie und die übrigen Reste;"
            echo "    scripts/db-server restore-aufraeumen $name --alt-zurueck"
            echo "holt den Stand vor restore zurück."
        else
            if [ -n "$from_file" ]; then
                echo "Die Datenbank $name ist die aus der Sicherung, vollständig."
            elif exists "$name"; then
                echo "Die Datenbank $name ist so, wie sie vor restore war."
            else
                echo "Die Datenbank $name wurde nicht angelegt."
            fi
            echo "    scripts/db-server restore-aufraeumen $name"
            echo "räumt die Reste weg."
        fi
    } >&2
}

# Calls $1 STATE-FILE NAME for every interrupted restore; a restore that
# runs now is left alone.
restore_each_interrupted() {
    local f name
    for f in "$HARVELON_RUN_DIR"/restore-*.zustand.neu; do
        [ -f "$f" ] || continue
        name=${f##*/restore-}
        name=${name%.zustand.neu}
        [[ "$name" =~ ^[A-Za-z0-9_-]{1,64}$ ]] || continue
        restore_busy "$name" || rm -f -- "$f"
    done
    for f in "$HARVELON_RUN_DIR"/restore-*.zustand; do
        [ -f "$f" ] || continue
        name=${f##*/restore-}
        name=${name%.zustand}
        [[ "$name" =~ ^[A-Za-z0-9_-]{1,64}$ ]] || continue
        restore_busy "$name" && continue
        "$1" "$f" "$name"
    done
}

# The loading account that a state file names logs in no more.
restore_loader_of_gone() {
    restore_account=$(sed -n 's/^konto=//p' "$1")
    if [[ "$restore_account" =~ ^hv_restore_[0-9a-f]+$ ]]; then loader_gone; fi
}

# The loading accounts of interrupted restores log in no more, and their
# sessions end: first of all, before anything else looks at what they left.
restore_loaders_gone() {
    local keep="$restore_account"
    restore_each_interrupted restore_loader_of_gone
    restore_account="$keep"
}

# The databases that restores have made for their runs (loading, copy,
# reference), as a JSON array: they are no member databases, and the lists
# of start and upgrade leave them out (the leftovers' text names them).
restore_scratch_names() {
    local f out="" key db
    for f in "$HARVELON_RUN_DIR"/restore-*.zustand; do
        [ -f "$f" ] || continue
        while IFS='=' read -r key db || [ -n "$key" ]; do
            case "$key" in laden|kopie|referenz) ;; *) continue ;; esac
            [[ "$db" =~ ^[A-Za-z0-9_]{1,64}$ ]] || continue
            out+="${out:+,}\"$db\""
        done <"$f"
    done
    printf '[%s]' "$out"
}

# Names (on stderr) what every interrupted restore left, and mends what needs
# it.
restore_leftovers() {
    local f name
    restore_loaders_gone
    # Only where a state file is there (no awk started for nothing).
    for f in "$HARVELON_RUN_DIR"/restore-*.zustand; do
        [ -f "$f" ] || continue
        restore_each_interrupted restore_mend 2> >(worded >&2)
        wait $! 2>/dev/null || true
        break
    done
    # The copy that restore dumped before it replaced a database, in versions
    # before the swap.
    for f in "$HARVELON_RUN_DIR"/vor-restore-*.*; do
        [ -f "$f" ] || continue
        name=${f##*/vor-restore-}
        name=${name%.*}
        echo "$f ist der Stand von $name vor einem abgebrochenen restore; scripts/db-server restore $name $f --ersetzen holt ihn zurück, sonst kann die Datei gelöscht werden." >&2
    done
}

# Drops what the state names and the state file itself (the program reads
# the file); before the first state is written, the work folder only.
restore_clear_state() {
    local state_file
    restore_state_file_to "$restore_name"
    if [ -f "$state_file" ]; then
        restore_run weg "$restore_name" || return 1
    else
        restore_remove_folders
    fi
}

# The folders a state names, where they are restore's own: the loading
# account's under TMPDIR, the work folder in the run folder.
restore_remove_folders() {
    local tail
    tail=${restore_folder#"${TMPDIR:-/tmp}/hv-restore."}
    [ "$tail" = "$restore_folder" ] || ! [[ "$tail" =~ ^[A-Za-z0-9]+$ ]] || rm -rf -- "$restore_folder"
    tail=${restore_work#"$HARVELON_RUN_DIR/restore-arbeit."}
    [ "$tail" = "$restore_work" ] || ! [[ "$tail" =~ ^[A-Za-z0-9]+$ ]] || rm -rf -- "$restore_work"
}

# For remove: the loading accounts' files of interrupted restores outside
# the run folder.
restore_remove_all_folders() {
    local f
    for f in "$HARVELON_RUN_DIR"/restore-*.zustand; do
        [ -f "$f" ] || continue
        restore_read "$f"
        restore_remove_folders
    done
}

# restore-aufraeumen NAME [--alt-zurueck]: clears what an interrupted restore
# of NAME left; with --alt-zurueck the database's state before that restore,
# kept in its copy, comes back first.
restore_clear() {
    local name="${1:-}" back="" f
    case "$#:${2:-}" in
        1:) ;;
        2:--alt-zurueck) back=1 ;;
        *) echo "usage: $0 restore-aufraeumen NAME [--alt-zurueck]" >&2; exit 2 ;;
    esac
    check_existing_name "$name"
    if ! restore_lock "$name"; then
        echo "Ein restore von $name läuft gerade; nichts geändert." >&2
        exit 3
    fi
    f=$(restore_state_file "$name")
    rm -f -- "$f.neu"
    if ! [ -f "$f" ]; then
        echo "Von einem abgebrochenen restore von $name ist nichts übrig."
        return 0
    fi
    restore_read "$f"
    case "$restore_step" in
        ""|offen|laden|pruefen) ;;
        *) restore_run bauer "$name" "Die Reste des abgebrochenen restore von $name bleiben" || exit 5 ;;
    esac
    restore_mend "$f" "$name" still 2> >(worded >&2)
    wait $! 2>/dev/null || true
    restore_read "$f"
    restore_name="$name"
    if [ -n "$back" ] && [ "$restore_direction" = zurueck ] && ! has_tables "$restore_staging"; then
        # The swap back has happened: the copy holds the file's tables.
        echo "Die Datenbank $name ist wieder so, wie sie vor restore war."
    elif [ -n "$back" ]; then
        local before="$restore_copy"
        [ "$restore_direction" != zurueck ] || before="$restore_staging"
        if ! has_tables "$before"; then
            echo "Einen Stand von $name vor restore gibt es nicht mehr; $name bleibt, wie sie ist. Nichts geändert." >&2
            exit 3
        fi
        local rc=0
        reference_db
        restore_run zurueck "$name" "$reference" || rc=$?
        restore_read "$f"
        [ "$rc" = 0 ] || exit "$rc"
        echo "Die Datenbank $name ist wieder so, wie sie vor restore war."
    fi
    restore_clear_state || exit 1
    restore_name=""
    echo "Die Reste des abgebrochenen restore von $name sind weggeräumt."
}

# Loads the file into the staging database as an account of its own that
# reaches that database only, with one connection; its password is in no
# file, only the program and its client hold it. The mariadb client loads
# the file in sandbox mode, as a user id of its own where the script is
# root; the program feeds it the file, filtered and checked again as it
# goes, and from the load's end on the account logs in no more (see
# src/restore/LoadStep.h). The program says why a load failed; it returns
# 3 when the file is no longer the one checked. The lock stays with the
# script: a killed run's client, still loading, must not hold it.
restore_load() {
    restore_state laden
    restore_run laden "$restore_name" "$1" "$2" "$3" "$restore_staging" "$restore_account" "$4" \
        "$restore_work/fehler"
}

# harvelon-restore with what it needs of this script; the lock stays with
# the script: a killed run's program must not hold it. A test's build of
# the program knows the script by HARVELON_RESTORE_LAUF, to stop it.
restore_run() {
    HARVELON_RESTORE_LAUF=$$ HARVELON_SQL_DIR="$ROOT/db" HARVELON_DEMO_LIST="$demolist" \
        HARVELON_ACCOUNT_CONNECTIONS="$account_connections" "$restore_program" "$@" 8>&-
}

# The loading account can no longer log in, and a session of it that is
# still open (nobody's but restore's client, which has ended) is ended.
loader_gone() {
    { sql_set konto "$restore_account"; sql_file konto-weg.sql; } | client
}

# The server's errors of a step after the load, as the administrator reads
# them: a refusal of the schema's routines (SQLSTATE 45000) as its German
# sentence, any other error as the server's message after "Der Server
# meldete:", cut short; never the statement or the client's "ERROR" line.
worded() {
    awk '
        /^-+$/ { skip = !skip; next }
        skip { next }
        sub(/^ERROR [0-9]+ \(45000\)( at line [0-9]+)?: /, "") { print; next }
        sub(/^ERROR [0-9]+ \([0-9A-Z]+\)( at line [0-9]+)?: /, "") {
            print "Der Server meldete: " substr($0, 1, 300); next
        }
        /^ERROR/ { sub(/^ERROR[^:]*: /, ""); print "Der Server meldete: " substr($0, 1, 300); next }
        { print }'
}

# The end of a run of restore that did not finish: before the swap,
# everything it made goes; during it, the state stays and is named, with
# the database's code mended.
restore_ended() {
    case "$restore_step" in
        ""|laden|pruefen)
            restore_clear_state || true ;;
        fertig) ;;
        *)
            # Later commands read how the run ended.
            [ -z "$restore_failed" ] || restore_write_state
            exec 8>&-
            # What is left, the run has said already.
            if [ -z "$restore_told" ]; then
                restore_mend "$(restore_state_file "$restore_name")" "$restore_name" 2> >(worded >&2) || true
                wait $! 2>/dev/null || true
            fi ;;
    esac
    restore_name=""
}

# What a file given to restore is, as "KIND SOURCE": "datenbank" for a
# backup of this script (mariadb-dump --databases: CREATE DATABASE and USE of
# NAME), "dump" for a dump of one database without them (mariadb-dump NAME),
# with the name the database had where it was dumped, as the dump's header
# says. A file that is neither, or is cut short, or has a line that chooses,
# makes, changes or drops another database, is refused with the reason.
dump_kind() {
    "$restore_program" art "$1" "$2"
}

# harvelon-restore, which scripts/build makes, checks and filters the file.
restore_program="${HARVELON_RESTORE_PROGRAM:-$BUILD_DIR/src/harvelon-restore}"

restore_program_there() {
    [ -x "$restore_program" ] && return 0
    echo "restore braucht das Programm $restore_program, das scripts/build baut; erst nach scripts/build geht restore. Nichts geändert." >&2
    return 1
}

# Makes a member database again from its backup, or from a dump of one
# database made with mariadb-dump NAME. An existing database of that name is
# only replaced with --ersetzen, and only once the whole file has loaded into
# a database of its own and its code is gone: a file that does not load, or
# is not a whole backup of this database, changes nothing. The accounts live
# on the server, not in the backup: the database's accounts there get the
# rights its rolle gives them.
restore() {
    local name="${1:-}" file="${2:-}" replace="" kind source definers made state_file
    case "$#:${3:-}" in
        2:) ;;
        3:--ersetzen) replace=1 ;;
        *) echo "usage: $0 restore NAME DATEI [--ersetzen]" >&2; exit 2 ;;
    esac
    check_existing_name "$name"
    restore_program_there || exit 3
    if ! restore_lock "$name"; then
        echo "Ein restore von $name läuft gerade; nichts geändert." >&2
        exit 3
    fi
    restore_leftovers
    if [ -f "$(restore_state_file "$name")" ]; then
        echo "Erst wenn scripts/db-server restore-aufraeumen $name die Reste des abgebrochenen restore weggeräumt hat (siehe oben), geht restore von $name wieder; nichts geändert." >&2
        exit 3
    fi
    if places_tables_anywhere; then
        echo "Der Server läuft, wie ihn eine ältere Version von scripts/db-server gestartet hat: er legt die Dateien einer Tabelle dorthin, wohin eine Sicherung es verlangt (DATA DIRECTORY, INDEX DIRECTORY). Erst nach scripts/db-server stop und scripts/db-server start geht restore; nichts geändert." >&2
        exit 3
    fi
    read -r kind source < <(dump_kind "$name" "$file") || exit 3
    [ -n "$kind" ] || exit 3
    # Whether the database is there, and whether the server has the check
    # of who may build there (bauer), in one call.
    local there="" has_check=""
    read -r there has_check < <({ sql_set db "$name"; sql_file restore-anfang.sql; } | client -N -B) || true
    if [ "$there" = 1 ] && [ -z "$replace" ]; then
        cat >&2 <<TXT
Die Datenbank $name gibt es schon; restore hat nichts geändert.
Wer sie durch die Sicherung ersetzen will (alle Änderungen seit der Sicherung gehen dabei verloren), gibt
    scripts/db-server restore $name $file --ersetzen
TXT
        exit 3
    fi
    # Nobody may make or replace objects in the database it makes or
    # replaces; checked again before the swap, with this version's check.
    local refused_lead="$file wird nicht zurückgeholt; die Datenbank $name bleibt unverändert"
    [ "$there" = 1 ] || refused_lead="$file wird nicht zurückgeholt; die Datenbank $name wird nicht angelegt"
    if [ "$has_check" = 1 ]; then
        restore_run bauer "$name" "$refused_lead" || exit 5
    fi
    pick_free_names laden alt referenz || exit 3
    restore_staging="${free_name[laden]}"
    restore_copy="${free_name[alt]}"
    printf -v restore_account 'hv_restore_%04x%08x' $((SRANDOM & 0xffff)) "$SRANDOM"
    restore_name="$name"
    clean_up_at_exit
    # The client's errors and the definers the file gave, in a folder of
    # the run folder, which no other user writes in.
    restore_work=$(mktemp -d "$HARVELON_RUN_DIR/restore-arbeit.XXXXXX")
    definers="$restore_work/definer"
    # The schema's reference is made while the file loads.
    reference_db_start "${free_name[referenz]}" || exit 3
    restore_ref="$reference_next"
    local rc=0
    restore_load "$file" "$kind" "$source" "$definers" || rc=$?
    if [ "$rc" != 0 ]; then
        wait "$reference_job" 2>/dev/null || true
        [ "$rc" = 3 ] || rc=1
        exit "$rc"
    fi
    reference_db_wait
    # The checks, the swap, the code and the rights, in the program's one
    # root session (src/restore/SwapStep.h); it writes the state as it goes
    # and clears it once done.
    restore_run tauschen "$name" "$file" "$reference" "$definers" "${there:-0}" || rc=$?
    state_file=$(restore_state_file "$name")
    if [ -f "$state_file" ]; then restore_read "$state_file"; else restore_name=""; fi
    case "$rc" in
        0) restore_name="" ;;
        # The swap stopped with the database's code gone, and said so.
        6) restore_told=1; exit 5 ;;
        *) exit "$rc" ;;
    esac
}
