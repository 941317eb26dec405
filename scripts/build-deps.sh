#!/usr/bin/env bash
# Cross-builds the third-party libraries the Windows game links statically:
# libpng and libjpeg-turbo (IJG libjpeg API, with SIMD), for both mingw-w64
# targets. zlib is taken from Debian's libz-mingw-w64-dev.
#
# Sources come from Debian's own source packages (apt-get source), so the
# versions match the distribution and need no other download.
#
# Layout (default cache is <repo>/.deps, override with VQ_DEPS_DIR):
#   .deps/src/                       downloaded + extracted source packages
#   .deps/build/<triple>/<pkg>/      CMake build trees and logs
#   .deps/<triple>/{include,lib}     installed headers and static libraries
#   .deps/<triple>/.stamp-<pkg>      what was built (source version + options)
#
# A second run with nothing changed only compares stamps and returns at once.
#
# Usage: scripts/build-deps.sh [--force] [--verbose] [TRIPLE...]
#   TRIPLE    x86_64-w64-mingw32 and/or i686-w64-mingw32 (default: both)
#   --force   rebuild even if the stamps are current
#   --verbose stream build output instead of only logging it
#
# Environment: VQ_DEPS_DIR (cache location), VQ_DEPS_JOBS (parallel jobs).
set -euo pipefail

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
REPO_ROOT="$(cd "$SCRIPT_DIR/.." && pwd)"
DEPS_DIR="${VQ_DEPS_DIR:-$REPO_ROOT/.deps}"
JOBS="${VQ_DEPS_JOBS:-$(nproc 2>/dev/null || echo 4)}"

ALL_TRIPLES=(x86_64-w64-mingw32 i686-w64-mingw32)
SRC_PKGS=(libpng1.6 libjpeg-turbo)

# Bump when the build recipe changes in a way the option strings don't show.
RECIPE_REV=1

FORCE=0
VERBOSE=0
TRIPLES=()

die() { echo "build-deps: error: $*" >&2; exit 1; }
log() { echo "build-deps: $*"; }

usage() { sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; }

while (($#)); do
    case "$1" in
        --force) FORCE=1 ;;
        -v|--verbose) VERBOSE=1 ;;
        -h|--help) usage; exit 0 ;;
        x86_64-w64-mingw32|i686-w64-mingw32) TRIPLES+=("$1") ;;
        *) die "unknown argument '$1' (see --help)" ;;
    esac
    shift
