#!/usr/bin/env bash
# Makes the Debian package from a build folder and looks at it as a user
# would: what it depends on, what it holds, and the programs run from a copy
# unpacked outside the build folder, which must find their share folder
# under their own prefix. Arguments: the build folder, the source folder, the
# version.
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d /tmp/crossdesk-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# The same package as scripts/package.sh makes, only compressed faster.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" \
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
deb=$work/out/crossdesk_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { ls "$work/out"; echo "FAIL no $deb"; exit 1; }

# Depends: the libraries found by dpkg-shlibdeps, and what is loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 libqt6serialport6 libqt6sql6 libzip4 libgif7 \
    libqt6sql6-sqlite fonts-liberation2 qt6-translations-l10n; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

dpkg-deb -f "$deb" Description | grep '^ ;' >/dev/null && fail "the Description has list separators"

# What it holds: every file of the source tree's share folder (the FAQ too,
# when there is one), the generated animations, and what comes with the
# programs.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
has() { grep -qxF "$1" "$work/contents" || fail "the package lacks $1"; }
while IFS= read -r file; do
    has "/usr/share/crossdesk/${file#"$source/share/"}"
done < <(find "$source/share" -type f)
grep -q '^/usr/share/crossdesk/video/.\+' "$work/contents" || fail "no sample animations in video/"
grep -q '^/usr/share/crossdesk/video2G/.\+' "$work/contents" || fail "no sample animations in video2G/"
for file in /usr/bin/crossdesk /usr/bin/crossctl \
    /usr/share/applications/crossdesk.desktop \
    /usr/share/icons/hicolor/scalable/apps/crossdesk.svg \
    /usr/share/icons/hicolor/256x256/apps/crossdesk.png \
    /usr/share/metainfo/org.crossdesk.CrossDesk.metainfo.xml \
    /usr/lib/udev/rules.d/70-crossdesk-transmitter.rules \
    /usr/share/man/man1/crossctl.1.gz /usr/share/man/man1/crossdesk.1.gz \
    /usr/share/bash-completion/completions/crossctl /usr/share/zsh/vendor-completions/_crossctl \
    /usr/share/crossdesk/systemd/crossdesk-clock.service \
    /usr/share/crossdesk/systemd/crossdesk-clock.timer \
    /usr/share/doc/crossdesk/copyright; do
    has "$file"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -x './postinst' >/dev/null || fail "no postinst"

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
grep -q 'TAG+="uaccess"' "$usr/lib/udev/rules.d/70-crossdesk-transmitter.rules" ||
    fail "the udev rule gives no uaccess"
if command -v man >/dev/null; then
    for page in crossctl crossdesk; do
        warnings=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "man $page: $warnings"
    done
fi
if command -v systemd-analyze >/dev/null; then
    # Checked where the package puts the programs.
    sed "s|^ExecStart=crossctl|ExecStart=$usr/bin/crossctl|" \
        "$usr/share/crossdesk/systemd/crossdesk-clock.service" >"$work/crossdesk-clock.service"
    cp "$usr/share/crossdesk/systemd/crossdesk-clock.timer" "$work/"
    verify=$(systemd-analyze verify --man=no "$work/crossdesk-clock.service" "$work/crossdesk-clock.timer" 2>&1) ||
        fail "systemd-analyze verify: $verify"
fi

# The unpacked programs. A mark in the unpacked share folder's default
# settings shows that they read it, not an installed or source copy.
echo "; unpacked package" >>"$usr/share/crossdesk/tiaoping.ini"
export HOME=$work/home
unset CROSSDESK_HOME CROSSDESK_SHARE
# (Read whole: a reader that stops early would end crossctl with SIGPIPE.)
[[ $("$usr/bin/crossctl" --help) == "usage: crossctl "* ]] || fail "crossctl --help"
cat >"$work/program.json" <<'JSON'
{"items": [{"type": "text", "text": "OUVERT", "size": 12}, {"type": "time"}]}
JSON
"$usr/bin/crossctl" --data-dir "$work/data" program build "$work/program.json" "$work/shop.db" ||
    fail "crossctl program build"
[[ -s $work/shop.db ]] || fail "no program file written"
grep -q '^; unpacked package' "$work/data/tiaoping.ini" ||
    fail "the data folder's settings are not the unpacked share folder's"
QT_QPA_PLATFORM=offscreen "$usr/bin/crossdesk" --screenshot tpform "$work/tpform.png" \
    --language ENGLISH || fail "crossdesk --screenshot"
[[ $(head -c 8 "$work/tpform.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "the screenshot is no PNG"

((failures == 0)) && echo "package: ok ($(du -k "$deb" | cut -f1) KiB)"
exit $((failures > 0))
