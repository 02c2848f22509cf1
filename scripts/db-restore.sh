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

# Prints, after the lead given, who may make or replace objects in a
# database of that name (there or not), with the REVOKE that takes it back,
# and returns 5; returns 0 when nobody may. Root reads, loads or runs nothing
# of a database by name while somebody may put code of his own there.
builders_refused() {
    local found db
    # harvelon_konten too: every account sync after a restore runs its
    # routines as root, and refuses while somebody may replace them. The
    # first of the two where somebody may comes first, on a line of its own.
    found=$({ sql_set db "$1"; sql_file konten-bauen.sql; } | client -N -B -r | shown roh)
    [ -n "$found" ] || return 0
    db=${found%%$'\n'*}
    found=${found#*$'\n'}
    {
        echo "$2: in $db könnte Code eines Kontos mit den Rechten des Verwalters laufen."
        printf '%s\n' "$found" | sed 's/^/  /'
        echo "Erst wenn das berichtigt ist, geht es mit demselben Befehl weiter."
    } >&2
    return 5
}

# Whether the database names a restore works with are still free of every
# grant: one given while it runs would reach the loaded file or the copy.
restore_names_free() {
    local db hit reached
    local -a names=()
    [ -z "$restore_staging" ] || names+=(laden "$restore_staging")
    [ -z "$restore_copy" ] || names+=(alt "$restore_copy")
    [ ${#names[@]} -gt 0 ] || return 0
    # Both at once; the grant of one that is reached is named then.
    reached=$({ sql_set "${names[@]}"; sql_file namen-frei.sql; } | client -N -B)
    [ -n "$reached" ] || return 0
    for db in "$restore_staging" "$restore_copy"; do
        [ -n "$db" ] || continue
        [[ $'\n'"$reached"$'\n' == *$'\n'"$db"$'\n'* ]] || continue
        hit=$({ sql_set name "$db"; sql_file name-frei.sql; } | client -N -B -r)
        [ -n "$hit" ] || continue
        echo "Während restore lief, hat ${hit%%$'\t'*} ein Recht auf das Muster ${hit#*$'\t'} erhalten, das die Datenbank $db von restore erreicht; restore bricht ab, die Datenbank $restore_name ist unverändert. Erst wenn der Verwalter dieses Recht zurücknimmt, geht restore wieder." >&2
        return 1
    done
}

# The version in a database's rolle ("" for none), read only where rolle is
# a table; the caller has made sure nobody may replace it (builders_refused).
table_version() {
    { sql_set db "$1"; sql_file stand-lesen.sql; } | client -N -B
}

# The grants on a database's routines go with the routines: they are kept in
# the work folder before the swap drops them (as db/routinen-rechte-lesen.sql
# read them, given here), and given back once the schema's routines are
# there again.
routine_rights_keep() {
    [ -n "$restore_work" ] && [ -d "$restore_work" ] || return 0
    printf '%s\n' "$1" >"$restore_work/routinen-rechte.neu"
    mv -f "$restore_work/routinen-rechte.neu" "$restore_work/routinen-rechte"
}

routine_rights_back() {
    local f="$restore_work/routinen-rechte" rights=""
    [ -n "$restore_work" ] && [ -s "$f" ] || return 0
    IFS= read -r rights <"$f" || true
    # No grant to give back.
    [ "$rights" != "[]" ] || return 0
    { sql_set db "$1" rechte "$rights"; sql_file routinen-rechte-geben.sql; } | client
}

# The schema's code, made in the database after a swap (or the mend of one):
# what somebody may have put there while he could is dropped unread first,
# the schema's tables must be tables; then the routines' grants come back.
# The caller has made sure nobody may make objects there now.
restore_schema_code() {
    local name="$1" found
    reference_db
    # One session: the code goes (printing nothing), then the tables are
    # checked, also where the first failed.
    found=$({ sql_set db "$name" ref "$reference"
              printf 'SET @drucken := 0, @behalten := 0, @alle := 1;\n'
              sql_file code-entfernen.sql; sql_file restore-tabellen.sql; } |
        client -N -B --force "$name" |
        while IFS=$'\t' read -r oname kind; do
            if [ "$kind" = fehlt ]; then
                printf '  In %s fehlt die Tabelle %s.\n' "$name" "$oname"
            elif [ "$kind" = tabelle ]; then
                printf '  In %s ist %s eine Tabelle; das Schema legt unter diesem Namen eine Sicht an.\n' \
                    "$name" "$oname"
            else
                printf '  In %s ist %s keine Tabelle, sondern %s.\n' "$name" "$oname" "$kind"
            fi
        done | shown)
    if [ -n "$found" ]; then
        {
            echo "Der Code des Schemas ist in $name nicht angelegt, kein Konto hat dort ein Recht erhalten:"
            printf '%s\n' "$found"
            echo "Wo die Zeilen dieser Tabellen geblieben sind, muss der Verwalter selbst klären; dann legt scripts/db-server upgrade $name den Code an."
        } >&2
        return 1
    fi
    if ! client "$name" <"$ROOT/db/schema.sql" >/dev/null; then
        echo "Der Code des Schemas ließ sich in $name nicht anlegen (siehe oben)." >&2
        return 1
    fi
    routine_rights_back "$name"
}

# After a swap the database's code is the schema's, made in place; then its
# accounts get their rights. VERSION is that of the tables swapped in, read
# before. Nothing of the database runs as root while an account may make or
# replace objects there. A database of an older version gets no code (its
# upgrade makes it).
restore_make_code() {
    local name="$1" version="$2"
    local rc=0
    builders_refused "$name" "Der Code des Schemas ist in $name nicht angelegt, kein Konto hat dort ein Recht erhalten" ||
        rc=$?
    if [ "$rc" != 0 ]; then
        limit_demo_accounts
        return "$rc"
    fi
    # A state file of an older version names no version.
    [ -n "$version" ] || version=$(table_version "$name")
    read_schema_version
    if [ "$version" = "$schema_stand" ]; then
        restore_schema_code "$name" || return 1
    fi
    # Grants a demo database of this name left go, also those just given back.
    limit_demo_accounts
    rights_after_restore "$name" "$version"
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
        ! builders_refused "$name" "Ein restore von $name $stopped; der Code des Schemas wird in $name nicht neu angelegt"; then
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
        if ! exists "$name"; then
            :
        elif [ -n "$swapped" ]; then
            restore_make_code "$name" "$restore_version" >&2 || true
        elif [ "$(table_version "$name")" = "$(schema_version)" ]; then
            restore_schema_code "$name" || true
        else
            echo "Die Datenbank $name hat den Stand einer älteren Version; scripts/db-server upgrade $name legt ihren Code an." >&2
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

# Drops what the state names and the state file itself.
restore_clear_state() {
    local db drop=""
    local -a keep=()
    for db in "$restore_staging" "$restore_copy" "$restore_ref"; do
        [ -z "$db" ] || drop+="DROP DATABASE IF EXISTS \`$db\`;"
    done
    # The loading account goes first, in the same session as the databases.
    if [ -n "$restore_account" ] || [ -n "$drop" ]; then
        { [ -z "$restore_account" ] || { sql_set konto "$restore_account"; sql_file konto-weg.sql; }
          printf '%s\n' "$drop"; } | client || return 1
    fi
    # Dropped already: the end of the run need not drop it again.
    for db in "${scratch_dbs[@]}"; do [ "$db" = "$restore_ref" ] || keep+=("$db"); done
    scratch_dbs=("${keep[@]}")
    restore_remove_folders
    rm -f -- "$(restore_state_file "$restore_name")" "$(restore_state_file "$restore_name").neu"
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
        *) builders_refused "$name" "Die Reste des abgebrochenen restore von $name bleiben" || exit 5 ;;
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
        restore_copy_back pruefen || exit $?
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
    HARVELON_RESTORE_LAUF=$$ HARVELON_SQL_DIR="$ROOT/db" "$restore_program" laden "$restore_name" \
        "$1" "$2" "$3" "$restore_staging" "$restore_account" "$4" "$restore_work/fehler" 8>&-
}

# The staged database, after its load, as root: the schema's tables must be
# tables (refused otherwise, nothing changed); then every view, routine,
# trigger and event the file made is dropped, each the schema does not make
# named with the definer the file gave it (src/restore/StagedCheck.h). The
# version of the staged tables, the program's first line, goes to
# $restore_version.
restore_check_staged() {
    local out rc=0
    read_schema_version
    out=$(HARVELON_SQL_DIR="$ROOT/db" "$restore_program" pruefen "$1" "$2" "$restore_staging" \
              "$reference" "$3" "$schema_stand" 8>&-) || rc=$?
    restore_version=${out%%$'\n'*}
    [ "$out" = "$restore_version" ] || printf '%s\n' "${out#*$'\n'}"
    return "$rc"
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

# Swaps the staged tables in: the database's triggers, views, routines and
# events go first (triggers do not move between databases), then one RENAME
# TABLE moves its tables to the copy and the staged ones in. A new database
# is made first, in the staging database's character set. All in one
# session, which asks the privilege tables again right before it drops the
# code and right before the RENAME (db/restore-sperre.sql): a grant given
# after the script's own checks stops it there. Returns 5 when it stopped
# before anything changed (the state as it was), 6 when the database's code
# was gone but its tables had not moved, 1 on another failure before the
# swap (the state stays, for the mend).
restore_swap() {
    local name="$restore_name" charset="" there="" rights="" saved="" rc=0 found errors state_file
    local qname qneu qalt=NULL qref into=mysql
    # The grants on its routines (one line), then the staged database's
    # character set and whether the database is there.
    { IFS= read -r rights; IFS=$'\t' read -r charset there; } < <(
        { sql_set db "$name" neu "$restore_staging"
          sql_file routinen-rechte-lesen.sql; sql_file restore-zeichensatz.sql; } |
            client -N -B -r)
    [ -n "$charset" ] || return 1
    restore_state_file_to "$name"
    { IFS= read -r -d '' saved <"$state_file"; } 2>/dev/null || true
    # As a command substitution would keep it: without the line ends at its end.
    while [ "${saved%$'\n'}" != "$saved" ]; do saved=${saved%$'\n'}; done
    [ "$there" = 1 ] || restore_copy=""
    restore_state tausch
    reference_db
    [ "$there" != 1 ] || routine_rights_keep "$rights"
    sql_quote_to qname "$name"
    sql_quote_to qneu "$restore_staging"
    sql_quote_to qref "$reference"
    if [ "$there" = 1 ]; then
        sql_quote_to qalt "$restore_copy"
        into="$name"
    fi
    restore_halt vor-tausch
    # In the work folder, which goes with the state.
    if [ -n "$restore_work" ] && [ -d "$restore_work" ]; then
        errors="$restore_work/tausch-fehler"
    else
        errors=$(mktemp "$HARVELON_RUN_DIR/restore-tausch.XXXXXX")
        scratch_file "$errors"
    fi
    found=$({
        printf 'SET @name := %s, @neu := %s, @alt := %s, @stufe := 1;\n' "$qname" "$qneu" "$qalt"
        sql_file restore-sperre.sql
        if [ "$there" = 1 ]; then
            # Every view, routine, trigger and event goes: none of the
            # database's own code is left for root to run when the schema's
            # is made.
            printf 'CREATE DATABASE `%s` %s;\n' "$restore_copy" "$charset"
            printf 'SET @db := @name, @ref := %s, @drucken := 0, @behalten := 0;\n' "$qref"
            sql_file code-entfernen.sql
        else
            printf 'CREATE DATABASE `%s` %s;\n' "$name" "$charset"
        fi
        printf 'SET @stufe := 2;\n'
        sql_file restore-sperre.sql
        sql_file restore-tausch.sql
        [ "$there" != 1 ] || printf 'ALTER DATABASE `%s` %s;\n' "$name" "$charset"
    } | client -N -B -r "$into" 2>"$errors" | shown roh) || rc=$?
    if [ "$rc" = 0 ] || { ! has_tables "$restore_staging" && has_tables "$name"; }; then
        restore_state code
        return 0
    fi
    if grep -q 'hv-sperre-' "$errors"; then
        {
            echo "Während restore lief, hat ein Konto neue Rechte erhalten; restore tauscht die Tabellen von $name nicht:"
            printf '%s\n' "$found" | sed 's/^/  /'
        } >&2
        if grep -q 'hv-sperre-2' "$errors" && [ "$there" = 1 ]; then
            echo "Die Zeilen von $name sind unverändert, ihre Sichten, Prozeduren und Trigger aber schon entfernt. Sobald der Verwalter diese Rechte zurückgenommen hat, legt scripts/db-server restore-aufraeumen $name sie wieder an." >&2
            return 6
        fi
        # Nothing else had changed: the new database made for it, still
        # empty, goes.
        if [ "$there" = 1 ]; then
            echo "Die Datenbank $name bleibt unverändert. Erst wenn das berichtigt ist, geht es mit demselben Befehl weiter." >&2
        else
            client -e "DROP DATABASE IF EXISTS \`$name\`;"
            echo "Die Datenbank $name wird nicht angelegt. Erst wenn das berichtigt ist, geht es mit demselben Befehl weiter." >&2
        fi
        restore_step_back "$saved"
        return 5
    fi
    {
        echo "Die Tabellen von $name ließen sich nicht tauschen; sie sind unverändert."
        worded <"$errors"
    } >&2
    return 1
}

# Writes back the state a run saved before a step that changed nothing.
restore_step_back() {
    local f
    f=$(restore_state_file "$restore_name")
    printf '%s\n' "$1" >"$f.neu"
    mv -f "$f.neu" "$f"
    restore_read "$f"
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

# The copy of the database before a restore comes back in its place,
# swapped as a restore's staged tables are, with the schema's code; what is
# in the database now goes to a copy of its own, dropped at the end. With
# "pruefen" the names and who may build there are checked first, as before a
# restore's swap. Returns 3 when no name is free, 5 when somebody may build
# there, what restore_swap returns, or 1 when the code fails.
restore_copy_back() {
    local made rc=0
    if [ "$restore_direction" = zurueck ] && has_tables "$restore_staging"; then
        # A swap back that did not happen: the state before restore is still
        # under the staging name. The copy made for it stays unless empty.
        if has_tables "$restore_copy"; then
            echo "In der Datenbank $restore_copy liegen Tabellen; $restore_name bleibt, wie sie ist. Nichts geändert." >&2
            return 3
        fi
        [ -z "$restore_copy" ] || client -e "DROP DATABASE IF EXISTS \`$restore_copy\`;"
    else
        [ -z "$restore_staging" ] || client -e "DROP DATABASE IF EXISTS \`$restore_staging\`;"
        restore_staging="$restore_copy"
    fi
    pick_free_name alt || return 3
    restore_copy="$made"
    if [ "${1:-}" = pruefen ]; then
        restore_names_free || return 3
        builders_refused "$restore_name" "Die Datenbank $restore_name bleibt, wie sie ist" || return 5
    fi
    # The copy's own version, also in the state a kill leaves.
    restore_version=$(table_version "$restore_staging")
    restore_direction=zurueck
    restore_swap || return $?
    restore_make_code "$restore_name" "$restore_version" 2> >(worded >&2) || rc=1
    wait $! 2>/dev/null || true
    return "$rc"
}

# After the swap a step failed (not a kill): the database's state before the
# restore comes back from its copy, as restore-aufraeumen --alt-zurueck
# brings it, with its code and its accounts' rights; a database that was not
# there before goes again. What is left when that fails too stays named.
restore_back() {
    local name="$restore_name" file="$1" was_demo="$2"
    echo "Ein Schritt nach dem Tausch ist misslungen (siehe oben); restore holt den Stand von $name vor restore zurück." >&2
    # A demo database stays one, with the demo accounts' rights.
    [ -z "$was_demo" ] || mark_demo "$name" demo
    if [ -z "$restore_copy" ]; then
        restore_state zurueck
        client -e "DROP DATABASE IF EXISTS \`$name\`;"
    else
        has_tables "$restore_copy" || return 1
        restore_copy_back || return 1
        [ -z "$was_demo" ] || grant_demo_rights "$name" 2> >(worded >&2)
    fi
    restore_state fertig
    restore_clear_state
    restore_name=""
    if [ -z "$restore_copy" ] && ! exists "$name"; then
        echo "$file wurde nicht zurückgeholt; die Datenbank $name wurde nicht angelegt." >&2
    else
        echo "$file wurde nicht zurückgeholt; die Datenbank $name ist wieder so, wie sie vor restore war." >&2
    fi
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

# A restored database: what the schema does not make is named and defused;
# then, where nothing stands in the way, its accounts get the rights its
# rolle gives them, and every account that reaches it is printed.
rights_after_restore() {
    local name="$1" version="$2"
    reference_db
    defuse_objects "$name" "$reference"
    if ! objects_refused "$name" "$reference" "Kein Konto hat in $name ein Recht erhalten"; then
        return 0
    fi
    read_schema_version
    if [ "$version" = "$schema_stand" ]; then
        grant_rights "$name"
    else
        echo "Die Datenbank $name hat den Stand einer älteren Version; scripts/db-server upgrade $name bringt sie auf den Stand dieses Programms und gibt dann ihren Konten die Rechte."
    fi
}

# Makes a member database again from its backup, or from a dump of one
# database made with mariadb-dump NAME. An existing database of that name is
# only replaced with --ersetzen, and only once the whole file has loaded into
# a database of its own and its code is gone: a file that does not load, or
# is not a whole backup of this database, changes nothing. The accounts live
# on the server, not in the backup: the database's accounts there get the
# rights its rolle gives them.
restore() {
    local name="${1:-}" file="${2:-}" replace="" kind source definers made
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
        builders_refused "$name" "$refused_lead" || exit 5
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
    restore_state pruefen
    restore_names_free || exit 3
    restore_check_staged "$name" "$file" "$definers" || exit 1
    restore_halt geprueft
    # Just before the swap, once more: a grant given while the file loaded.
    restore_names_free || exit 3
    builders_refused "$name" "$refused_lead" || exit 5
    restore_swap || rc=$?
    case "$rc" in
        0) ;;
        5) exit 5 ;;
        6) restore_failed=1 restore_told=1; exit 5 ;;
        *) restore_failed=1; exit 1 ;;
    esac
    restore_halt nach-tausch
    # A backup makes no demo database: grants a demo database of this name
    # left on the server go, as for every database not in the demo list.
    local was_demo=""
    if is_demo "$name"; then was_demo=1; mark_demo "$name"; fi
    restore_make_code "$name" "$restore_version" 2> >(worded >&2) || rc=$?
    wait $! 2>/dev/null || true
    if [ "$rc" = 5 ]; then
        # Nothing of the database runs as root while somebody may replace it:
        # it stays as it is, named with the grant.
        restore_failed=1
        exit 5
    elif [ "$rc" != 0 ]; then
        restore_failed=1
        restore_back "$file" "$was_demo" || exit 1
        exit 1
    fi
    restore_state fertig
    restore_clear_state
    restore_name=""
    echo "Datenbank $name aus $file zurückgeholt"
}
