// Options file speed: start-up reads every key from one reading of the file, and closing saves
// every key in one write. Args: file size in MB, the keys spread over foreign lines before them.
#include "IniFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const char* const kKeys[] = {
    "Orientation",    "Left",        "Top",         "Width",         "Height", "PreviousWidth",
    "PreviousHeight", "Measurement", "AlwaysOnTop", "ShowMagnifier", "Color",  "Transparency"};

// A file of `megabytes` MB of foreign keys, with the program's keys at its end.
class LargeOptionsFile {
public:
    explicit LargeOptionsFile(int megabytes) {
        char pattern[] = "/tmp/tessery-bench-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        path_ = dir_ + "/Options.ini";
        std::string text = "[Options]\r\n";
        const std::size_t size = static_cast<std::size_t>(megabytes) << 20;
        for (int i = 0; text.size() < size; ++i)
            text += "Foreign" + std::to_string(i) + "=" + std::string(40, 'x') + "\r\n";
        for (const char* key : kKeys)
            text += std::string(key) + "=1\r\n";
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~LargeOptionsFile() {
        std::remove(path_.c_str());
        ::rmdir(dir_.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string dir_, path_;
};

void BM_LoadOptions(benchmark::State& state) {
    const LargeOptionsFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const IniFile ini(file.Path());
        int sum = 0;
        for (const char* key : kKeys)
            sum += ini.ReadInteger("Options", key, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LoadOptions)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SaveOptions(benchmark::State& state) {
    const LargeOptionsFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        IniFile ini(file.Path());
        for (const char* key : kKeys)
            ini.WriteInteger("Options", key, 2);
        ini.UpdateFile();
    }
}
BENCHMARK(BM_SaveOptions)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
