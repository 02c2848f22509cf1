#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace testdb {

// The program's settings in a folder of the test's own, never the user's real
// ones: tests run side by side. False, and nothing changed, when the folder
// could not be made.
inline bool useOwnSettings(const QTemporaryDir &dir)
{
    if (!dir.isValid())
        return false;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    return true;
}

} // namespace testdb
