// A host of the module: fills the repository with the sample product line and asks the services about it.

#include "Tour.h"

#include <iostream>
#include <sstream>
#include <stdexcept>

HRESULT Must(HRESULT status)
{
    if (FAILED(status)) {
        std::ostringstream message;
        message << "a service failed with 0x" << std::hex << status;
        throw std::runtime_error(message.str());
    }
    return status;
}

int main()
{
    try {
        const sample::ProductLine line;
        ShowNavigation(line);
        ShowEffectivity(line);
        ShowChangeImpact(line);
        ShowContent(line);
        ShowFilterCompletion(line);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
