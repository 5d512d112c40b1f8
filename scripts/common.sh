# What every script shares: the project's root, its packages and its builds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The Firebird client converts file names through the locale's character set, which must be UTF-8 for accented ones.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local package missing=()
    for package in $(grep -v '^#' "$root/scripts/packages.txt"); do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing ${missing[*]}" >&2
    as_root apt-get update -qq >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Firebird's network server, for one test. It is only unpacked: installing it would start a service on this machine.
unpack_firebird_server() {
    local folder=$root/build/firebird-server version
    [ ! -x "$folder/usr/sbin/firebird" ] || return 0
    version=$(dpkg-query -W -f='${Version}' firebird3.0-server-core)
    mkdir -p "$folder"
    (
        cd "$folder"
        download() { apt-get download -qq "firebird3.0-server=$version" 2>/dev/null; }
        { download || { as_root apt-get update -qq && download; }; } && dpkg -x ./*.deb . && rm ./*.deb
    ) >&2 || echo "Firebird's server could not be fetched; the test that needs it will be skipped." >&2
}

# build PRESET [TARGET...] builds into build/PRESET. It talks on standard error, leaving standard output to results.
build() {
    local preset=$1
    shift
    install_packages
    [ -f "$root/build/$preset/build.ninja" ] || cmake -S "$root" --preset "$preset" >&2
    cmake --build "$root/build/$preset" ${1:+--target "$@"} >&2
}
