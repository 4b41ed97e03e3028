/*
 * Joins the names that the repository gives for a list of objects, with "none" for a null
 * identifier.
 */
#include "sample/ProductLine.h"

namespace sample {

std::string ProductLine::Names(const ZAVListValZAVPLMID& objects) const
{
    std::string names;
    for (const ZAVPLMID& object : objects) {
        names += names.empty() ? "" : ", ";
        names += object.IsNull() ? "none" : repository.NameOf(object).View();
    }
    return names;
}

} // namespace sample
