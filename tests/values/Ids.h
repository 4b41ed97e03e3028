#pragma once

#include "identity/Identifiers.h"
#include "identity/Schema.h"
#include "identity/host/Dictionary.h"

/// An identifier that a letter tells from the others.
inline ZAVPLMID IdOf(char letter)
{
    return ZAVPLMID(ZAVPLMID_Simple{.physicalId = {{letter}}, .type = &platform::Dictionary::Get().At(entity_Model)});
}
