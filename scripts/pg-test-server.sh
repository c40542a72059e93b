#!/usr/bin/env bash
# The tests' own PostgreSQL server: a cluster in a temporary folder on a free port of 127.0.0.1
# (no other machine and no local socket reach it) that only the user who started it may log in
# to. Every login takes a password (scram-sha-256; nothing is trusted): a random one made for the
# cluster, kept only in the folder's file "passfile" (libpq's password file, mode 0600, owned by
# that user). Another user of the machine reaches the port but, unable to read that file, logs in
# as no role, so no one else gets near the superuser's powers (COPY ... TO PROGRAM runs a command
# as the server's account). The superuser is the tests' own role, orv_tests; the roles the tests
# make log in with the same password and are no superusers. ./test.sh starts one server for the
# whole run; a test program run by hand without one starts its own (tests/PgTestServer.cpp).
#
#   scripts/pg-test-server.sh start [--watch PID]
#       makes and starts a cluster in a new folder under $TMPDIR (or /tmp) and prints the folder;
#       the cluster is a copy of one that initdb made for the first start and that is kept beside
#       the folders ("orv-pg-initdb-UID-KEY", the user's alone), with a password of its own. The
#       folder's file "conninfo" holds the server's libpq connection string ("host=127.0.0.1 port=N
#       user=orv_tests passfile='FOLDER/passfile'", the superuser with the password file). With
#       --watch, the server is stopped and the folder removed once process PID has ended, however
#       it ended.
#   scripts/pg-test-server.sh stop FOLDER
#       stops the server and removes its folder; nothing to do when the folder is gone.
#   scripts/pg-test-server.sh halt FOLDER
#   scripts/pg-test-server.sh resume FOLDER
#       stops the server at once, as a crash or a power cut stops it (every session ends, nothing
#       is written first), keeping its folder; and starts it again on the same port.
#
# The server refuses to run as root: started by root, the cluster belongs to the unprivileged
# account "postgres" (made by Debian's postgresql package), or to "nobody" where that is
# missing, and its programs run as that user. That account owns only the cluster's data and its
# log; the folder and the password file stay the caller's. An ordinary user runs them as himself.
set -euo pipefail

self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"

