// Replays saved fuzz inputs without libFuzzer: every file named, or every
// file in every folder named. A file ending in .txt is a readable event
// table; any other file is fuzz bytes. With --print, shows the events of
// the given byte files instead of running them; with --encode FOLDER, writes
// each table as fuzz bytes into FOLDER (seeds for the fuzzer).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/Events.h"
#include "fuzz/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replay(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = readFile(path);
  if (path.extension() == ".txt") {
    const std::string text(bytes.begin(), bytes.end());
    try {
      fuzz::runEvents(fuzz::parseEvents(text));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
      std::abort();
    }
  } else {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  bool print = false;
  std::filesystem::path encodeInto;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--print") {
      print = true;
      continue;
    }
    if (arg == "--encode" && i + 1 < argc) {
      encodeInto = argv[++i];
      continue;
    }
    const std::filesystem::path path(arg);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
          files.push_back(entry.path());
    } else if (std::filesystem::exists(path)) {
      files.push_back(path);
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", arg.c_str());
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (!encodeInto.empty()) {
      const std::vector<std::uint8_t> text = readFile(file);
      const std::vector<std::uint8_t> bytes =
          fuzz::encodeEvents(fuzz::parseEvents(std::string(text.begin(), text.end())));
      std::ofstream out(encodeInto / file.stem(), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    } else if (print) {
      const std::vector<std::uint8_t> bytes = readFile(file);
      std::printf("# %s\n%s", file.c_str(), fuzz::formatEvents(fuzz::decodeEvents(bytes)).c_str());
    } else {
      replay(file);
    }
  }
  if (!print && encodeInto.empty())
    std::printf("replayed %zu inputs, all invariants held\n", files.size());
  return 0;
}
