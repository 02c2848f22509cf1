#pragma once

// The private CUPS server that scripts/test starts (CUPS_SERVER) and its PDF
// queue (HARVELON_CUPS_QUEUE): print jobs sent there are written by cups-pdf
// as "<title>-job_<id>.pdf" under the job user's $HOME/PDF. That folder is
// the same for every CUPS server of the machine (cups-pdf reads its settings
// from /etc/cups only), so a test gives each job a title of its own and finds
// and removes only that job's file.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace cups {

inline QString queue()
{
    return qEnvironmentVariable("HARVELON_CUPS_QUEUE");
}

inline QString lpstat(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Empty when the server and its queue answer; else what is wrong.
inline QString missing()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || queue().isEmpty())
        return QStringLiteral("CUPS_SERVER or HARVELON_CUPS_QUEUE not set; run scripts/test");
    if (!lpstat({QStringLiteral("-r")}).contains(QLatin1String("is running")))
        return QStringLiteral("no CUPS server at %1").arg(qEnvironmentVariable("CUPS_SERVER"));
    if (!lpstat({QStringLiteral("-p"), queue()}).contains(queue()))
        return QStringLiteral("no queue %1").arg(queue());
    return {};
}

// Ids of a queue's jobs (the test queue's unless named), finished or not.
inline QSet<int> jobs(const QString &on = queue())
{
    QSet<int> ids;
    const QRegularExpression re(QStringLiteral("^%1-(\\d+)\\s").arg(on),
                                QRegularExpression::MultilineOption);
    auto it = re.globalMatch(
        lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), on}));
    while (it.hasNext())
        ids.insert(it.next().captured(1).toInt());
    return ids;
}

inline bool completed(int job)
{
    return lpstat(
               {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue()})
        .contains(QRegularExpression(QStringLiteral("^%1-%2\\s").arg(queue()).arg(job),
                                     QRegularExpression::MultilineOption));
}

inline QString outputFolder()
{
    const passwd *pw = getpwuid(getuid());
    return QDir(QString::fromLocal8Bit(pw ? pw->pw_dir : "/root")).filePath(QStringLiteral("PDF"));
}

// A job title that no other print on this machine has: cups-pdf names its
// file after the title, in a folder that every private CUPS server of the
// machine writes to, with job numbers that start at 1 on each server.
// Letters and digits only, which cups-pdf keeps as they are.
inline QString uniqueTitle(const QString &title)
{
    static int count = 0;
    QString plain = title;
    plain.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return QStringLiteral("%1_hv%2x%3x%4")
        .arg(plain)
        .arg(QCoreApplication::applicationPid())
        .arg(++count)
        .arg(QString::number(QRandomGenerator::global()->generate64() % 2821109907456ULL, 36));
}

// How long a job may take: nearly all of the time QtTest gives one test
// function, as a loaded machine may keep CUPS busy for minutes.
inline int waitLimitMs()
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &ok);
    return qMax(30000, (ok && limit > 0 ? limit : 300000) - 30000);
}

// The PDF that cups-pdf wrote for the job of the given title, once the job
// has completed; empty when it has not within waitLimitMs(). cups-pdf may add
// to the title what it finds in the print data, never before it.
inline QString waitForOutput(const QString &title, int *jobId = nullptr)
{
    const QRegularExpression name(
        QStringLiteral("^%1.*-job_(\\d+)\\.pdf$").arg(QRegularExpression::escape(title)));
    QDeadlineTimer deadline(waitLimitMs());
    do {
        const QStringList files =
            QDir(outputFolder()).entryList({title + QStringLiteral("*-job_*.pdf")}, QDir::Files);
        for (const QString &file : files) {
            const QRegularExpressionMatch m = name.match(file);
            if (m.hasMatch() && completed(m.captured(1).toInt())) {
                if (jobId)
                    *jobId = m.captured(1).toInt();
                return QDir(outputFolder()).filePath(file);
            }
        }
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    return {};
}

} // namespace cups
