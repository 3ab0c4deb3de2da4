#pragma once

#include "formats/spectrum_record.h"

// The files through which the control program and the engine meet, all bare
// names resolved in the working directory.
inline constexpr char SPECTRUM_FILE[] = "P_Spectrum.dat";  // spectrum window -> engine
// Its conditions and beam quality, written and deleted with it.
inline constexpr const char* SPECTRUM_RECORD_FILE = lumora::SPECTRUM_RECORD_NAME;
inline constexpr char HISTORY_FILE[] = "history.dat";      // main window -> engine
inline constexpr char RESULT_FILE[] = "Result.dat";        // engine -> main window
inline constexpr char RUN_RECORD_FILE[] = "Result.json";   // engine: how the result was made
inline constexpr char ATTENUATION_FILE[] = "Mus2018.dat";  // shipped data
inline constexpr char ENGINE_PROGRAM[] = "Lumicore-1";     // the engine itself
// The engine's source text, shipped in cp932 with CR LF for the listing window.
inline constexpr char SOURCE_LISTING_FILE[] = "Lumicore-1.cpp";

// Deletes a file of the working directory; a missing file or a failure to
// delete it is ignored, since every caller goes on with its next step.
void DeleteIgnoringErrors(const char* file);
