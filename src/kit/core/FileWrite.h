#pragma once

#include <QByteArray>
#include <QString>

namespace kit {

// Writes the bytes as the whole content of the file. They go to a temporary
// file beside it, which takes the file's name only when it is complete, so a
// failure leaves a file that was there before as it was. False on a failure,
// with the system's reason in reason.
bool tryWriteFileWhole(const QString &path, const QByteArray &bytes, QString &reason);

// The same, raising kit::Exception naming the path and the system's reason.
void writeFileWhole(const QString &path, const QByteArray &bytes);

// A failed write's message, saying that a file of that name that was there
// before (existed) is as it was.
QString keptFileNote(const QString &text, bool existed);

} // namespace kit
