// Signed 32-bit arithmetic for the worksheet's page geometry. The layout
// inputs can be any whole number, so a sum, product or quotient may leave the
// 32-bit range or divide by zero; instead of wrapping (or worse) these raise
// the error the teacher is shown, and the click that caused it ends.
#pragma once

#include <cstdint>
#include <limits>

#include "vcl/Exceptions.h"

namespace worksheet::checked {

inline std::int32_t narrow(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    throw vcl::EIntOverflow(
        "数が大きすぎて計算できません。行数・列数・縦文字数・横文字数を確かめてください。");
  return static_cast<std::int32_t>(value);
}

inline std::int32_t add(std::int32_t a, std::int32_t b) {
  return narrow(static_cast<std::int64_t>(a) + b);
}

inline std::int32_t sub(std::int32_t a, std::int32_t b) {
  return narrow(static_cast<std::int64_t>(a) - b);
}

inline std::int32_t mul(std::int32_t a, std::int32_t b) {
  return narrow(static_cast<std::int64_t>(a) * b);
}

inline void requireNonZero(std::int32_t divisor) {
  if (divisor == 0)
    throw vcl::EDivByZero(
        "0 で割る計算になりました。行数・列数・縦文字数・横文字数を確かめてください。");
}

// Truncates toward zero, as div does.
inline std::int32_t div(std::int32_t a, std::int32_t b) {
  requireNonZero(b);
  return narrow(static_cast<std::int64_t>(a) / b);
}

// The sign follows the dividend, as mod does.
inline std::int32_t mod(std::int32_t a, std::int32_t b) {
  requireNonZero(b);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) % b);
}

}  // namespace worksheet::checked
