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

# Started by root, the server runs as mysql. Where mysql cannot reach the run
# folder (a checkout in a home closed to other users), the server's own files
# (data, socket, pid, log, tmp, files) live in a folder of its own under this
# one, named after the run folder's path, and the run folder, which keeps
# root's files (admin.cnf, demo-databases), names it in server-folder.
HARVELON_SERVER_BASE=/var/lib/harvelon

# The folder under HARVELON_SERVER_BASE that belongs to the run folder $1.
server_folder_for() {
    local path
    path=$(realpath -m -- "$1")
    printf '%s/%s' "$HARVELON_SERVER_BASE" "$(printf '%s' "$path" | sha256sum | cut -c1-32)"
}

# Sets HARVELON_SERVER_DIR and HARVELON_DB_SOCKET: the folder that the run
# folder's server-folder names, or the run folder itself. Only a record of the
# caller's own naming this run folder's folder counts: the server may create
# files in a run folder it shares.
server_paths() {
    local record="$HARVELON_RUN_DIR/server-folder" own
    own=$(server_folder_for "$HARVELON_RUN_DIR")
    HARVELON_SERVER_DIR="$HARVELON_RUN_DIR"
    if [ -f "$record" ] && [ ! -L "$record" ] && [ "$(stat -c %u -- "$record")" = "$(id -u)" ] &&
        [ "$(cat -- "$record")" = "$own" ]; then
        HARVELON_SERVER_DIR="$own"
    fi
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