done
((${#TRIPLES[@]})) || TRIPLES=("${ALL_TRIPLES[@]}")

mkdir -p "$DEPS_DIR"
DEPS_DIR="$(cd "$DEPS_DIR" && pwd)"
SRC_DIR="$DEPS_DIR/src"

# ---------------------------------------------------------------------------
# apt helpers. Other tools (or the setup script) may be running apt at the
# same time, so lock failures are waited out instead of treated as errors.
# ---------------------------------------------------------------------------
APT_LOCK_WAIT_MAX="${VQ_APT_LOCK_WAIT:-2400}"   # seconds
APT_UPDATED=0

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# Runs an apt command, retrying every 15 s while apt/dpkg is locked. The
# command's output is left in APT_OUT.
APT_OUT=""
apt_retry() {
    local waited=0 out rc
    while :; do
        rc=0
        out="$(as_root "$@" 2>&1)" || rc=$?
        APT_OUT="$out"
        if ((rc == 0)); then
            [[ $VERBOSE -eq 1 ]] && printf '%s\n' "$out"
            return 0
        fi
        if grep -qiE 'could not get lock|unable to acquire|is another process using it|dpkg frontend lock|lock-frontend' <<<"$out"; then
            if ((waited >= APT_LOCK_WAIT_MAX)); then
                printf '%s\n' "$out" >&2
                die "apt is still locked after ${waited}s: $*"
            fi
            ((waited == 0)) && log "apt/dpkg is busy (another install running?), waiting..."
            sleep 15
            waited=$((waited + 15))
            continue
        fi
        printf '%s\n' "$out" >&2
        return "$rc"
    done
}

apt_update_once() {
    ((APT_UPDATED)) && return 0
    log "apt-get update"
    # A single unreachable or source-less repository must not stop us; whether
    # the packages we need became visible is checked by the caller.
    apt_retry apt-get update -q || log "warning: apt-get update reported errors, continuing"
    APT_UPDATED=1
}

pkg_installed() {
    [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

# Installs any of the given Debian packages that are not fully installed yet.
# A package that is merely unpacked (another apt run is mid-install) also
# counts as missing: apt-get then waits for that run and finds it done.
ensure_pkgs() {
    local missing=() p
    for p in "$@"; do pkg_installed "$p" || missing+=("$p"); done
    ((${#missing[@]})) || return 0
    log "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! apt_retry apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        apt_update_once
        apt_retry apt-get install -y -q --no-install-recommends "${missing[@]}" \
            || die "could not install: ${missing[*]}"
    fi
}

have_deb_src() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $f ]] || continue
        grep -qE '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        grep -qiE '^Types:.*\bdeb-src\b' "$f" && return 0
    done
    return 1
}

# Adds deb-src twins of the machine's enabled binary apt sources. Only files
# apt itself reads are used (*.list, *.sources), so disabled leftovers such as
# foo.list.disabled are skipped.
enable_deb_src() {
    local list_out=/etc/apt/sources.list.d/vq-deps-src.list
    local deb822_out=/etc/apt/sources.list.d/vq-deps-src.sources
    local f tmp_list tmp_822
    tmp_list="$(mktemp)"
    tmp_822="$(mktemp)"

    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $f && $f != "$list_out" ]] || continue
        sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$tmp_list"
    done

    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f && $f != "$deb822_out" ]] || continue
        # Stanzas are separated by blank lines. Keep the ones that are enabled
        # and have "deb" among their Types, and turn them into deb-src.
        awk '
            function flush() {
                if (n && has_deb && enabled) {
                    for (i = 1; i <= n; i++) {
                        if (lines[i] ~ /^[Tt]ypes:/) print "Types: deb-src"
                        else print lines[i]
                    }
                    print ""
                }
                n = 0; has_deb = 0; enabled = 1
            }
            BEGIN { n = 0; has_deb = 0; enabled = 1 }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            {
                lines[++n] = $0
                if ($0 ~ /^[Tt]ypes:/) {
                    t = $0; sub(/^[Tt]ypes:/, "", t)
                    if ((" " t " ") ~ /[[:space:]]deb[[:space:]]/) has_deb = 1
                }
                if (tolower($0) ~ /^enabled:[[:space:]]*no/) enabled = 0
            }
            END { flush() }
        ' "$f" >>"$tmp_822"
    done

    if [[ ! -s $tmp_list && ! -s $tmp_822 ]]; then
        rm -f "$tmp_list" "$tmp_822"
        die "no enabled 'deb' apt sources found to derive deb-src entries from"
    fi
    if [[ -s $tmp_list ]]; then
        as_root install -m 0644 "$tmp_list" "$list_out"
        log "added $list_out"
    fi
    if [[ -s $tmp_822 ]]; then
        as_root install -m 0644 "$tmp_822" "$deb822_out"
        log "added $deb822_out"
    fi
    rm -f "$tmp_list" "$tmp_822"
    APT_UPDATED=0
    apt_update_once
}

# Prints every version apt knows for a source package, newest first.
src_versions() {
    local vs=() v i j t
    while read -r v; do
        [[ -n $v ]] && vs+=("$v")
    done < <(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
    # Few entries: a plain insertion sort with dpkg's ordering is enough.
    for ((i = 1; i < ${#vs[@]}; i++)); do
        for ((j = i; j > 0; j--)); do
            dpkg --compare-versions "${vs[j]}" gt "${vs[j-1]}" || break
            t="${vs[j]}"; vs[j]="${vs[j-1]}"; vs[j-1]="$t"
        done
    done
    ((${#vs[@]})) && printf '%s\n' "${vs[@]}"
    return 0
}

# Versions whose source files the mirror did not have (404). Remembered so a
# cached run settles on the next-newest version without going online again;
# --force forgets them and tries the newest again.
UNAVAILABLE_FILE="$SRC_DIR/unavailable"
is_unavailable() { grep -qxF "$1=$2" "$UNAVAILABLE_FILE" 2>/dev/null; }
mark_unavailable() {
    mkdir -p "$SRC_DIR"
    is_unavailable "$1" "$2" || echo "$1=$2" >>"$UNAVAILABLE_FILE"
}

# Prints the newest version of a source package that is not known to be
# missing from the mirror (empty if apt knows none).
wanted_version() {
    local v
    while read -r v; do
        [[ -n $v ]] || continue
        is_unavailable "$1" "$v" && continue
        printf '%s' "$v"
        return 0
    done < <(src_versions "$1")
}

# ---------------------------------------------------------------------------
# Build recipes
# ---------------------------------------------------------------------------
cc_for()   { echo "$1-gcc-posix"; }
proc_for() {
    # libjpeg-turbo picks its SIMD flavour and libpng its SSE code from this.
    case "$1" in
        x86_64-*) echo x86_64 ;;
        i686-*)   echo i686 ;;
    esac
}
zlib_lib_for() { echo "/usr/$1/lib/libz.a"; }
zlib_inc_for() { echo "/usr/$1/include"; }

# Installed file that proves a package is present for a triple.
product_for() {
    case "$2" in
        libpng1.6)     echo "$DEPS_DIR/$1/lib/libpng16.a" ;;
        libjpeg-turbo) echo "$DEPS_DIR/$1/lib/libjpeg.a" ;;
    esac
}

cmake_opts_for() {
    local triple="$1" pkg="$2"
    case "$pkg" in
        libpng1.6)
            echo "-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF" \
                 "-DPNG_TOOLS=OFF -DPNG_FRAMEWORK=OFF -DPNG_HARDWARE_OPTIMIZATIONS=ON" \
                 "-DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON" \
                 "-DZLIB_INCLUDE_DIR=$(zlib_inc_for "$triple")" \
                 "-DZLIB_LIBRARY=$(zlib_lib_for "$triple")"
            ;;
        libjpeg-turbo)
            echo "-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DREQUIRE_SIMD=ON -DWITH_SIMD=ON" \
                 "-DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DWITH_ARITH_ENC=ON -DWITH_ARITH_DEC=ON"
            ;;
    esac
}

stamp_file() { echo "$DEPS_DIR/$1/.stamp-$2"; }

stamp_content() {
    local triple="$1" pkg="$2" version="$3"
    printf 'package=%s\nversion=%s\ntriple=%s\ncompiler=%s\nrecipe=%s\noptions=%s\n' \
        "$pkg" "$version" "$triple" "$(cc_for "$triple")" "$RECIPE_REV" \
        "$(cmake_opts_for "$triple" "$pkg")"
}

stamp_version() { sed -n 's/^version=//p' "$1" 2>/dev/null || true; }

is_current() {
    local triple="$1" pkg="$2" version="$3" stamp
    stamp="$(stamp_file "$triple" "$pkg")"
    [[ -f $stamp && -f "$(product_for "$triple" "$pkg")" ]] || return 1
    [[ "$(cat "$stamp")" == "$(stamp_content "$triple" "$pkg" "$version")" ]]
}

write_toolchain() {
    local triple="$1" file="$DEPS_DIR/$1/toolchain.cmake" cxx="$1-g++-posix"
    mkdir -p "$DEPS_DIR/$triple"
    cat >"$file.tmp" <<EOF
# Generated by scripts/build-deps.sh; used only to build the dependencies.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $(proc_for "$triple"))
set(CMAKE_C_COMPILER $(cc_for "$triple"))
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)
set(CMAKE_FIND_ROOT_PATH /usr/$triple "$DEPS_DIR/$triple")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
    if cmp -s "$file.tmp" "$file"; then rm -f "$file.tmp"; else mv -f "$file.tmp" "$file"; fi
    echo "$file"
}

# Downloads and unpacks one source package version into SRC_TREE. Returns 2
# when the mirror does not have that version's files.
SRC_TREE=""
fetch_source() {
    local pkg="$1" version="$2" upstream_ver dir dsc tmp rc
    upstream_ver="${version#*:}"              # dsc/dir names carry no epoch
    dir="$SRC_DIR/$pkg-$upstream_ver"
    SRC_TREE="$dir"
    [[ -f $dir/.vq-extracted ]] && return 0

    mkdir -p "$SRC_DIR"
    dsc="$SRC_DIR/${pkg}_${upstream_ver}.dsc"
    if [[ ! -f $dsc ]]; then
        log "downloading source $pkg $version"
        rc=0
        pushd "$SRC_DIR" >/dev/null
        apt_retry apt-get source -q --download-only -o APT::Sandbox::User=root \
            "$pkg=$version" 2>/dev/null || rc=$?
        popd >/dev/null
        if ((rc != 0)); then
            if grep -qE '404 +Not Found|Unable to find a source package' <<<"$APT_OUT"; then
                log "source $pkg $version is not on the mirror"
                return 2
            fi
            printf '%s\n' "$APT_OUT" >&2
            die "apt-get source $pkg=$version failed"
        fi
        [[ -f $dsc ]] || die "apt-get source did not produce $dsc"
    fi

    log "unpacking $pkg $version"
    tmp="$dir.tmp"
    rm -rf "$tmp" "$dir"
    dpkg-source -x "$dsc" "$tmp" >"$SRC_DIR/$pkg-extract.log" 2>&1 \
        || { cat "$SRC_DIR/$pkg-extract.log" >&2; die "dpkg-source -x $dsc failed"; }
    touch "$tmp/.vq-extracted"
    mv "$tmp" "$dir"

    # Drop other versions of the same package.
    local old
    for old in "$SRC_DIR/$pkg"-[0-9]* "$SRC_DIR/${pkg}"_*; do
        [[ -e $old ]] || continue
        case "$old" in
            "$dir"|"$SRC_DIR/${pkg}_${upstream_ver}".*|"$SRC_DIR/${pkg}_${upstream_ver%-*}".orig*) ;;
            *) rm -rf "$old" ;;
        esac
    done
    return 0
}

