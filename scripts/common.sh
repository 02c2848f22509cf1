# Shared by the scripts: where things are, and the private server's settings.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
set -a
# shellcheck source=settings.env
. "$ROOT/scripts/settings.env"
set +a
# A caller may move the server (tests use their own) by setting these first.
HARVELON_RUN_DIR="${HARVELON_RUN_DIR:-$ROOT/run/db}"
HARVELON_DB_PORT="${HARVELON_DB_PORT_OVERRIDE:-$HARVELON_DB_PORT}"
HARVELON_DB_SOCKET="$HARVELON_RUN_DIR/mysqld.sock"
HARVELON_CUPS_DIR="${HARVELON_CUPS_DIR:-$ROOT/run/cups}"
HARVELON_CUPS_PORT="${HARVELON_CUPS_PORT_OVERRIDE:-$HARVELON_CUPS_PORT}"
BUILD_DIR="${HARVELON_BUILD_DIR:-$ROOT/build}"
export HARVELON_RUN_DIR HARVELON_DB_PORT HARVELON_DB_SOCKET BUILD_DIR HARVELON_CUPS_DIR HARVELON_CUPS_PORT
# ccache hits across checkouts: paths below the checkout are made relative.
export CCACHE_BASEDIR="$ROOT"
# Debug info then names the build folder of whichever checkout compiled first; no harm.
export CCACHE_NOHASHDIR=1
# Precompiled headers pass through ccache only with these.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"
