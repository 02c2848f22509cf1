#!/usr/bin/env bash
# A fresh clone in a folder closed to other users, as a home is (root's, and
# every one adduser makes, has mode 700): the private server starts from the
# clone's scripts (with this checkout's harvelon-restore, which CTest names in
# HARVELON_RESTORE_PROGRAM) and runs as mysql, not root; the demo account reaches
# a loaded database over TCP, root over the socket; the closed folders stay
# closed. Two run folders get a server folder each; removing one server
# leaves the other, and once both are removed nothing of them is left. The
# private CUPS server of the clone prints into a folder of its own the same way.
# Usage: tst_closed_checkout.sh SOURCE   (a git checkout; its HEAD is cloned)
set -euo pipefail
src="${1:?usage: $0 SOURCE}"
# scripts/test's environment names its own server, not the clone's.
unset HARVELON_RUN_DIR HARVELON_DB_SOCKET HARVELON_SERVER_DIR HARVELON_DB_PORT \
    HARVELON_DB_PORT_OVERRIDE HARVELON_BUILD_DIR HARVELON_CUPS_DIR HARVELON_CUPS_PORT_OVERRIDE

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: the scripts log in to their server as the system's root"
    exit 77
fi
if ! git -C "$src" rev-parse -q --verify HEAD >/dev/null 2>&1; then
    echo "SKIP: $src is no git checkout"
    exit 77
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