# Settles VERSION[pkg] on the newest version whose source can be fetched and
# unpacks it.
resolve_source() {
    local pkg="$1" v rc versions=()
    mapfile -t versions < <(src_versions "$pkg")
    for v in "${versions[@]}"; do
        [[ -n $v ]] || continue
        is_unavailable "$pkg" "$v" && continue
        rc=0
        fetch_source "$pkg" "$v" </dev/null || rc=$?
        if ((rc == 0)); then VERSION[$pkg]="$v"; return 0; fi
        mark_unavailable "$pkg" "$v"
    done
    die "no version of source package '$pkg' could be downloaded"
}

run_logged() {
    local logf="$1"; shift
    if ((VERBOSE)); then
        "$@" 2>&1 | tee -a "$logf"
        return "${PIPESTATUS[0]}"
    fi
    "$@" >>"$logf" 2>&1
}

build_one() {
    local triple="$1" pkg="$2" version="$3" srcdir toolchain bdir logf prefix
    fetch_source "$pkg" "$version" || die "source $pkg $version vanished"
    srcdir="$SRC_TREE"
    toolchain="$(write_toolchain "$triple")"
    prefix="$DEPS_DIR/$triple"
    bdir="$DEPS_DIR/build/$triple/$pkg"
    logf="$DEPS_DIR/build/$triple/$pkg.log"
    rm -rf "$bdir"
    mkdir -p "$bdir" "$prefix/include" "$prefix/lib"
    cd "$bdir"
    : >"$logf"
    rm -f "$(stamp_file "$triple" "$pkg")"

    local opts=()
    read -r -a opts <<<"$(cmake_opts_for "$triple" "$pkg")"

    local fail_msg="building $pkg for $triple failed, see $logf"
    # Install dirs are given as absolute paths: libjpeg-turbo would otherwise
    # resolve a relative one against the current directory, not the prefix.
    # Options a given upstream version lacks (e.g. PNG_TOOLS) are fine to pass.
    run_logged "$logf" cmake -S "$srcdir" -B "$bdir" -G Ninja --no-warn-unused-cli \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX:PATH="$prefix" \
        -DCMAKE_INSTALL_LIBDIR:PATH="$prefix/lib" \
        -DCMAKE_INSTALL_INCLUDEDIR:PATH="$prefix/include" \
        -DCMAKE_INSTALL_BINDIR:PATH="$prefix/bin" \
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
        "${opts[@]}" \
        || { tail -n 40 "$logf" >&2; die "$fail_msg (configure)"; }
    run_logged "$logf" cmake --build "$bdir" --parallel "$JOBS" \
        || { tail -n 40 "$logf" >&2; die "$fail_msg (build)"; }
    run_logged "$logf" cmake --install "$bdir" \
        || { tail -n 40 "$logf" >&2; die "$fail_msg (install)"; }

    if grep -qv "^$prefix/" "$bdir/install_manifest.txt"; then
        grep -v "^$prefix/" "$bdir/install_manifest.txt" >&2
        die "$pkg for $triple installed files outside $prefix"
    fi
    [[ -f "$(product_for "$triple" "$pkg")" ]] \
        || die "$pkg for $triple installed, but $(product_for "$triple" "$pkg") is missing"

    if [[ $pkg == libjpeg-turbo ]] && ! grep -qE '^#define WITH_SIMD' "$bdir/jconfig.h" 2>/dev/null \
        && ! grep -qE 'WITH_SIMD:BOOL=(ON|1)' "$bdir/CMakeCache.txt"; then
        die "libjpeg-turbo for $triple was built without SIMD"
    fi
    stamp_content "$triple" "$pkg" "$version" >"$(stamp_file "$triple" "$pkg")"
}

