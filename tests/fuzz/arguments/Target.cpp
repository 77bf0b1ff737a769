// Fuzzes the command line of drimo-worksheet: one input is the arguments,
// one per line. Whatever they are, the parser returns an order, a request
// for help or the version, or a one-line error; an order is one the form
// can take (a sheet, at least one row, a count from 1, a PDF name).
//
// In the fuzz preset:
//   cmake --build --preset fuzz --target fuzz_arguments
//   mkdir -p /tmp/args && cp tests/fuzz/arguments/corpus/* /tmp/args/
//   build/fuzz/tests/fuzz/fuzz_arguments -seed=1 -runs=1000000 /tmp/args
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/SheetArguments.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "argument check failed: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const command::ParsedArguments parsed = command::parseArguments(args);
  if (const auto* error = std::get_if<command::UsageError>(&parsed)) {
    check(!error->message.empty(), "an error says what is wrong");
    for (const char c : error->message)
      check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "an error is one printable line");
  } else if (const auto* request = std::get_if<command::PrintRequest>(&parsed)) {
    const app::SheetOrder& order = request->order;
    check(!app::sheetKind(order.kind).name.empty(), "a known sheet");
    check(!order.count || *order.count >= 1, "a count from 1");
    check(!order.isPreset() || (!order.count && !order.layout), "a preset keeps its own layout");
    bool anyRow = false;
    for (const bool row : order.rows) anyRow = anyRow || row;
    check(anyRow, "at least one row");
    const std::string pdf = command::defaultPdfName(order);
    check(pdf.find('/') == std::string::npos && pdf.ends_with(".pdf"), "a PDF in this folder");
    if (const auto* file = std::get_if<command::PdfFile>(&request->destination)) {
      // The file is the one named on the command line, nothing made up.
      bool named = file->path.empty();
      for (const std::string& arg : args)
        named = named || arg == file->path || arg == "--output=" + file->path;
      check(named, "the PDF file is the one given");
    }
  }
  return 0;
}
