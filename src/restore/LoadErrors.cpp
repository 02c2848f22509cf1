#include "restore/LoadErrors.h"

#include "restore/Words.h"

#include <QRegularExpression>

namespace restore {

bool clientCommand(QByteArrayView statement)
{
    // The client's named commands; "use" and "delimiter" are left out, the
    // one is SQL too and the other is read as the client reads it.
    static const QByteArrayList named{"?", "charset", "clear", "connect", "edit", "ego", "exit",
                                      "go", "help", "nopager", "notee", "nowarning", "pager",
                                      "print", "prompt", "quit", "rehash", "resetconnection",
                                      "source", "status", "system", "tee", "warnings"};
    qsizetype end = 0;
    while (end < statement.size() && statement[end] != ' ' && statement[end] != '\t' &&
           statement[end] != '\r' && statement[end] != '\n' && statement[end] != ';')
        ++end;
    if (named.contains(statement.first(end).toByteArray().toLower()))
        return true;
    char quote = 0;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (quote != 0) {
            if (c == '\\' && quote != '`')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '\\') {
            return true;
        }
    }
    return false;
}

bool changesEngine(QByteArrayView statement)
{
    // After comments, or in a versioned one.
    static const QRegularExpression alter(
        QStringLiteral("^(\\s|--[^\\n]*(\\n|$)|#[^\\n]*(\\n|$)|/\\*[^!].*?\\*/)*(/\\*!\\d*)?\\s*"
                       "ALTER\\s+(ONLINE\\s+|IGNORE\\s+)*TABLE\\s.*\\bENGINE\\b"),
        QRegularExpression::CaseInsensitiveOption |
            QRegularExpression::DotMatchesEverythingOption);
    return alter.match(QString::fromUtf8(statement)).hasMatch();
}

QByteArray withoutQuotedText(const QByteArray &message)
{
    // "... near '<text>' at line N" (the server's German: "bei '<text>' in
    // Zeile N"); the text may hold quotes and line ends itself.
    static const QRegularExpression near(
        QStringLiteral(" (near|bei) '.*' (at line|in Zeile) (\\d+)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromUtf8(message);
    const QRegularExpressionMatch m = near.match(text);
    if (!m.hasMatch())
        return message;
    return (text.left(m.capturedStart()) + " " + m.captured(2) + " " + m.captured(3)).toUtf8();
}

// A value the server quotes from a row ("Duplicate entry '<value>' for key
// ...", "Incorrect integer value: '<value>' for column ..."; German: "...
// für ..."): written as '…'. The value may hold quotes itself.
QByteArray withoutValue(const QByteArray &message)
{
    const qsizetype open = message.indexOf('\'');
    if (open < 0)
        return message;
    const qsizetype close = message.lastIndexOf("' f");
    if (close <= open)
        return message.left(open) + "'…'";
    return message.left(open) + "'…" + message.mid(close);
}

LoadErrors loadErrors(const SqlError &error, bool loggedIn, QByteArrayView statement)
{
    // Rights the loading account lacks: other databases, accounts, grants,
    // the server's settings, files, other sessions.
    static const QList<unsigned> refused{1044, 1045, 1094, 1095, 1142, 1143, 1148, 1211, 1227,
                                         1370, 1410, 1698, 4166};
    static const QRegularExpression inner(QStringLiteral("(in Zeile|at line) (\\d+)$"));
    LoadErrors e;
    e.notLoggedIn = !loggedIn;
    // A syntax error quotes the file's text from where it stopped, a value's
    // error the value: members' data. The administrator reads neither.
    static const QList<unsigned> valueErrors{1062, 1292, 1366, 1367};
    const QByteArray message = error.code == 1064 ? withoutQuotedText(error.message)
                               : valueErrors.contains(error.code) ? withoutValue(error.message)
                                                                  : error.message;
    e.shownLines = shown(("Der Server meldete: " + message).left(400)) + "\n";
    if (!loggedIn)
        return e;
    e.line = error.line;
    // Only a syntax error names a line of the statement; a value's error in
    // German names its row the same way ("in Zeile").
    const QRegularExpressionMatch n = inner.match(QString::fromUtf8(error.message));
    if (error.code == 1064 && n.hasMatch() && e.line != 0)
        e.line += n.captured(2).toLongLong() - 1;
    if (error.code == 1064 && clientCommand(statement))
        e.why = "Die Zeile ist ein Befehl an das Programm mariadb selbst (etwa \\! oder system); "
                "solche Befehle führt restore nicht aus.";
    else if (refused.contains(error.code))
        e.why = "Die Zeile braucht Rechte ausserhalb der Datenbank, die restore anlegt (andere "
                "Datenbanken, Konten, Rechte, Einstellungen des Servers oder Dateien); solche "
                "Zeilen führt restore nicht aus.";
    else if (changesEngine(statement))
        e.why = "Die Zeile ändert die Speicher-Engine einer Tabelle (ENGINE), was der Server hier "
                "ablehnt; eine Sicherung von scripts/db-server backup ändert keine Engine.";
    return e;
}

} // namespace restore
