// A fault of the record told in plain Japanese. The recorder writes its
// faults for whoever reads the file (in SQLite's and the system's words);
// the page tells a parent what happened and what to do.
#pragma once

#include <QString>
#include <string>

namespace qtui {

struct FaultTelling {
  const char* found;  // a word of the recorder's text
  const char* told;
};

inline constexpr FaultTelling FaultTellings[] = {
    {"moved to", "記録ファイルが壊れていたので、別の名前で残して、新しい記録を始めました。"},
    {"No space", "ディスクがいっぱいで記録を書けませんでした。空きができると続きを書きます。"},
    {"full", "ディスクがいっぱいで記録を書けませんでした。空きができると続きを書きます。"},
    {"newer", "新しいドリモで作られた記録なので、このドリモは書き込みません。"},
    {"read-only", "記録ファイルに書き込めませんでした（書き込みが許されていません）。"},
    {"readonly", "記録ファイルに書き込めませんでした（書き込みが許されていません）。"},
    {"locked", "ほかのウィンドウが記録を使っていたので、少し待ってから書きました。"},
    {"busy", "ほかのウィンドウが記録を使っていたので、少し待ってから書きました。"},
    {"folder", "記録を置くフォルダを作れなかったので、記録していません。"},
    {"damaged", "記録ファイルが傷んでいます。"},
    {"too many", "書けない答えがたまりすぎたので、そのあとの答えは記録していません。"},
};

QString tellFault(const std::string& what);

}  // namespace qtui
