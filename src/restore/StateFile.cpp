/*
 * Keeps a restore's state as key=value lines. One table of keys and member pointers drives both
 * stateText and readState, so the keys written and the keys read always match and come in one
 * order.
 */
#include "restore/StateFile.h"

#include <QFile>
#include <cstdio>

namespace restore {

namespace {

// The file's keys of the state's names, in the order written.
struct Field
{
    const char *key;
    QByteArray RestoreState::*value;
};
constexpr Field kFields[] = {
    {"schritt", &RestoreState::step}, {"laden", &RestoreState::staging},
    {"kopie", &RestoreState::copy},   {"konto", &RestoreState::account},
    {"ordner", &RestoreState::folder}, {"arbeit", &RestoreState::work},
    {"referenz", &RestoreState::ref}, {"stand", &RestoreState::version},
};

} // namespace

QString stateFile(const QString &runDir, const QByteArray &name)
{
    return runDir + "/restore-" + QString::fromUtf8(name) + ".zustand";
}

QByteArray stateText(const RestoreState &s)
{
    QByteArray text;
    for (const Field &f : kFields)
        text += f.key + ("=" + s.*f.value) + "\n";
    return text + "ende=" + (s.stoppedItself ? "selbst" : "") +
           "\nrichtung=" + (s.back ? "zurueck" : "hin") + "\n";
}

bool writeState(const QString &path, const RestoreState &s)
{
    const QString next = path + ".neu";
    // A .neu file left by an earlier killed run is removed before the file is opened anew.
    QFile::remove(next);
    QFile f(next);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = stateText(s);
    if (f.write(text) != text.size() || !f.flush())
        return false;
    f.close();
    // The rename happens only after a full write and flush; a failed write returns false and
    // leaves the old file in place.
    return std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) == 0;
}

RestoreState readState(const QString &path)
{
    RestoreState s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // Splitting at the first "=" lets values hold "="; a key given twice keeps its last value,
        // and any ende other than "selbst" reads as not stopped.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        for (const Field &field : kFields)
            if (key == field.key)
                s.*field.value = value;
        if (key == "ende")
            s.stoppedItself = value == "selbst";
        else if (key == "richtung")
            s.back = value == "zurueck";
    }
    return s;
}

} // namespace restore
