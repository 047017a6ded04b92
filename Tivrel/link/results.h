// The fixed texts of the library's result codes.
#pragma once

#include <string>

namespace tivrel {

// The text of a code that has one, or null.
const char16_t* ResultText(int code);

// The text KX_GetError gives: the code's own text, or the "undefined" text
// with the code in decimal.
std::u16string ResultTextOrUndefined(int code);

}  // namespace tivrel
