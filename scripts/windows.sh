#!/usr/bin/env bash
# The Windows program: builds Qt's qtbase for Windows from Debian's qt6-base source package once
# (into a cache outside the repository), then cross-builds the program as one static .exe and
# its installer into build-windows/. With --test, also runs the Windows checks under Wine
# (doc/windows.md says what each proves).
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="Usage: scripts/windows.sh [--test]"
testing=false
case "${1:-}" in
"") ;;
--test) testing=true ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac

# The Windows program's Qt is built from Debian 12's qt6-base (Qt 6.4.2), and its checks under
# Wine hold its results and look to the bit with that Qt. Another release would build another Qt
# for Windows, in half an hour of two cores, with looks and results nobody has checked
# (doc/windows.md, Which Debian).
windows_release=bookworm
if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" != "$windows_release" ]; then
    echo "windows.sh: the Windows build needs Debian 12 ($windows_release), whose Qt 6.4.2 its checks hold to the bit; this is $(release_name)" >&2
    exit 1
fi

# What the Windows build and its checks need from Debian, beyond the [run] set of packages.txt.
windows_packages=(
    # the cross compilers (the posix thread model, which std::thread needs) and windres
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    # Qt's own build: its host tools come from the Linux Qt, its source from Debian
    qt6-base-dev qt6-base-dev-tools dpkg-dev perl cmake ninja-build
    # the installer
    nsis
    # the checks: Wine on an X display with a window manager, keyboard input, the clipboard,
    # the program file's resources and imports, the windows' pixels (xwd), the prefix's fonts
    wine wine64 xvfb xauth x11-utils x11-apps xdotool xclip openbox python3 python3-pefile
    python3-fonttools
    # the script face the program carries, and the metric twin of Times New Roman from which
    # the checks make the prefix's Times New Roman
    fonts-dancingscript fonts-liberation
)

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/helmira-geometric-calculator
build_dir=$repo_root/build-windows

log() { echo "windows.sh: $*" >&2; }

# The Qt source is the one the Linux build links: the source version of the package that holds
# the installed QtCore library, whatever that package is called (libqt6core6t64 from Debian 13).
qt_source_version() {
    local library package
    library=$(readlink -f "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/libQt6Core.so.6")
    package=$(dpkg-query -S "$library") || return 1
    dpkg-query -W -f='${source:Version}' "${package%%: *}"
}

qt_prefix() {
    local upstream
    upstream=$(qt_source_version)
    upstream=${upstream%%+*}
    echo "$cache_root/qt-$upstream-mingw-static"
}

