#pragma once

#include <QByteArray>
#include <QString>

#include "formats/run_record_file.h"

// A one-line description of how a result was made, from the engine's record
// Result.json: its mode (formats/run_mode.h), threads, ranks,
// seed, the simulated histories beside the nominal ones where they differ,
// the spectrum's conditions, a set-up other than the default geometry and the
// version where present. Absent or
// unusable fields are left out.
QString DescribeRunRecord(const lumora::RunRecordFields& record);

// What a set-up changes from the default geometry, in one line of the window's
// language (「厚さ 30 cm, 照射野 10 × 10 cm, 空気ギャップ 20 cm, グリッド 10:1」);
// empty for the default set-up.
QString DescribeSetup(const lumora::Setup& setup);

// The same from the record's text; a text that is not a JSON object gives a
// note saying the record cannot be read, never an error.
QString DescribeRunRecord(const QByteArray& json);

// The description for the record beside a loaded result file: the above when
// the record names that result's SHA-256, otherwise a note why there is none
// (the engine's default mode writes none; a record of another result or
// without the result's digest is ignored).
QString DescribeRunRecordFor(const lumora::CheckedRunRecord& record);

// The checked record beside a result file named as Qt names files.
lumora::CheckedRunRecord ReadRunRecordFor(const QString& resultFile);

// What the windows tell of a loaded result file: how it was made (the
// description above) and the spectrum's conditions when a matching record
// names them ("100 kV, 12°, 2.5 mmAl"; empty otherwise).
struct ResultDescription {
  QString run;
  QString spectrumConditions;
};
ResultDescription DescribeResult(const QString& resultFile);
