#pragma once

#include "sample/ProductLine.h"

/// Returns a success as it is, and throws std::runtime_error for a failure.
HRESULT Must(HRESULT status);

// Each asks one family of services about the product line, and prints the answers.
void ShowNavigation(const sample::ProductLine& line);
void ShowEffectivity(const sample::ProductLine& line);
void ShowChangeImpact(const sample::ProductLine& line);
void ShowContent(const sample::ProductLine& line);
void ShowFilterCompletion(const sample::ProductLine& line);
