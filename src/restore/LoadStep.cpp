#include "restore/LoadStep.h"

#include "restore/LoadErrors.h"
#include "restore/SqlScript.h"
#include "restore/RestoreRun.h"
#include "restore/RootSession.h"
#include "restore/Words.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

namespace restore {

QByteArray newPassword()
{
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray p;
    for (int i = 0; i < 32; ++i)
        p += letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)];
    return p;
}

bool loaderGone(RootSession &root, const QString &sqlDir, const QByteArray &account)
{
    return root.runFile(sqlDir + "/konto-weg.sql", {{"konto", account}});
}

Exit load(RootSession &root, const LoadJob &job)
{
    // A backup makes its database itself, with its own character set.
    if (job.kind == "dump" &&
        !root.run("CREATE DATABASE " + RootSession::ident(job.staging) +
                  " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")) {
        tell(worded(root.error()) + "\n");
        return Exit::Failed;
    }
    // Its password is in no file: only this run holds it.
    const QByteArray password = newPassword();
    const bool made = root.runFile(job.sqlDir + "/konto-fuer-eine-datenbank.sql",
                                   {{"konto", job.account},
                                    {"passwort", password},
                                    {"db", job.staging},
                                    {"rechte", "ALL PRIVILEGES"}});
    root.run("SET @passwort := NULL");
    if (!made) {
        tell(worded(root.error()) + "\n");
        return Exit::Failed;
    }
    if (job.accountMade)
        job.accountMade();

    const int noted = ::open(job.definers.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = openFile(job.file.constData());
    if (noted < 0 || in < 0) {
        tell("Die Sicherung " + job.file + " ließ sich nicht lesen, oder die Arbeitsdateien von "
            "restore ließen sich nicht anlegen. " + unchanged(root, job.name) + "\n");
        if (noted >= 0)
            ::close(noted);
        if (in >= 0)
            ::close(in);
        loaderGone(root, job.sqlDir, job.account);
        return Exit::Failed;
    }
    // The file's statements go to the server over this program's own
    // session as the loading account: no client program reads the file, so
    // nothing in it can reach another server, a file or the password.
    DumpCheck check(job.name);
    LoadErrors e;
    {
        RootSession loader;
        const bool loggedIn = loader.openAccount(job.port, job.account, password,
                                                 job.kind == "dump" ? job.staging : "");
        bool failed = !loggedIn;
        if (!loggedIn)
            e = loadErrors(loader.error(), false);
        StatementSplitter split;
        const auto send = [&] {
            for (const Statement &s : split.take()) {
                if (!failed && !loader.execute(s.text, s.line)) {
                    failed = true;
                    e = loadErrors(loader.error(), true, s.text);
                }
            }
        };
        filterFile(
            in, job.staging, job.source,
            [&](QByteArrayView line) {
                if (!failed) {
                    split.add(line);
                    send();
                }
            },
            noted, &check, job.lineHook);
        // What stands after the last delimiter goes only with a whole file.
        if (!failed && refusalAfterLoad(check, job.file, job.kind, job.source).isEmpty()) {
            split.finish();
            send();
        }
    }
    ::close(in);
    ::close(noted);
    loaderGone(root, job.sqlDir, job.account);

    const QByteArray refusal = refusalAfterLoad(check, job.file, job.kind, job.source);
    if (!e.notLoggedIn && !refusal.isEmpty()) {
        tell(refusal);
        return Exit::Refused;
    }
    if (!e.notLoggedIn && e.shownLines.isEmpty())
        return Exit::Done;
    if (e.notLoggedIn) {
        tell("Die Sicherung " + job.file + " wurde nicht geladen: das Konto " + job.account +
            ", das nur restore kennt, kam nicht an den Server, weil jemand anderes seine eine "
            "Verbindung hielt oder das Konto geändert hat; an der Sicherung liegt es nicht.\n" +
            unchanged(root, job.name) +
            "Bitte prüfen, wer auf dem Server angemeldet ist, und restore noch einmal "
            "aufrufen.\n");
        return Exit::Failed;
    }
    QByteArray text = e.shownLines + "Die Sicherung " + job.file + " ließ sich nicht laden";
    // A line the server refused for a right, or a command of the client, is
    // not broken: it asks for more than restore allows.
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
    return Exit::Failed;
}

} // namespace restore
