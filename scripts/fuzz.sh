#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (plus AddressSanitizer and UBSan) into
# build-fuzz/, then runs each for a bounded time: the options file store and the version data
# reader; the wlroots screen copy's buffer offers; a screen cast's frame metadata (its format and
# each buffer's plane, chunk, header and crop); and the desktop portal's replies, every field in
# every type, as they come over a bus.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target...]
# Corpora grow in build-fuzz/corpus/<target>/; crash inputs land in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
out=build-fuzz
cxx="${FUZZ_CXX:-clang++}"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Isrc/store)
# Qt is built for position-independent code.
platform=(-fPIC -Isrc/platform -Isrc/platform/wlroots -Isrc/platform/portal)
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Gui Qt6DBus)"
read -r -a pipewire <<<"$(pkg-config --cflags libpipewire-0.3)"
read -r -a wayland <<<"$(pkg-config --cflags wayland-client)"
read -r -a dbus <<<"$(pkg-config --cflags --libs dbus-1)"

mkdir -p "$out"
"$cxx" "${flags[@]}" -o "$out/ini_fuzz" tests/store/fuzz/IniFuzz.cpp \
    src/store/IniText.cpp src/store/TextForms.cpp
"$cxx" "${flags[@]}" -o "$out/version_fuzz" tests/store/fuzz/VersionFuzz.cpp \
    src/store/ElfSection.cpp src/store/TextForms.cpp src/store/VersionData.cpp
"$cxx" "${flags[@]}" "${platform[@]}" "${wayland[@]}" -o "$out/shm_offer_fuzz" \
    tests/platform/fuzz/ShmOfferFuzz.cpp src/platform/wlroots/ShmFrame.cpp \
    src/platform/ScreenPictures.cpp "${qt[@]}"
"$cxx" "${flags[@]}" "${platform[@]}" "${pipewire[@]}" -o "$out/cast_frame_fuzz" \
    tests/platform/fuzz/CastFrameFuzz.cpp src/platform/portal/PipeWireFrame.cpp \
    src/platform/ScreenPictures.cpp "${qt[@]}"
"$cxx" "${flags[@]}" "${platform[@]}" -o "$out/portal_reply_fuzz" \
    tests/platform/fuzz/PortalReplyFuzz.cpp src/platform/portal/PortalReplies.cpp \
    src/platform/ScreenPictures.cpp "${qt[@]}" "${dbus[@]}"

# Seeds: a few options files; a real object file that carries the version section; sound and
# short-stride buffer offers; a sound buffer with a crop; the portal's real replies.
for target in ini version shm_offer cast_frame portal_reply; do mkdir -p "$out/corpus/$target"; done
cp tests/store/fuzz/seeds/ini/* "$out/corpus/ini/"
sed 's/@PROJECT_VERSION@/1.0.0.0/g' src/store/VersionDataBlock.cpp.in >"$out/VersionSeed.cpp"
"$cxx" -std=c++20 -Isrc/store -c "$out/VersionSeed.cpp" -o "$out/corpus/version/seed.o"
python3 - "$out/corpus" <<'PY'
import struct, sys
corpus = sys.argv[1]
XRGB, XBGR = 1, 0x34324258
for name, offer in {"sound": (XRGB, 64, 32, 256, 0), "inverted": (XBGR, 7, 5, 28, 1),
                    "short-stride": (XRGB, 100, 100, 40, 0)}.items():
    with open(f"{corpus}/shm_offer/{name}", "wb") as f:
        f.write(struct.pack("<IIIIB", *offer))
# Blue first, 32 x 16, 4 KiB of plane, chunk at 0 (size, stride 128), MemFd with header and crop.
with open(f"{corpus}/cast_frame/sound", "wb") as f:
    f.write(b"\0" + struct.pack("<HHIIIiiBIiiII", 32, 16, 4096, 0, 2048, 128, 0, 1 | 16 | 64,
                                0, 2, 2, 20, 10))
PY
# Debian's interpreter, which python3-gi is built for.
/usr/bin/python3 tests/platform/fuzz/make_portal_seeds.py "$out/corpus/portal_reply"

targets=("$@")
((${#targets[@]})) || targets=(ini version shm_offer cast_frame portal_reply)
status=0
for target in "${targets[@]}"; do
    echo "== ${target}_fuzz for ${seconds}s"
    (cd "$out" && QT_QPA_PLATFORM=offscreen "./${target}_fuzz" -max_total_time="$seconds" \
        -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "corpus/$target") ||
        status=1
done
exit "$status"
