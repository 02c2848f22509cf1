/*
 * Opens the compiled help file in an external viewer process at a map id. show resolves the help
 * file, finds the viewer among the absolute PATH entries and calls the starter. By default the
 * starter is startProcess, which wraps a QProcess in a ProcessViewer. The service holds at most
 * one viewer, closing it before each new start and on destruction.
 */
#include "kit/ui/HelpService.h"

#include "kit/core/Sentences.h"
#include "kit/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kit::ui {

namespace {

class ProcessViewer : public HelpViewer
{
public:
    explicit ProcessViewer(std::unique_ptr<QProcess> process) : m_process(std::move(process)) {}
    ~ProcessViewer() override { close(); }

    void close() override
    {
        if (m_process->state() == QProcess::NotRunning)
            return;
        m_process->terminate();
        // terminate asks the process to end; after 3 seconds without success it is killed and
        // another 3 seconds are waited, so close can block for up to 6 seconds.
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }

private:
    std::unique_ptr<QProcess> m_process;
};

std::unique_ptr<HelpViewer> startProcess(const QString &program, const QStringList &arguments,
                                         QString *error)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    // A process not started within 5 seconds counts as failed: the reason goes to error when the
    // caller gave a place for it, and the process is killed before being destroyed.
    if (!process->waitForStarted(5000)) {
        if (error)
            *error = process->errorString();
        process->kill();
        return nullptr;
    }
    // Nothing is ever written to the viewer, so its input channel is closed at once.
    process->closeWriteChannel();
    return std::make_unique<ProcessViewer>(std::move(process));
}

const QString helpFileName = QStringLiteral("Devudoviri.chm");

} // namespace

HelpService::HelpService(QObject *parent)
    : QObject(parent), m_viewerName(QStringLiteral("xchm")), m_starter(startProcess)
{
}

HelpService::~HelpService()
{
    closeViewer();
}

QString HelpService::helpFile() const
{
    if (!m_helpFile.isEmpty())
        return m_helpFile;
    const QString working = QDir::current().absoluteFilePath(helpFileName);
    if (QFileInfo(working).isFile())
        return working;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(helpFileName);
}

void HelpService::setHelpFile(const QString &path)
{
    // Stored absolute, resolved against the working folder at the time of the call; an empty path
    // resets to the search in helpFile.
    m_helpFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void HelpService::setStarter(Starter starter)
{
    m_starter = starter ? std::move(starter) : Starter(startProcess);
}

void HelpService::closeViewer()
{
    // Moving the viewer out first leaves m_viewer null, so viewerOpen is already false while close
    // waits.
    if (auto viewer = std::move(m_viewer))
        viewer->close();
}

void HelpService::show(int mapId)
{
    closeViewer();
    const QString file = helpFile();
    if (!QFileInfo(file).isFile()) {
        Dialogs::showError(QStringLiteral("Die Hilfedatei \"%1\" wurde nicht gefunden.")
                               .arg(QDir::toNativeSeparators(file)));
        return;
    }
    const QString program = findViewer(m_viewerName);
    if (program.isEmpty()) {
        Dialogs::showError(
            QStringLiteral("Das Hilfeprogramm \"%1\" wurde nicht gefunden.").arg(m_viewerName));
        return;
    }
    QString error;
    m_viewer = m_starter(program, {QStringLiteral("-c"), QString::number(mapId), file}, &error);
    if (!m_viewer) {
        Dialogs::showError(kit::joinSentences(
            QStringLiteral("Das Hilfeprogramm \"%1\" kann nicht gestartet werden: %2")
                .arg(program, error),
            QStringLiteral(".")));
    }
}

QString HelpService::findViewer(const QString &name)
{
    // A name with a slash is taken as a path: it is accepted only when absolute, an existing file
    // and executable, so a relative path gives empty.
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo file(name);
        return file.isAbsolute() && file.isFile() && file.isExecutable() ? name : QString();
    }
    QStringList dirs;
    const QStringList path =
        qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &dir : path) {
        if (QDir::isAbsolutePath(dir))
            dirs.append(dir);
    }
    if (dirs.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, dirs);
}

} // namespace kit::ui