# The server's programs (initdb, pg_ctl, postgres), of the newest version installed.
pg_bin() {
  local bin
  bin="$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
  if [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
    echo "pg-test-server: no PostgreSQL server installed (Debian's postgresql package)" >&2
    return 1
  fi
  printf '%s\n' "$bin"
}

# as_owner USER COMMAND...: runs the command as USER when this shell is root, else as itself. The
# working folder is / so that the server's programs, which look at it, may read it as that user.
as_owner() {
  local user="$1"; shift
  if [ "$(id -u)" -eq 0 ]; then
    (cd / && runuser -u "$user" -- "$@")
  else
    (cd / && "$@")
  fi
}

# The user the server runs as: the caller, or as root an unprivileged account.
server_user() {
  if [ "$(id -u)" -ne 0 ]; then
    id -un
  elif id -u postgres >/dev/null 2>&1; then
    echo postgres
  else
    echo nobody
  fi
}

# A new folder for the cluster, the caller's, which others may pass through but not list; in it
# the cluster's data folder and its log, which the server's user owns. Under $TMPDIR, or under
# /tmp when that user cannot reach $TMPDIR (a root-only folder).
make_folder() {
  local user="$1" base dir
  for base in "${TMPDIR:-/tmp}" /tmp; do
    dir="$(mktemp -d "$base/orv-pg-XXXXXX" 2>/dev/null)" || continue
    if chmod 711 "$dir" && mkdir -m 700 "$dir/data" && (umask 077 && : >"$dir/server.log") &&
       { [ "$(id -u)" -ne 0 ] || chown "$user:" "$dir/data" "$dir/server.log"; } &&
       as_owner "$user" test -w "$dir/data" -a -w "$dir/server.log"; then
      printf '%s\n' "$dir"
      return 0
    fi
    rm -rf "$dir"
  done
  echo "pg-test-server: no temporary folder that $user may write" >&2
  return 1
}

# The password of a new cluster: 192 random bits in hexadecimal.
new_password() {
  od -An -N24 -tx1 /dev/urandom | tr -d ' \n'
}

# A value of a libpq connection string, quoted.
conn_value() {
  local value="${1//\\/\\\\}"
  printf "'%s'" "${value//\'/\\\'}"
}

# True when something listens on the port of 127.0.0.1 already.
port_taken() {
  (: <"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# What initdb makes every cluster with: UTF-8 texts; the C locale orders texts by their bytes and
# folds the case of ASCII letters only, as the tests' SQLite databases do. Its rules let no one in
# (each cluster gets the tests' pg_hba.conf) and its superuser has no password yet (each cluster
# gets one of its own). No sync of the new files: the cluster is thrown away at the end.
initdb_options=(-U orv_tests -E UTF8 --locale=C -A reject --no-sync --no-instructions)

# The rounds of PBKDF2 in the superuser's SCRAM verifier, which the client of every login computes
# again: 4096, the server's own count, cost the client about five milliseconds of processor time a
# login, in runs of a thousand logins and more. The password is 192 random bits, which no count of
# rounds makes easier or harder to guess; the login is the same SCRAM-SHA-256 exchange with any.
scram_iterations=16

# The SCRAM-SHA-256 verifier of the password read from the standard input as the server keeps it
# (SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>, RFC 5802 and 7677), with a random
# salt. The password is no argument, which the list of processes would show to every user.
scram_verifier() {
  perl -MDigest::SHA=hmac_sha256,sha256 -MMIME::Base64 -e '
    my $password = <STDIN>;
    chomp $password;
    my $rounds = $ARGV[0];
    open(my $random, "<", "/dev/urandom") or die "no /dev/urandom\n";
    read($random, my $salt, 16) == 16 or die "no salt\n";
    my $u = hmac_sha256($salt . pack("N", 1), $password);
    my $salted = $u;
    for (2 .. $rounds) { $u = hmac_sha256($u, $password); $salted ^= $u; }
    printf "SCRAM-SHA-256\$%d:%s\$%s:%s\n", $rounds, encode_base64($salt, ""),
      encode_base64(sha256(hmac_sha256("Client Key", $salted)), ""),
      encode_base64(hmac_sha256("Server Key", $salted), "");' "$scram_iterations"
}

# The folder of the cluster fresh from initdb that later starts copy (initdb costs one to two and a
# half processor seconds, the copy a few hundredths): beside the clusters, so under ./test.sh in
# its folder, removed at its end, and started by hand in $TMPDIR or /tmp for the next program; one
# per user, server version and initdb's options.
kept_cluster() {
  local bin="$1" base="$2" key
  key="$(printf '%s\n' "$bin" "${initdb_options[@]}" | cksum | cut -d ' ' -f 1)"
  printf '%s/orv-pg-initdb-%s-%s\n' "$base" "$(id -u)" "$key"
}

# True when the kept cluster may be copied: the caller's, which others may pass through but not
# change, its data the server user's alone. One found otherwise (another user's of that name in a
# shared /tmp) is left alone.
kept_cluster_usable() {
  local kept="$1" user="$2"
  [ -d "$kept" ] && [ ! -L "$kept" ] && [ -O "$kept" ] && [ "$(stat -c %a "$kept")" = 711 ] &&
    [ -d "$kept/data" ] && [ ! -L "$kept/data" ] && [ "$(stat -c '%U %a' "$kept/data")" = "$user 700" ] &&
    [ -f "$kept/data/PG_VERSION" ]
}

# new_cluster BIN USER FOLDER: the cluster's data in FOLDER/data, a copy of the kept cluster, or
# made by initdb and then kept. Kept whole or not at all: copied under a name of its own and
# renamed, so that no start copies one half made; of two starts keeping one at once, the first
# rename wins.
new_cluster() {
  local bin="$1" user="$2" dir="$3" kept new
  kept="$(kept_cluster "$bin" "$(dirname "$dir")")"
  if kept_cluster_usable "$kept" "$user" && as_owner "$user" cp -a "$kept/data/." "$dir/data/"; then
    return 0
  fi
  # A copy that failed half way leaves files behind.
  as_owner "$user" find "$dir/data" -mindepth 1 -delete
  if ! as_owner "$user" "$bin/initdb" -D "$dir/data" "${initdb_options[@]}" >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    return 1
  fi
  rm -f "$dir/initdb.log"
  [ -e "$kept" ] && return 0
  new="$(mktemp -d "$kept-new-XXXXXX" 2>/dev/null)" || return 0
  if ! { chmod 711 "$new" && mkdir -m 700 "$new/data" &&
         { [ "$(id -u)" -ne 0 ] || chown "$user:" "$new/data"; } &&
         as_owner "$user" cp -a "$dir/data/." "$new/data/" && mv -T "$new" "$kept" 2>/dev/null; }; then
    rm -rf "$new"
  fi
  return 0
}

start() {
  local watch=""
  if [ "${1:-}" = --watch ]; then
    watch="${2:?--watch needs a process id}"
  fi
  local bin user dir
  bin="$(pg_bin)"
  user="$(server_user)"
  dir="$(make_folder "$user")"
  # Whatever fails from here on leaves no folder behind.
  trap 'stop "$dir"' ERR
  if ! new_cluster "$bin" "$user" "$dir"; then
    rm -rf "$dir"
    return 1
  fi
  # Only 127.0.0.1 reaches the server, and every login there takes its password.
  printf 'host all all 127.0.0.1/32 scram-sha-256\n' | as_owner "$user" tee "$dir/data/pg_hba.conf" >/dev/null
  # fsync off: the server never waits for the disk (the folder may be on one when the tests' folder
  # is not in memory), while every commit still goes through the write-ahead log and is seen by
  # the other sessions exactly as with fsync on; only an operating system crash could lose what it
  # wrote, and the cluster does not outlive the run. Locking, isolation and commit order, which
  # the tests of several stations check, are the same. Each test's CREATE DATABASE copies the
  # template's files (two checkpoints each, cheap without fsync) instead of writing them through
  # the log; checkpoints are not logged. Room for many stations: ctest runs several tests at once,
  # some of them with several programs on one database. No autovacuum: the launcher visited each of
  # the run's few hundred short-lived databases with a worker of its own (a new server process,
  # 2% of the server's processor time), whose work no test needs; the program's compaction and
  # the tests that look at statistics run VACUUM and ANALYZE themselves.
  as_owner "$user" tee -a "$dir/data/postgresql.conf" >/dev/null <<'EOF'

# The tests' own server (scripts/pg-test-server.sh)
listen_addresses = '127.0.0.1'
unix_socket_directories = ''
password_encryption = 'scram-sha-256'
fsync = off
full_page_writes = off
max_connections = 200
shared_buffers = 32MB
log_checkpoints = off
autovacuum = off
EOF
  # The superuser's password, new for each cluster, given to the server as its verifier in
  # single-user mode before the server listens: the password itself is in none of the cluster's
  # files, nor in its log.
  local password verifier
  password="$(new_password)"
  verifier="$(printf '%s\n' "$password" | scram_verifier)"
  if ! printf "ALTER ROLE orv_tests PASSWORD '%s';\n" "$verifier" |
       as_owner "$user" "$bin/postgres" --single -D "$dir/data" postgres >"$dir/password.log" 2>&1; then
    cat "$dir/password.log" >&2
    stop "$dir"
    return 1
  fi
  rm -f "$dir/password.log"
  # A free port: one nothing listens on, tried again with another when the server cannot bind
  # it after all (a program that took it meanwhile).
  local port logged started=""
  for _ in $(seq 1 20); do
    port=$((20000 + RANDOM % 12000))
    port_taken "$port" && continue
    logged="$( (as_owner "$user" cat "$dir/server.log" 2>/dev/null || true) | wc -l)"
    if as_owner "$user" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -o "-p $port" -w -t 120 \
         start >/dev/null 2>&1; then
      started=1
      break
    fi
    if ! as_owner "$user" tail -n "+$((logged + 1))" "$dir/server.log" 2>/dev/null |
         grep -q -e 'could not bind' -e 'could not create any TCP/IP sockets'; then
      echo "pg-test-server: the server did not start:" >&2
      as_owner "$user" cat "$dir/server.log" >&2 || true
      stop "$dir"
      return 1
    fi
  done
  if [ -z "$started" ]; then
    echo "pg-test-server: no free port found" >&2
    stop "$dir"
    return 1
  fi
  # libpq's password file: the password for this server's port alone, so that it is never
  # offered to whatever else listens on another port.
  (umask 077 && printf '127.0.0.1:%s:*:*:%s\n' "$port" "$password" >"$dir/passfile")
  printf 'host=127.0.0.1 port=%s user=orv_tests passfile=%s\n' "$port" "$(conn_value "$dir/passfile")" \
    >"$dir/conninfo"
  chmod 644 "$dir/conninfo"
  if [ -n "$watch" ]; then
    # In a session of its own, so that the terminal's signals to the caller's group do not end
    # the watch; with its output nowhere, so that no one waits for it to close.
    setsid bash -c 'tail --pid="$1" -f /dev/null; exec "$2" stop "$3"' watch "$watch" "$self" "$dir" \
      </dev/null >/dev/null 2>&1 &
  fi
  trap - ERR
  printf '%s\n' "$dir"
}

stop() {
  local dir="${1:?stop needs the folder of the server}"
  [ -d "$dir" ] || return 0
  if [ -f "$dir/data/postmaster.pid" ]; then
    local bin owner
    bin="$(pg_bin)"
    owner="$(stat -c %U "$dir/data")"
    # Immediately: the cluster is thrown away, nothing in it needs to be written.
    as_owner "$owner" "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 60 stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

# The server of a folder stopped at once, and started again on its port, for the tests of stations
# that outlive a restart of their server.
halt() {
  local dir="${1:?halt needs the folder of the server}"
  as_owner "$(stat -c %U "$dir/data")" "$(pg_bin)/pg_ctl" -D "$dir/data" -m immediate -w -t 60 stop >/dev/null
}

resume() {
  local dir="${1:?resume needs the folder of the server}" port
  port="$(sed -n 's/.*port=\([0-9]*\).*/\1/p' "$dir/conninfo")"
  as_owner "$(stat -c %U "$dir/data")" "$(pg_bin)/pg_ctl" -D "$dir/data" -l "$dir/server.log" -o "-p $port" -w -t 120 \
    start >/dev/null
}

case "${1:-}" in
  start) shift; start "$@" ;;
  stop) shift; stop "$@" ;;
  halt) shift; halt "$@" ;;
  resume) shift; resume "$@" ;;
  *)
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$self" >&2
    exit 2
    ;;
esac
