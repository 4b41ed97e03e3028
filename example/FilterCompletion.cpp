#include "Tour.h"

#include "ZAVCfgFilteringNavServices.h"

#include <iostream>

void ShowFilterCompletion(const sample::ProductLine& line)
{
    std::cout << "\n== Filter completion ==\n";

    const ZAVPLMID& bike = line.catalogue.model;
    const ZAVBinary filter =
        platform::authoring::CompileFilter({{bike, sample::StateIs(bike, line.catalogue.state2026, 3)}});
    std::cout << "Before: " << sample::DescribeFilter(line.repository, filter) << '\n';

    ZAVAdpConfigFilterCompletion* hook = nullptr;
    GetZAVAdpConfigFilterCompletionImpl(&hook);
    ZAVBinary completed;
    Must(hook->CompleteFilterCompiledForm(filter, completed));
    std::cout << "After:  " << sample::DescribeFilter(line.repository, completed) << '\n';
}
