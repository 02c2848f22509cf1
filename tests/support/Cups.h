#pragma once

// The private CUPS server that scripts/test starts (CUPS_SERVER, its folder
// HARVELON_CUPS_DIR) and its PDF queue (HARVELON_CUPS_QUEUE): the server's own
// backend writes each job as "<title>-job_<id>.pdf" into the folder pdf/ of
// that server, which no other server or user of the machine writes to.

#include "TestDb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QtTest>

namespace cups {

inline QString queue()
{
    return qEnvironmentVariable("HARVELON_CUPS_QUEUE");
}

// The device of a queue that prints into the server's own folder.
inline QString deviceUri()
{
    return QStringLiteral("harvelon-pdf:/");
}

// A CUPS client's output, in English whatever the desktop's language.
inline QString run(const QString &tool, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    return testdb::runCommand(p, tool, args, {}, 60000).output;
}

inline QString lpstat(const QStringList &args)
{
    return run(QStringLiteral("lpstat"), args);
}

// Empty when the server and its queue answer; else what is wrong.
inline QString missing()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || queue().isEmpty() ||
        qEnvironmentVariableIsEmpty("HARVELON_CUPS_DIR"))
        return QStringLiteral(
            "CUPS_SERVER, HARVELON_CUPS_QUEUE or HARVELON_CUPS_DIR not set; run scripts/test");
    if (!lpstat({QStringLiteral("-r")}).contains(QLatin1String("scheduler is running")))
        return QStringLiteral("no CUPS server at %1").arg(qEnvironmentVariable("CUPS_SERVER"));
    if (!lpstat({QStringLiteral("-p"), queue()}).contains(queue()))
        return QStringLiteral("no queue %1").arg(queue());
    return {};
}

// Ids of a queue's jobs (the test queue's unless named), finished or not.
inline QSet<int> jobs(const QString &on = queue(), const QString &which = QStringLiteral("all"))
{
    QSet<int> ids;
    const QRegularExpression re(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(on)),
                                QRegularExpression::MultilineOption);
    auto it = re.globalMatch(lpstat({QStringLiteral("-W"), which, QStringLiteral("-o"), on}));
    while (it.hasNext())
        ids.insert(it.next().captured(1).toInt());
    return ids;
}

inline QString outputFolder()
{
    // In the server's folder under /var/lib/harvelon where it has one.
    return QDir(testdb::serverDirOf(qEnvironmentVariable("HARVELON_CUPS_DIR")))
        .filePath(QStringLiteral("pdf"));
}

// The file the backend writes for a job: the title keeps letters, digits,
// "-" and "_" (each byte of anything else becomes "_").
inline QString outputName(const QString &title, int job)
{
    QString name = QString::fromLatin1(title.toUtf8());
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return QStringLiteral("%1-job_%2.pdf").arg(name.left(100)).arg(job);
}

// How long a job may take: as long as a command (a loaded machine may keep
// CUPS busy for minutes), within the time QtTest gives one test function.
inline int waitLimitMs()
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &ok);
    return qMax(30000, qMin(testdb::kCommandMs, (ok && limit > 0 ? limit : 300000) - 30000));
}

// The PDF of the job that the queue took since the ids in before, under the
// title given, once that job has completed; empty when it did not within
// waitLimitMs() or ended without its file (into why).
inline QString waitForOutput(const QString &title, const QSet<int> &before, QString *why = nullptr)
{
    const QDir folder(outputFolder());
    QDeadlineTimer deadline(waitLimitMs());
    QString state = QStringLiteral("no new job on %1").arg(queue());
    do {
        const QSet<int> taken = jobs() - before;
        if (!taken.isEmpty()) {
            const QSet<int> done = jobs(queue(), QStringLiteral("completed")) & taken;
            for (int job : taken) {
                const QString path = folder.filePath(outputName(title, job));
                // The backend renames the file into place before the job ends.
                if (done.contains(job)) {
                    if (QFileInfo::exists(path))
                        return path;
                    state = QStringLiteral("job %1 ended without %2; in the folder: %3")
                                .arg(job)
                                .arg(path, folder.entryList(QDir::Files).join(u' '));
                } else {
                    state = QStringLiteral("job %1 not completed").arg(job);
                }
            }
            // Every job taken has ended: none of them is this print's.
            if (done == taken)
                break;
        }
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    if (why)
        *why = state;
    return {};
}

} // namespace cups
