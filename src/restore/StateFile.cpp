#include "restore/StateFile.h"

#include <QFile>
#include <cstdio>

namespace restore {

QString stateFile(const QString &runDir, const QByteArray &name)
{
    return runDir + "/restore-" + QString::fromUtf8(name) + ".zustand";
}

QByteArray stateText(const RestoreState &s)
{
    return "schritt=" + s.step + "\nladen=" + s.staging + "\nkopie=" + s.copy +
           "\nkonto=" + s.account + "\nordner=" + s.folder + "\narbeit=" + s.work +
           "\nreferenz=" + s.ref + "\nstand=" + s.version +
           "\nende=" + (s.stoppedItself ? "selbst" : "") +
           "\nrichtung=" + (s.back ? "zurueck" : "hin") + "\n";
}

bool writeState(const QString &path, const RestoreState &s)
{
    const QString next = path + ".neu";
    QFile::remove(next);
    QFile f(next);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = stateText(s);
    if (f.write(text) != text.size() || !f.flush())
        return false;
    f.close();
    return std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) == 0;
}

RestoreState readState(const QString &path)
{
    RestoreState s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "schritt")
            s.step = value;
        else if (key == "laden")
            s.staging = value;
        else if (key == "kopie")
            s.copy = value;
        else if (key == "konto")
            s.account = value;
        else if (key == "ordner")
            s.folder = value;
        else if (key == "arbeit")
            s.work = value;
        else if (key == "referenz")
            s.ref = value;
        else if (key == "stand")
            s.version = value;
        else if (key == "ende")
            s.stoppedItself = value == "selbst";
        else if (key == "richtung")
            s.back = value == "zurueck";
    }
    return s;
}

} // namespace restore
