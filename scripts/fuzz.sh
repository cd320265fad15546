#!/usr/bin/env bash
# Builds the fuzz targets of the options file store and the version data reader with clang and
# libFuzzer (plus AddressSanitizer and UBSan) into build-fuzz/, then runs each for a bounded time.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
# Corpora grow in build-fuzz/corpus/<target>/; crash inputs land in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
out=build-fuzz
cxx="${FUZZ_CXX:-clang++}"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Isrc/store)

mkdir -p "$out/corpus/ini" "$out/corpus/version"
"$cxx" "${flags[@]}" -o "$out/ini_fuzz" tests/store/fuzz/IniFuzz.cpp \
    src/store/IniText.cpp src/store/TextForms.cpp
"$cxx" "${flags[@]}" -o "$out/version_fuzz" tests/store/fuzz/VersionFuzz.cpp \
    src/store/ElfSection.cpp src/store/TextForms.cpp src/store/VersionData.cpp

# Seeds: a few options files, and a real object file that carries the version section.
cp tests/store/fuzz/seeds/ini/* "$out/corpus/ini/"
sed 's/@PROJECT_VERSION@/1.0.0.0/g' src/store/VersionDataBlock.cpp.in >"$out/VersionSeed.cpp"
"$cxx" -std=c++20 -Isrc/store -c "$out/VersionSeed.cpp" -o "$out/corpus/version/seed.o"

status=0
for target in ini version; do
    echo "== ${target}_fuzz for ${seconds}s"
    (cd "$out" && "./${target}_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "corpus/$target") || status=1
done
exit "$status"