# ---------------------------------------------------------------------------
# Main
# ---------------------------------------------------------------------------
declare -A VERSION=()
version_checked=1
((FORCE)) && rm -f "$UNAVAILABLE_FILE"
for pkg in "${SRC_PKGS[@]}"; do
    VERSION[$pkg]="$(wanted_version "$pkg")"
done

# Nothing known about the source packages: without deb-src entries apt cannot
# tell us the versions. If everything was built before, trust the stamps rather
# than touching apt configuration on every run.
missing_versions=0
for pkg in "${SRC_PKGS[@]}"; do [[ -n ${VERSION[$pkg]} ]] || missing_versions=1; done
if ((missing_versions)); then
    all_stamped=1
    for triple in "${TRIPLES[@]}"; do
        for pkg in "${SRC_PKGS[@]}"; do
            s="$(stamp_file "$triple" "$pkg")"
            [[ -f $s && -f "$(product_for "$triple" "$pkg")" ]] || all_stamped=0
        done
    done
    if ((all_stamped && !FORCE)); then
        version_checked=0
        for pkg in "${SRC_PKGS[@]}"; do
            [[ -n ${VERSION[$pkg]} ]] || VERSION[$pkg]="$(stamp_version "$(stamp_file "${TRIPLES[0]}" "$pkg")")"
        done
    fi
