#pragma once
// The ADIF reader of another project (tests/tools/adifreader, an npm package that scripts/setup
// installs at the version its lock file pins), run with node on an ADI text, so a test can check
// that our records are read as we mean them by a reader we did not write.

#include "filehelpers.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

// Why the reader cannot run here, or empty when it can.
inline QString otherAdifReaderMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()
        || !QFileInfo::exists(testDataFile(QStringLiteral("../tools/adifreader/node_modules/adif-parser-ts"))))
        return QStringLiteral("node or the npm package adif-parser-ts is missing (scripts/setup installs both)");
    return {};
}

struct AdifReadBack {
    QString failure; // empty when the reader ran to its end
    int exitCode = -1;
    QJsonArray records; // each a JSON object, field names in lower case
};

// Runs the reader on the ADI text and waits for it (20 s at most).
inline AdifReadBack readWithOtherAdifReader(const QByteArray &adi)
{
    AdifReadBack back;
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                 {testDataFile(QStringLiteral("../tools/adifreader/read.js"))});
    if (!reader.waitForStarted()) {
        back.failure = QStringLiteral("the reader did not start: ") + reader.errorString();
        return back;
    }
    reader.write(adi);
    reader.closeWriteChannel();
    if (!reader.waitForFinished(20000)) {
        back.failure = QStringLiteral("the reader did not finish in 20 s");
        return back;
    }
    back.exitCode = reader.exitCode();
    back.records = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    return back;
}

} // namespace testsupport
