# A Debian system in a directory, for running the README's commands on another release: made
# with debootstrap from the archive this machine's own apt sources name, entered with chroot.
# Sourced by .ci/run; as root. Functions:
#   chroot_make <dir> <suite>       debootstrap a minimal <suite> (trixie, sid, ...) into <dir>
#   chroot_mount <dir>              mounts what the tests use: /proc, /sys, /dev, /dev/pts,
#                                   /dev/shm, /run
#   chroot_run <dir> <command>...   runs the command there as root, in a clean environment
#   chroot_remove <dir>             unmounts everything below <dir> and deletes it; fails, and
#                                   deletes nothing, when something stays mounted
# shellcheck shell=bash

# chroot_mirror: the Debian archive this machine installs from, as its apt sources name it.
chroot_mirror() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # shellcheck disable=SC2016
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
        awk -v release="$codename" '$2 == release { print $1; exit }'
}

chroot_make() {
    local dir=$1 suite=$2 mirror
    mirror=$(chroot_mirror)
    [ -n "$mirror" ] || { echo "chroot: no Debian archive in this machine's apt sources" >&2; return 1; }
    # Dated snapshots of the archive serve releases whose Release file has expired.
    debootstrap --variant=minbase --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        "$suite" "$dir" "$mirror"
    echo 'Acquire::Check-Valid-Until "false";' >"$dir/etc/apt/apt.conf.d/90snapshot"
}

chroot_mount() {
    local dir=$1
    mount -t proc proc "$dir/proc"
    mount -t sysfs sysfs "$dir/sys"
    mount --bind /dev "$dir/dev"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$dir/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$dir/dev/shm"
    mount -t tmpfs -o mode=0755 tmpfs "$dir/run"
}

chroot_run() {
    local dir=$1
    shift
    chroot "$dir" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        TERM="${TERM:-dumb}" CI="${CI:-}" "$@"
}

# chroot_mounts <dir>: the mount points at or below <dir>, deepest first.
chroot_mounts() {
    findmnt -rn -o TARGET | awk -v dir="$1" 'index($0, dir "/") == 1 || $0 == dir' | sort -r
}

# chroot_end_processes <dir>: ends the processes whose root directory is <dir>, that is, those
# started in the chroot, and no other.
chroot_end_processes() {
    local dir=$1 signal link pids
    for signal in TERM KILL; do
        pids=()
        for link in /proc/[0-9]*/root; do
            [ "$(readlink "$link" 2>/dev/null)" = "$dir" ] || continue
            link=${link#/proc/}
            pids+=("${link%/root}")
        done
        [ ${#pids[@]} -eq 0 ] && return 0
        kill "-$signal" "${pids[@]}" 2>/dev/null || true
        sleep 2
    done
}

chroot_remove() {
    local dir=$1 point
    [ -d "$dir" ] || return 0
    dir=$(cd "$dir" && pwd -P)
    chroot_end_processes "$dir"
    while read -r point; do
        [ -n "$point" ] || continue
        umount "$point" 2>/dev/null || {
            # A process started in the chroot still holds it: end those, then detach it as the
            # last resort.
            chroot_end_processes "$dir"
            umount "$point" 2>/dev/null || umount -l "$point" || true
        }
    done < <(chroot_mounts "$dir")
    if [ -n "$(chroot_mounts "$dir")" ]; then
        echo "chroot: still mounted, $dir left in place: $(chroot_mounts "$dir" | tr '\n' ' ')" >&2
        return 1
    fi
    # Never across into another file system, whatever is left.
    rm -rf --one-file-system "$dir"
}
