#pragma once

// The private CUPS server that scripts/test starts (CUPS_SERVER) and its PDF
// queue (HARVELON_CUPS_QUEUE): print jobs sent there are written by cups-pdf
// as "<title>-job_<id>.pdf" under the job user's $HOME/PDF.

#include <QDir>
#include <QProcess>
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

// Ids of the queue's jobs, finished or not.
inline QSet<int> jobs()
{
    QSet<int> ids;
    const QRegularExpression re(QStringLiteral("^%1-(\\d+)\\s").arg(queue()),
                                QRegularExpression::MultilineOption);
    auto it = re.globalMatch(
        lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue()}));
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

// The one job that appeared since before, once completed, and the PDF that
// cups-pdf wrote for it; empty after a minute without.
inline QString waitForOutput(const QSet<int> &before, int *jobId = nullptr)
{
    for (int i = 0; i < 600; ++i) {
        const QSet<int> now = jobs() - before;
        if (now.size() == 1) {
            const int job = *now.begin();
            if (completed(job)) {
                const QStringList files =
                    QDir(outputFolder())
                        .entryList({QStringLiteral("*-job_%1.pdf").arg(job)}, QDir::Files);
                if (!files.isEmpty()) {
                    if (jobId)
                        *jobId = job;
                    return QDir(outputFolder()).filePath(files.first());
                }
            }
        }
        QThread::msleep(100);
    }
    return {};
}

} // namespace cups
