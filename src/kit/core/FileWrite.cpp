#include "kit/core/FileWrite.h"

#include "kit/core/Exception.h"

#include <QFileInfo>
#include <QSaveFile>

namespace kit {

void writeFileWhole(const QString &path, const QByteArray &bytes)
{
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return;
    QString text =
        QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(path, file.errorString());
    if (existed)
        text += QStringLiteral(" Die vorhandene Datei ist unverändert.");
    throw Exception(text);
}

} // namespace kit
