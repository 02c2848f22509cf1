#include "restore/LoadStep.h"

#include "restore/LoadErrors.h"
#include "restore/Loader.h"
#include "restore/RestoreRun.h"
#include "restore/RootSession.h"
#include "restore/Words.h"

#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace restore {

namespace {

QByteArray newPassword()
{
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray p;
    for (int i = 0; i < 32; ++i)
        p += letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)];
    return p;
}

QByteArray unchanged(RootSession &root, const QByteArray &name)
{
    return databaseExists(root, name) ? "Die Datenbank " + name + " ist unverändert. "
                              : "Die Datenbank " + name + " wurde nicht angelegt. ";
}

} // namespace

bool loaderGone(RootSession &root, const QString &sqlDir, const QByteArray &account)
{
    return root.runFile(sqlDir + "/konto-weg.sql", {{"konto", account}});
}

int load(RootSession &root, const LoadJob &job)
{
    // A backup makes its database itself, with its own character set.
    if (job.kind == "dump" &&
        !root.run("CREATE DATABASE " + RootSession::ident(job.staging) +
                  " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")) {
        tell(worded(root.error()) + "\n");
        return 1;
    }
    // Its password is in no file: only this run and its client hold it.
    const QByteArray password = newPassword();
    const bool made = root.runFile(job.sqlDir + "/restore-konto.sql",
                                   {{"konto", job.account}, {"passwort", password}, {"db", job.staging}});
    root.run("SET @passwort := NULL");
    if (!made) {
        tell(worded(root.error()) + "\n");
        return 1;
    }
    if (job.accountMade)
        job.accountMade();

    const int errors = ::open(job.errors.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int noted = ::open(job.definers.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = openFile(job.file.constData());
    if (errors < 0 || noted < 0 || in < 0) {
        tell("Die Sicherung " + job.file + " ließ sich nicht lesen, oder die Arbeitsdateien von "
            "restore ließen sich nicht anlegen. " + unchanged(root, job.name) + "\n");
        loaderGone(root, job.sqlDir, job.account);
        return 1;
    }
    // A client that stops at a line leaves the rest of the file unread.
    std::signal(SIGPIPE, SIG_IGN);
    Loader client;
    DumpCheck check(job.name);
    int status = -1;
    const bool started = client.start(job.port, job.account, password,
                                      job.kind == "dump" ? job.staging : "", errors);
    if (started) {
        filterFile(in, job.staging, job.source, client.input(), noted, &check, job.lineHook);
        status = client.finish();
    }
    ::close(in);
    ::close(noted);
    ::close(errors);
    loaderGone(root, job.sqlDir, job.account);

    const QByteArray refusal = refusalAfterLoad(check, job.file, job.kind, job.source);
    if (started && !refusal.isEmpty()) {
        tell(refusal);
        return 3;
    }
    if (started && status == 0)
        return 0;

    QFile f(QString::fromUtf8(job.errors));
    const LoadErrors e = readLoadErrors(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    if (!started) {
        tell("Das Programm mariadb ließ sich für restore nicht starten. " + unchanged(root, job.name) +
            "\n");
        return 1;
    }
    if (e.notLoggedIn) {
        tell("Die Sicherung " + job.file + " wurde nicht geladen: das Konto " + job.account +
            ", das nur restore kennt, kam nicht an den Server, weil jemand anderes seine eine "
            "Verbindung hielt oder das Konto geändert hat; an der Sicherung liegt es nicht.\n" +
            unchanged(root, job.name) +
            "Bitte prüfen, wer auf dem Server angemeldet ist, und restore noch einmal "
            "aufrufen.\n");
        return 1;
    }
    QByteArray text = e.shownLines + "Die Sicherung " + job.file + " ließ sich nicht laden";
    // A line the server or the client refused is not broken: it asks for
    // more than restore allows.
    if (e.line != 0 && !e.why.isEmpty())
        text += "; ihre Zeile " + QByteArray::number(e.line) +
                " tut etwas, das restore nicht zulässt (siehe oben)";
    else if (e.line != 0)
        text += "; sie ist bei Zeile " + QByteArray::number(e.line) + " beschädigt (siehe oben)";
    else
        text += " (siehe oben)";
    text += ".\n";
    if (!e.why.isEmpty())
        text += e.why + "\n";
    tell(text + unchanged(root, job.name) + "Bitte eine andere Sicherung zurückholen.\n");
    return 1;
}

} // namespace restore
