#include "restore/LoadErrors.h"

#include "restore/Words.h"

#include <QRegularExpression>

namespace restore {

LoadErrors readLoadErrors(const QByteArray &text)
{
    // "ERROR 1064 (42000) at line 5: ..." of the server, "ERROR at line 5:
    // ..." of the client itself; "ERROR 1045 (28000): ..." before any line.
    static const QRegularExpression error(
        QStringLiteral("^ERROR( (\\d+) \\([0-9A-Z]+\\))?( at line (\\d+))?: ?(.*)$"));
    static const QRegularExpression inner(QStringLiteral("(in Zeile|at line) (\\d+)$"));
    static const QRegularExpression refused(
        QStringLiteral("^ERROR (1044|1045|1142|1143|1227|1370|1410|1211|1698) "));
    LoadErrors e;
    bool seen = false;
    qint64 start = 0;
    qint64 within = 0;
    bool sandbox = false;
    bool rights = false;
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QRegularExpressionMatch m = error.match(line);
        if (m.hasMatch()) {
            if (!seen)
                e.notLoggedIn = m.captured(4).isEmpty();
            if (start == 0 && !m.captured(4).isEmpty())
                start = m.captured(4).toLongLong();
            if (m.captured(2).isEmpty() && m.captured(5).startsWith("Not allowed in the sandbox mode"))
                sandbox = true;
            if (refused.match(line).hasMatch())
                rights = true;
            seen = true;
            const QByteArray who = m.captured(2).isEmpty() ? "mariadb meldete: "
                                                           : "Der Server meldete: ";
            e.shownLines += shown((who + m.captured(5).toUtf8()).left(400)) + "\n";
        } else if (seen && !raw.isEmpty()) {
            e.shownLines += shown(raw.left(400)) + "\n";
        }
        if (start != 0) {
            const QRegularExpressionMatch n = inner.match(line);
            if (n.hasMatch())
                within = n.captured(2).toLongLong();
        }
    }
    if (start != 0)
        e.line = within != 0 ? start + within - 1 : start;
    if (sandbox)
        e.why = "Die Zeile ist ein Befehl an das Programm mariadb selbst (etwa \\! oder system); "
                "solche Befehle führt restore nicht aus.";
    else if (rights)
        e.why = "Die Zeile braucht Rechte ausserhalb der Datenbank, die restore anlegt (andere "
                "Datenbanken, Konten, Rechte, Einstellungen des Servers oder Dateien); solche "
                "Zeilen führt restore nicht aus.";
    return e;
}

} // namespace restore
