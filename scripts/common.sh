# Shared by the scripts: where things are, and the private server's settings.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
set -a
# shellcheck source=settings.env
. "$ROOT/scripts/settings.env"
set +a
# A caller may move the server (tests use their own) by setting these first.
HARVELON_RUN_DIR="${HARVELON_RUN_DIR:-$ROOT/run/db}"
HARVELON_DB_PORT="${HARVELON_DB_PORT_OVERRIDE:-$HARVELON_DB_PORT}"
HARVELON_CUPS_DIR="${HARVELON_CUPS_DIR:-$ROOT/run/cups}"
HARVELON_CUPS_PORT="${HARVELON_CUPS_PORT_OVERRIDE:-$HARVELON_CUPS_PORT}"
BUILD_DIR="${HARVELON_BUILD_DIR:-$ROOT/build}"
export HARVELON_RUN_DIR HARVELON_DB_PORT BUILD_DIR HARVELON_CUPS_DIR HARVELON_CUPS_PORT

# Started by root, the servers run their parts as other users (MariaDB as
# mysql, CUPS its filters as lp). Where that user cannot reach a server's run
# folder (a checkout in a home closed to other users), the server's own files
# live in a folder of its own under this one, named after the run folder's
# path, and the run folder, which keeps root's files (admin.cnf,
# demo-databases), names it in server-folder.
HARVELON_SERVER_BASE=/var/lib/harvelon

# The folder under HARVELON_SERVER_BASE that belongs to the run folder $1.
server_folder_for() {
    local path
    path=$(realpath -m -- "$1")
    printf '%s/%s' "$HARVELON_SERVER_BASE" "$(printf '%s' "$path" | sha256sum | cut -c1-32)"
}

# The folder that the server-folder of run folder $1 names, or the run folder
# itself. Only a record of the caller's own naming this run folder's folder
# counts: the server may create files in a run folder it shares.
recorded_folder() {
    local record="$1/server-folder" own
    own=$(server_folder_for "$1")
    if [ -f "$record" ] && [ ! -L "$record" ] && [ "$(stat -c %u -- "$record")" = "$(id -u)" ] &&
        [ "$(cat -- "$record")" = "$own" ]; then
        printf '%s' "$own"
    else
        printf '%s' "$1"
    fi
}

# Makes (or checks) the folder of run folder $1 under HARVELON_SERVER_BASE,
# owned by $2 with mode $3, names it in the run folder and prints it. Only
# root writes in the base, so no other user can put a name there; a name that
# is not such a folder (a link, another owner or mode) is refused, never
# followed.
make_own_folder() {
    local run="$1" user="$2" mode="$3" own base="$HARVELON_SERVER_BASE" tmp
    own=$(server_folder_for "$run")
    [ -e "$base" ] || [ -L "$base" ] || mkdir -m 755 -- "$base"
    if [ -L "$base" ] || [ ! -d "$base" ] || [ "$(stat -c '%u %a' -- "$base")" != "0 755" ]; then
        echo "$base is no folder of root's with mode 755; no server's folder is made there." >&2
        return 1
    fi
    if [ ! -e "$own" ] && [ ! -L "$own" ]; then
        mkdir -m "$mode" -- "$own"
        chown -h "$user:" "$own"
    fi
    if [ -L "$own" ] || [ ! -d "$own" ] || [ "$(stat -c '%U %a' -- "$own")" != "$user $mode" ]; then
        echo "$own is no folder of $user's with mode $mode; the server does not start there." >&2
        return 1
    fi
    if [ "$(recorded_folder "$run")" != "$own" ]; then
        tmp=$(mktemp "$run/server-folder.XXXXXX")
        printf '%s' "$own" >"$tmp"
        chmod 644 "$tmp"
        mv -f "$tmp" "$run/server-folder"
    fi
    printf '%s' "$own"
}

# Removes the folder of run folder $1 under HARVELON_SERVER_BASE (a link
# there, not what it leads to) and the run folder.
remove_folders() {
    local own
    own=$(server_folder_for "$1")
    if [ -e "$own" ] || [ -L "$own" ]; then rm -rf -- "$own"; fi
    rm -rf -- "$1"
}

# Sets HARVELON_SERVER_DIR and HARVELON_DB_SOCKET: the database server's files
# are in the folder its run folder names, or in the run folder.
server_paths() {
    HARVELON_SERVER_DIR=$(recorded_folder "$HARVELON_RUN_DIR")
    HARVELON_DB_SOCKET="$HARVELON_SERVER_DIR/mysqld.sock"
    export HARVELON_SERVER_DIR HARVELON_DB_SOCKET
}
server_paths
# ccache hits across checkouts: paths below the checkout are made relative.
export CCACHE_BASEDIR="$ROOT"
# Debug info then names the build folder of whichever checkout compiled first; no harm.
export CCACHE_NOHASHDIR=1
# Precompiled headers pass through ccache only with these.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"

# A TCP port on 127.0.0.1 that nothing listens on, picked at random below the
# range the kernel gives outgoing connections. Another run may take it before
# its server binds it; callers then try again with another.
free_port() {
    local port i
    for i in $(seq 1 200); do
        port=$((20000 + RANDOM % 12000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    echo "no free port found" >&2
    return 1
}

# Starts a private server ("db-server" or "cups-server") on the port its
# override variable names, or, without one, on a free port, trying others
# while the one picked is taken. The port stays in the override variable.
start_on_free_port() {
    local server="$1" var="$2" tries=1 i
    if [ -z "${!var:-}" ]; then tries=5; fi
    for i in $(seq 1 "$tries"); do
        if [ "$tries" -gt 1 ]; then
            printf -v "$var" '%s' "$(free_port)"
            export "${var?}"
        fi
        if "$ROOT/scripts/$server" start; then
            # The start may have given the server a folder of its own.
            server_paths
            return 0
        fi
        "$ROOT/scripts/$server" stop >/dev/null 2>&1 || true
    done
    return 1
}
