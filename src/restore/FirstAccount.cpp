#include "restore/FirstAccount.h"

#include "restore/DatabaseChecks.h"
#include "restore/Reference.h"
#include "restore/RestoreRun.h"
#include "restore/Stops.h"
#include "restore/Words.h"

#include <cstdio>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace restore {

namespace {

// One line of standard input, without its line end; false where a signal
// stopped the command meanwhile. On a terminal the line is not echoed.
bool readLine(QByteArray *line)
{
    termios before = {};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios silent = before;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    line->clear();
    char c = 0;
    for (;;) {
        pollfd in = {STDIN_FILENO, POLLIN, 0};
        // A signal's flag is looked at while nothing comes.
        if (::poll(&in, 1, 200) <= 0) {
            if (stopSignal())
                break;
            continue;
        }
        if (::read(STDIN_FILENO, &c, 1) != 1 || c == '\n')
            break;
        *line += c;
    }
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
        tell("\n");
    }
    return !stopSignal();
}

// The password: asked twice on a terminal, else one line. Usage where the
// two differ, Stopped where a signal came.
Exit password(const QByteArray &account, QByteArray *password)
{
    if (!::isatty(STDIN_FILENO))
        return readLine(password) ? Exit::Done : Exit::Stopped;
    QByteArray again;
    tell("Passwort für " + account + ": ");
    if (!readLine(password))
        return Exit::Stopped;
    tell("Passwort wiederholen: ");
    if (!readLine(&again))
        return Exit::Stopped;
    if (*password == again)
        return Exit::Done;
    tell("Die beiden Passwörter sind verschieden; kein Konto angelegt.\n");
    return Exit::Usage;
}

// The manager's next calls run the database's account procedures: those of
// the schema's names are made again from the schema where they are not its
// own (somebody's, who may since have lost his grant).
bool codeIsTheSchemas(RestoreRun &run)
{
    if (objectsNotTheSchemas(run, run.name).isEmpty())
        return true;
    if (!runSchema(run.root, run.sqlDir, run.name)) {
        tell(worded(run.root.error()) + "\nDie Sichten und Prozeduren von " + run.name +
             " ließen sich nicht aus db/schema.sql neu anlegen (siehe oben); kein Konto angelegt.\n");
        return false;
    }
    print("Sichten, Prozeduren und Trigger von " + run.name + ", die nicht die des Schemas waren, "
          "sind neu aus db/schema.sql angelegt.\n");
    return true;
}

} // namespace

Exit firstAccountCommand(RestoreRun &run, const QByteArray &account, const QByteArray &right)
{
    const QByteArray &name = run.name;
    RootSession &root = run.root;
    // Only a database of this version, whose objects are as the schema made
    // them; its own routines are not called (an account may have replaced them).
    Reference reference;
    const Exit opened = openedForRoot(run, reference);
    if (opened != Exit::Done)
        return opened;
    objectsDefused(run);
    if (storedVersion(run, name) != run.schemaVersion) {
        tell("Die Datenbank " + name + " hat nicht den Stand dieses Programms; zuerst bringt "
             "scripts/db-server upgrade " + name + " sie auf den neuen Stand.\n");
        return Exit::Refused;
    }
    QByteArray secret;
    const Exit asked = password(account, &secret);
    // The last moment at which nothing has changed.
    if (stopSignal()) {
        tell(stoppedText("first-account", name));
        return Exit::Stopped;
    }
    if (asked != Exit::Done)
        return asked;
    if (!codeIsTheSchemas(run))
        return Exit::Failed;
    // konto_anlegen refuses what does not do (empty password, unknown
    // right, a name of another database) in German, and then makes nothing.
    if (!root.run("SET @hv_passwort := " + root.literal(secret)) ||
        !root.run("CALL harvelon_konten.konto_anlegen(harvelon_konten.stand(), " + root.literal(name) +
                  ", " + root.literal(account) + ", '%', @hv_passwort, " + root.literal(right) +
                  ", 0, 0, '', '', '', '', '', '')")) {
        tell(worded(root.error()) + "\nKein Konto angelegt.\n");
        return Exit::Failed;
    }
    // Every other account holds its whole right afterwards too, as after an
    // upgrade: a procedure that was missing and is made above holds no grant.
    if (!giveRights(run, name))
        return Exit::Failed;
    print("Konto " + account + "@% mit dem Recht " + right + " in " + name + " angelegt.\n");
    return Exit::Done;
}

} // namespace restore
