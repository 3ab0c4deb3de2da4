#pragma once

#include <QString>

#include "formats/result_file.h"

// The warning for a result file that could not be loaded, in the windows'
// language: in Japanese word for word the format library's message.
QString DescribeResultFileProblem(const lumora::ResultFileProblem& problem);