top=$(mktemp -d)
home="$top/home"
clone="$home/harvelon"
chmod 700 "$top"
mkdir -m 700 "$home"
cleanup() {
    local r
    for r in db test-db; do
        [ ! -x "$clone/scripts/db-server" ] ||
            HARVELON_RUN_DIR="$clone/run/$r" "$clone/scripts/db-server" remove >/dev/null 2>&1 || true
    done
    [ ! -x "$clone/scripts/cups-server" ] ||
        HARVELON_CUPS_DIR="$clone/run/test-cups" "$clone/scripts/cups-server" remove >/dev/null 2>&1 || true
    rm -rf "$top"
}
trap cleanup EXIT
# The same when this script is killed outright (CTest's time limit): a
# watcher outside its process tree, which CTest kills as a whole, clears up
# once the script is gone.
clone="$clone" top="$top" setsid -f bash -c "$(declare -f cleanup)
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    [ ! -d \"\$top\" ] || cleanup" </dev/null >/dev/null 2>&1
git -c safe.directory='*' clone -q "$src" "$clone"
cd "$clone"
set -a
. scripts/settings.env
set +a

# What the scripts of the clone make of a run folder (empty: ./scripts/run's
# run/db): "PORT SOCKET SERVER-FOLDER" after a start on a free port.
start_server() {
    (
        [ -z "$1" ] || export HARVELON_RUN_DIR="$clone/run/$1"
        . scripts/common.sh
        start_on_free_port db-server HARVELON_DB_PORT_OVERRIDE >&2
        echo "$HARVELON_DB_PORT_OVERRIDE $HARVELON_DB_SOCKET $HARVELON_SERVER_DIR"
    )
}

pid_of() { cat "$1/mysqld.pid"; }

gone() {
    local i
    for i in $(seq 1 3000); do
        [ -e "/proc/$1" ] || return 0
        sleep 0.1
    done
    return 1
}

read -r port socket folder < <(start_server "")
case "$folder" in
    /var/lib/harvelon/*) ;;
    *) fail "server folder $folder: mysql cannot reach the clone, the folder must lie under /var/lib/harvelon" ;;
esac
[ "$(cat run/db/server-folder)" = "$folder" ] || fail "run/db/server-folder does not name $folder"
[ "$socket" = "$folder/mysqld.sock" ] || fail "socket $socket is not in $folder"
[ -S "$socket" ] || fail "no socket at $socket"
[ "${#socket}" -lt 108 ] || fail "socket path $socket is too long for a socket"
[ "$(stat -c '%U %a' "$folder")" = "mysql 700" ] || fail "$folder: $(stat -c '%U %a' "$folder")"
[ "$(stat -c '%U %a' /var/lib/harvelon)" = "root 755" ] || fail "/var/lib/harvelon: $(stat -c '%U %a' /var/lib/harvelon)"
# The files of root stay in the run folder, out of the server's reach.
[ "$(stat -c '%U %a' run/db/admin.cnf)" = "root 600" ] || fail "admin.cnf: $(stat -c '%U %a' run/db/admin.cnf)"
# Nothing was opened up for the server.
[ "$(stat -c %a "$top") $(stat -c %a "$home")" = "700 700" ] ||
    fail "the closed folders were opened: $(stat -c %a "$top") $(stat -c %a "$home")"

pid=$(pid_of "$folder")
[ "$(stat -c %U "/proc/$pid")" = mysql ] || fail "the server runs as $(stat -c %U "/proc/$pid"), not mysql"

scripts/db-server load hv_geschlossen demo >/dev/null
members=$(MYSQL_PWD="$HARVELON_LESEN_PASSWORD" mariadb --no-defaults -h 127.0.0.1 -P "$port" \
    -u "$HARVELON_LESEN_USER" -N -B hv_geschlossen -e "select count(*) from person")
[ "$members" -gt 0 ] || fail "the demo account reads no member over TCP"
as_root=$(mariadb --no-defaults --socket="$socket" -u root -N -B -e "select count(*) from hv_geschlossen.person")
[ "$as_root" = "$members" ] || fail "root over the socket reads $as_root members, the demo account $members"

# A second run folder of the same clone gets a folder of its own.
read -r port2 socket2 folder2 < <(start_server test-db)
[ "$folder2" != "$folder" ] || fail "run/db and run/test-db share $folder"
[ "$port2" != "$port" ] || fail "both servers on port $port"
pid2=$(pid_of "$folder2")

scripts/db-server stop >/dev/null
gone "$pid" || fail "the server of run/db still runs after stop"
[ ! -e "$socket" ] || fail "stop left the socket $socket"
[ -d "$folder/data/hv_geschlossen" ] || fail "stop took the data of run/db"
scripts/db-server remove >/dev/null
[ ! -e "$folder" ] || fail "remove left $folder"
[ ! -e run/db ] || fail "remove left run/db"
# The other run folder's server is untouched.
[ -d "$folder2/data" ] || fail "removing run/db took $folder2"
mariadb-admin --no-defaults --socket="$socket2" -u root ping >/dev/null ||
    fail "removing run/db stopped the server of run/test-db"

# scripts/test's clean-up of its run folder.
HARVELON_RUN_DIR="$clone/run/test-db" scripts/db-server remove >/dev/null
gone "$pid2" || fail "the server of run/test-db still runs after remove"
[ ! -e "$folder2" ] || fail "remove left $folder2"
[ ! -e run/test-db ] || fail "remove left run/test-db"
[ -d /var/lib/harvelon ] || fail "remove took /var/lib/harvelon itself"

# scripts/test's print server: lp, which runs its filters, reaches its own folder.
export HARVELON_CUPS_DIR="$clone/run/test-cups"
read -r cups_port cups_folder < <(
    . scripts/common.sh
    start_on_free_port cups-server HARVELON_CUPS_PORT_OVERRIDE >&2
    echo "$HARVELON_CUPS_PORT_OVERRIDE $(recorded_folder "$HARVELON_CUPS_DIR")"
)
case "$cups_folder" in
    /var/lib/harvelon/*) ;;
    *) fail "CUPS folder $cups_folder: lp cannot reach the clone, the folder must lie under /var/lib/harvelon" ;;
esac
[ "$(stat -c '%U %a' "$cups_folder")" = "root 755" ] || fail "$cups_folder: $(stat -c '%U %a' "$cups_folder")"
printf 'Probe\n' >"$top/probe.txt"
CUPS_SERVER="127.0.0.1:$cups_port" lp -d "$HARVELON_CUPS_QUEUE" -t probe "$top/probe.txt" >/dev/null
for _ in $(seq 1 3000); do
    ! compgen -G "$cups_folder/pdf/probe-job_*.pdf" >/dev/null || break
    sleep 0.1
done
compgen -G "$cups_folder/pdf/probe-job_*.pdf" >/dev/null ||
    fail "no PDF in $cups_folder/pdf: $(grep -h 'Job' "$cups_folder/log/error_log" | tail -n 3)"
scripts/cups-server remove >/dev/null
[ ! -e "$cups_folder" ] || fail "remove left $cups_folder"
[ ! -e run/test-cups ] || fail "remove left run/test-cups"
echo "PASS: the private servers of a clone in a closed folder ran in $folder and $cups_folder and left nothing behind"
