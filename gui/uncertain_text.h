#pragma once

#include <QString>

#include "analysis/uncertainty.h"

// A value with its standard error as every window shows it: in the one
// rounding of lumora::FormatWithError, 「（概算）」 after an error estimated
// from the cells, "—" for a value that is not finite.
QString WithError(const lumora::Uncertain& value);

// An error alone, "± 0.053" in the same rounding, marked 「概算」 on a second
// line when estimated; empty when it is unknown or 0.
QString ErrorAlone(const lumora::Uncertain& value);
