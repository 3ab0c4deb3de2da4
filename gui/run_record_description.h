#pragma once

#include <QByteArray>
#include <QString>

// A one-line description of how a result was made, from the engine's record
// Result.json: its "mode" ("exact" or "parallel"), "threads", "ranks",
// "seed", the simulated histories ("histories": {"simulated": ...}) and
// "version" where present. Absent or unusable fields are left out; a text
// that is not a JSON object gives a note saying the record cannot be read,
// never an error.
QString DescribeRunRecord(const QByteArray& json);

// The description for the record file beside a loaded result: the above, or
// a note that the run left no record (the engine's default mode writes none).
QString DescribeRunRecordFile(const QString& file);
