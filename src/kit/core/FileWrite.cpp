#include "kit/core/FileWrite.h"

#include "kit/core/Exception.h"
#include "kit/core/Sentences.h"

#include <QFileInfo>
#include <QSaveFile>

namespace kit {

namespace {

// Unbuffered, so a short write (a full medium, a size limit) is seen here:
// buffered, it can end in a commit that reports success for a cut file.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool tryWriteFileWhole(const QString &path, const QByteArray &bytes, QString &reason)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes) &&
        file.commit())
        return true;
    reason = file.errorString();
    return false;
}

void writeFileWhole(const QString &path, const QByteArray &bytes)
{
    const bool existed = QFileInfo::exists(path);
    QString reason;
    if (tryWriteFileWhole(path, bytes, reason))
        return;
    throw Exception(keptFileNote(
        QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(path, reason), existed));
}

QString keptFileNote(const QString &text, bool existed)
{
    // The file is written beside and renamed when complete. The system's
    // reason at the end ends a sentence of the program's own.
    return joinSentences(text, existed ? QStringLiteral(" Die vorhandene Datei ist unverändert.")
                                       : QStringLiteral("."));
}

} // namespace kit
