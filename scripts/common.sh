# What the scripts share. Sourcing it moves to the project's root and keeps the caller's folder in $caller.
set -euo pipefail
caller=$PWD
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# One job per core, but no more than the memory can hold at about a gigabyte each.
jobs=$(awk -v cores="$(nproc)" '/MemTotal/ { fit = int($2 / 1048576); print fit < 1 ? 1 : fit < cores ? fit : cores }' /proc/meminfo)

fuzz_packages=(clang-14 libclang-rt-14-dev)

# install_packages [PACKAGE...]: installs whatever is missing of scripts/packages.txt and the arguments.
install_packages() {
    local package missing=() sudo=()
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: see scripts/packages.txt for what has to be installed." >&2
        return
    fi
    for package in $(sed 's/#.*//' scripts/packages.txt) "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" --parallel "$jobs" ${1:+--target "$@"}
}

# run_tests PRESET [CTEST OPTION...]: the tests get a temporary folder of their own, which they must leave empty.
run_tests() {
    local scratch status=0 layout=()
    # The thread sanitizer expects the memory layout of a process that is not randomised, and now and then a randomised
    # one puts a mapping where it keeps its shadow.
    [[ $1 == tsan ]] && layout=(setarch "$(uname -m)" --addr-no-randomize)
    scratch=$(mktemp -d)
    chmod 1777 "$scratch"  # as the system's own, since some tests run a program as another user
    "${layout[@]}" env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$scratch" ctest --parallel "$jobs" --preset "$@" || status=$?
    if [[ -n $(ls -A "$scratch") ]]; then
        echo "The tests left this in the temporary folder:" >&2
        ls -A "$scratch" | head -20 >&2
        status=1
    fi
    rm -rf "$scratch"
    return $status
}

sources() {
    find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
}
