# restore, and what an interrupted one leaves behind, as scripts/db-server
# offers them. Sourced by scripts/db-server, whose helpers it uses.
#
# The program harvelon-restore (src/restore), which scripts/build makes,
# does the work with one root session: it checks the file, sends its
# statements itself over a session of an account of its own that reaches
# one new database only, checks the loaded database, swaps its tables in
# once every view, routine, trigger and event of the database is gone, and
# makes the schema's code and the accounts' rights. A state file in the run
# folder, written before each step, lets the next command name and mend
# what a kill left.

restore_program="${HARVELON_RESTORE_PROGRAM:-$BUILD_DIR/src/harvelon-restore}"

# Whether the program is built; else says so for the command given.
restore_program_there() {
    [ -x "$restore_program" ] && return 0
    echo "$1 braucht das Programm $restore_program, das scripts/build baut; erst nach scripts/build geht $1. Nichts geändert." >&2
    return 1
}

# Whether a restore left a state file in the run folder.
restore_states_there() {
    local f
    for f in "$HARVELON_RUN_DIR"/restore-*.zustand; do
        [ -f "$f" ] && return 0
    done
    return 1
}

# harvelon-restore in place of the (sub)shell that calls it, with what it
# needs of this script: its parent is the script, with which it dies. A
# test's build of the program knows the script by HARVELON_RESTORE_LAUF, to
# stop it.
restore_exec() {
    HARVELON_RESTORE_LAUF=$$ HARVELON_SQL_DIR="$ROOT/db" HARVELON_DEMO_LIST="$demolist" \
        HARVELON_ACCOUNT_CONNECTIONS="$account_connections" exec "$restore_program" "$@"
}

restore_run() { (restore_exec "$@"); }

# The commands on what interrupted restores left; where the program is not
# built yet, nothing is there for it unless a state file says so.
restore_leftovers_run() {
    if [ -x "$restore_program" ]; then
        restore_run "$@"
    elif restore_states_there; then
        echo "In $HARVELON_RUN_DIR liegen Reste eines abgebrochenen restore (restore-*.zustand); sie benennt und räumt das Programm $restore_program, das scripts/build baut." >&2
    fi
}

# Names (on stderr) what every interrupted restore left, and mends what
# needs it; the loading accounts go first.
restore_leftovers() { restore_leftovers_run reste || true; }

# The loading accounts of interrupted restores log in no more: first of
# all, before anything else looks at what they left.
restore_loaders_gone() { restore_leftovers_run konten-weg || true; }

# For remove: the folders that interrupted restores' states name.
restore_remove_all_folders() { restore_leftovers_run ordner-weg || true; }

# A restore under way ends as its state says however the script ends (an
# error, Ctrl-C, a kill other than -9).
clean_up() {
    [ -z "${restore_name:-}" ] || restore_ended || true
}

on_exit_set=""
clean_up_at_exit() {
    [ -z "$on_exit_set" ] || return 0
    on_exit_set=1
    trap clean_up EXIT
    trap 'exit 1' INT TERM HUP
}

# The name a run of the program works on: should the script end while it
# runs, the program's end is as its state file says.
restore_name=""
restore_ended() {
    local pid
    # Not ended itself by a second Ctrl-C: it runs in the background.
    restore_exec ende "$restore_name" &
    pid=$!
    restore_name=""
    restore_wait "$pid" || true
}

# The program's process under way, and the signal (TERM, INT, HUP) that
# ends its run.
restore_pid=""
restore_signal=""
restore_stop() {
    restore_signal="$1"
    # In the background it ignores INT: TERM ends it, whichever came.
    [ -z "$restore_pid" ] || kill -TERM "$restore_pid" 2>/dev/null || true
}

# Waits for the process PID to end, also where a signal's trap breaks off
# the wait; returns its exit code.
restore_wait() {
    local ended rc
    while :; do
        rc=0
        wait -n -p ended "$1" || rc=$?
        [ -z "${ended:-}" ] || return "$rc"
    done
}

# The program's COMMAND on the name that comes first in the arguments,
# checked as the script's commands check a name. It runs in the background,
# for the script's wait ends with a signal, while a command in the
# foreground would hold it until the end.
restore_command() {
    local command="$1" script="$1" rc=0 signal
    [ "$command" != aufraeumen ] || script=restore-aufraeumen
    shift
    restore_program_there "$script" || exit 3
    restore_name="$1"
    clean_up_at_exit
    for signal in TERM INT HUP; do
        trap "restore_stop $signal" "$signal"
    done
    restore_exec "$command" "$@" &
    restore_pid=$!
    [ -z "$restore_signal" ] || restore_stop "$restore_signal"
    restore_wait "$restore_pid" || rc=$?
    restore_pid=""
    if [ -n "$restore_signal" ]; then
        echo "Das Signal $restore_signal hat scripts/db-server $script $restore_name beendet." >&2
        restore_ended
        exit $((128 + $(kill -l "$restore_signal")))
    fi
    # Ended by a signal of its own.
    [ "$rc" -le 128 ] || restore_ended
    restore_name=""
    [ "$rc" = 0 ] || exit "$rc"
}

# restore NAME FILE [--ersetzen] (src/restore/RestoreCommands.h).
restore() {
    case "$#:${3:-}" in
        2:|3:--ersetzen) restore_command restore "$@" ;;
        *) echo "usage: $0 restore NAME DATEI [--ersetzen]" >&2; exit 2 ;;
    esac
}

# restore-aufraeumen NAME [--alt-zurueck]: clears what an interrupted
# restore of NAME left (src/restore/RestoreCommands.h).
restore_clear() {
    case "$#:${2:-}" in
        1:|2:--alt-zurueck) restore_command aufraeumen "$@" ;;
        *) echo "usage: $0 restore-aufraeumen NAME [--alt-zurueck]" >&2; exit 2 ;;
    esac
}
