#pragma once

#include "query/Records.h"

namespace platform {

struct ErrorInfo {
    const char* code;
    ZAVUnicodeString text;
    ZAVUnicodeString diagnostic;
};

/// Both come with one reference for the caller.
ZAVIPLMError* NewError(ErrorInfo error);
ZAVIPLMErrorStack* NewErrorStack();

/// Change the calling thread's error stack.
void PushError(ErrorInfo error);
void ClearErrors();

} // namespace platform
