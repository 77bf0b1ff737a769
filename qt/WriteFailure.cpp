/*
 * Turns a failed write into a teacher's sentence. A read-only file is checked first, then the
 * errno is looked up in Causes, and any other error falls back to the system's own wording in
 * failure.cause.
 */
#include "qt/WriteFailure.h"

#include <cerrno>

namespace qtui {
namespace {

struct Cause {
  int error;
  const char* text;
};

constexpr Cause Causes[] = {
    {ENOSPC, "ディスクがいっぱいです。"},       {EDQUOT, "使ってよいディスクの量をこえました。"},
    {EFBIG, "ファイルが大きすぎます。"},        {ENOMEM, "メモリが足りません。"},
    {EACCES, "書き込む権限がありません。"},     {EPERM, "書き込む権限がありません。"},
    {EROFS, "書き込めないディスクです。"},      {ENOENT, "フォルダがありません。"},
    {EISDIR, "同じ名前のフォルダがあります。"},
};

}  // namespace

std::string writeFailureText(const files::WriteResult& failure) {
  if (failure.readOnly) return "読み取り専用のファイルです。";
  for (const Cause& c : Causes)
    if (c.error == failure.error) return c.text;
  return failure.cause;
}

}  // namespace qtui