fi

todo=()
for triple in "${TRIPLES[@]}"; do
    for pkg in "${SRC_PKGS[@]}"; do
        if ((FORCE)) || [[ -z ${VERSION[$pkg]} ]] || ! is_current "$triple" "$pkg" "${VERSION[$pkg]}"; then
            todo+=("$triple:$pkg")
        fi
    done
done

if ((${#todo[@]} == 0)); then
    for triple in "${TRIPLES[@]}"; do
        for pkg in "${SRC_PKGS[@]}"; do
            log "cached  $triple  $pkg ${VERSION[$pkg]}"
        done
    done
    ((version_checked)) || log "note: no deb-src entries, source versions were not re-checked"
    log "all dependencies up to date in $DEPS_DIR"
    exit 0
fi

# Something has to be built: make sure the tools are there. The mingw
# compilers may be getting installed by another apt run right now; ensure_pkgs
# waits for it.
need=(cmake ninja-build nasm dpkg-dev libz-mingw-w64-dev)
for triple in "${TRIPLES[@]}"; do
    case "$triple" in
        x86_64-*) need+=(gcc-mingw-w64-x86-64-posix) ;;
        i686-*)   need+=(gcc-mingw-w64-i686-posix) ;;
    esac
done
ensure_pkgs "${need[@]}"

for triple in "${TRIPLES[@]}"; do
    command -v "$(cc_for "$triple")" >/dev/null || die "$(cc_for "$triple") not found"
    [[ -f "$(zlib_lib_for "$triple")" && -f "$(zlib_inc_for "$triple")/zlib.h" ]] \
        || die "mingw zlib not found for $triple (expected $(zlib_lib_for "$triple"))"
done
command -v nasm >/dev/null || die "nasm not found (needed for libjpeg-turbo SIMD)"

# Source versions unknown: enable deb-src (once) and ask again.
for pkg in "${SRC_PKGS[@]}"; do
    if [[ -z ${VERSION[$pkg]} ]]; then
        if ! have_deb_src; then
            log "no deb-src entries configured, deriving them from the binary sources"
            enable_deb_src
        else
            apt_update_once
        fi
        break
    fi
done
for pkg in "${SRC_PKGS[@]}"; do
    [[ -n ${VERSION[$pkg]} ]] || VERSION[$pkg]="$(wanted_version "$pkg")"
    [[ -n ${VERSION[$pkg]} ]] || die "apt cannot find the source package '$pkg' (deb-src entries missing or apt-get update failed?)"
done

# Fetch the sources of every package that needs building; this may settle on
# an older version when the newest one is not downloadable.
for pkg in "${SRC_PKGS[@]}"; do
    for triple in "${TRIPLES[@]}"; do
        if ((FORCE)) || ! is_current "$triple" "$pkg" "${VERSION[$pkg]}"; then
            resolve_source "$pkg"
            break
        fi
    done
done

# Recompute the work list with the real versions.
todo=()
for triple in "${TRIPLES[@]}"; do
    for pkg in "${SRC_PKGS[@]}"; do
        if ((FORCE)) || ! is_current "$triple" "$pkg" "${VERSION[$pkg]}"; then
            todo+=("$triple:$pkg")
        fi
    done
done

summary=()
for triple in "${TRIPLES[@]}"; do
    for pkg in "${SRC_PKGS[@]}"; do
        if [[ " ${todo[*]} " == *" $triple:$pkg "* ]]; then
            log "building $triple  $pkg ${VERSION[$pkg]}"
            t0=$SECONDS
            build_one "$triple" "$pkg" "${VERSION[$pkg]}"
            summary+=("built   $triple  $pkg ${VERSION[$pkg]}  ($((SECONDS - t0))s)")
        else
            summary+=("cached  $triple  $pkg ${VERSION[$pkg]}")
        fi
    done
done

for line in "${summary[@]}"; do log "$line"; done
log "dependencies installed in $DEPS_DIR"
