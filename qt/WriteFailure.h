// Why a file could not be written, in the words a teacher reads in the
// window: the common causes said plainly, any other as the system says it.
#pragma once

#include <string>

#include "files/WholeFile.h"

namespace qtui {

std::string writeFailureText(const files::WriteResult& failure);

}  // namespace qtui