# fetch_qt_source <dir>: downloads and unpacks Debian's qt6-base source package of the installed
# version into <dir>/qtbase. The deb-src entries name the archives the machine's own apt sources
# name; they live in a private apt state directory, so the machine's package lists stay as they
# are.
fetch_qt_source() {
    local dir=$1 version apt_dir
    version=$(qt_source_version)
    apt_dir=$dir/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    # shellcheck disable=SC2016
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        sort -u | awk '{ print "deb-src " $1 " " $2 " " $3 }' >"$apt_dir/sources.list"
    log "Debian's qt6-base $version source from: $(awk '{ print $2 " " $3 }' "$apt_dir/sources.list" | tr '\n' ';')"
    local apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list"
        -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache"
        -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")
    apt-get "${apt_options[@]}" update -q
    (cd "$dir" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$version")
    rm -rf "$dir/qtbase"
    (cd "$dir" && dpkg-source -x ./qt6-base_*.dsc qtbase)
    echo "$version" >"$dir/qtbase/debian-source-version"
}

# collect_qt_licenses <source> <dir>: copies into <dir> the licence texts of Qt and of the
# third-party parts a static Qt carries, and a note on where their source comes from.
collect_qt_licenses() {
    local source=$1 dir=$2 version part file
    version=$(cat "$source/debian-source-version")
    mkdir -p "$dir/qt"
    cp -r "$source/LICENSES" "$dir/qt/"
    cp "$source/debian/copyright" "$dir/qt/debian-copyright.txt"
    local -A files=(
        [freetype]="LICENSE.txt docs/FTL.TXT docs/GPLv2.TXT BDF-LICENSE.txt PCF-LICENSE.txt ZLIB-LICENSE.txt"
        [harfbuzz-ng]="COPYING"
        [pcre2]="LICENCE LICENCE-SLJIT"
        [libpng]="LICENSE"
        [zlib]="LICENSE"
        [double-conversion]="LICENSE"
        [md4c]="LICENSE.md"
    )
    for part in "${!files[@]}"; do
        mkdir -p "$dir/$part"
        for file in ${files[$part]} qt_attribution.json; do
            if [ -f "$source/src/3rdparty/$part/$file" ]; then
                cp "$source/src/3rdparty/$part/$file" "$dir/$part/"
            elif [ "$file" != qt_attribution.json ]; then
                log "licence file missing from the Qt source: src/3rdparty/$part/$file"
                return 1
            fi
        done
    done
    cat >"$dir/README.txt" <<NOTE
Helmira Geometric Calculator for Windows contains Qt ${version%%+*} (its qtbase module: Qt Core,
Qt Gui, Qt Widgets and the Windows platform and style plugins), linked into the program, with
the third-party code that Qt carries: FreeType, HarfBuzz, PCRE2, libpng, zlib, double-conversion
and md4c.

Source: all of them were built from Debian's qt6-base source package, version $version,
with Debian's patches applied:
    https://sources.debian.org/src/qt6-base/$version/
    apt-get source qt6-base=$version

Qt is used under the GNU Lesser General Public License version 3 (qt/LICENSES/LGPL-3.0-only.txt).
qt/debian-copyright.txt lists the copyright holders and licences of every file of that source,
and qt/LICENSES holds the licence texts it names. Each third-party part's own licence is in its
folder here. The program's source, with the script that builds it against Qt for Windows
(scripts/windows.sh), is at https://github.com/helmira/helmira-geometric-calculator, so the
program can be rebuilt with a modified Qt.
NOTE
}

# build_qt: builds a static, release qtbase for Windows once. The stamp file marks a finished
# install; without it the build starts again from the source.
build_qt() {
    local prefix work
    prefix=$(qt_prefix)
    if [ -f "$prefix/.complete" ]; then
        log "Qt for Windows: $prefix (built before)"
        return 0
    fi
    work=$prefix.work
    rm -rf "$prefix" "$work"
    mkdir -p "$work" "$prefix"
    log "building Qt for Windows into $prefix (once; doc/windows.md says how long it takes)"
    fetch_qt_source "$work"
    # The compilers, kept with the install: the program's build names this file too.
    printf '%s\n' \
        'set(CMAKE_SYSTEM_NAME Windows)' \
        'set(CMAKE_SYSTEM_PROCESSOR x86_64)' \
        'set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)' \
        'set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)' \
        'set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)' \
        'set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)' \
        'set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)' \
        'set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)' \
        'set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)' >"$prefix/mingw-w64-toolchain.cmake"
    mkdir -p "$work/build"
    (
        cd "$work/build"
        "$work/qtbase/configure" -prefix "$prefix" -static -release \
            -platform linux-g++ -xplatform win32-g++ -qt-host-path /usr \
            -nomake examples -nomake tests -no-opengl -no-dbus \
            -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -qt-doubleconversion \
            -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-xml \
            -no-feature-concurrent \
            -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-toolchain.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
            -DFEATURE_tabletevent=OFF
        nice -n 10 cmake --build . --parallel "$(nproc)"
        cmake --install .
    )
    collect_qt_licenses "$work/qtbase" "$prefix/licenses"
    touch "$prefix/.complete"
    rm -rf "$work"
    log "Qt for Windows built: $prefix"
}

# build_program: cross-builds the program, its installer and, with --test, the tests that run
# under Wine, into build-windows/: optimized with -O2 and warnings as errors, as the Linux build
# (GCC 12 at -O3 warns falsely of overlapping copies inside std::string).
build_program() {
    local prefix
    prefix=$(qt_prefix)
    # shellcheck disable=SC2046
    cmake -S "$repo_root" -B "$build_dir" $(generator_option "$build_dir") \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$prefix/mingw-w64-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DHELMIRA_WERROR=ON -DBUILD_TESTING="$testing"
    local targets=(--target installer)
    if $testing; then
        targets+=(--target wine_tests)
    fi
    nice -n 10 cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
    log "built: $build_dir/dist/helmira-geometric-calculator.exe and $(cd "$build_dir" && ls helmira-geometric-calculator-*-setup.exe)"
}

main() {
    install_missing run
    install_packages "${windows_packages[@]}"
    build_qt
    build_program
    if $testing; then
        # Debian's Python, which has python3-pefile, whatever else is first on the PATH.
        /usr/bin/python3 "$repo_root/packaging/windows/checks.py" "$build_dir"
    fi
}

main "$@"
