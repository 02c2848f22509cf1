#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kit::ui {

// A running help viewer that the program started.
class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // Ends the viewer if it still runs and waits until it is gone.
    virtual void close() = 0;
};

// Opens the compiled help file in xCHM at a map id. The viewer is started
// directly with an argument list (never through a shell) from an absolute
// path found on PATH, skipping relative entries so that nothing is taken from
// the working folder. A new request closes the viewer of the one before;
// only viewers this service started are ever closed.
class HelpService : public QObject
{
    Q_OBJECT

public:
    // Starts program with arguments; returns the viewer, or null with a
    // reason in error.
    using Starter = std::function<std::unique_ptr<HelpViewer>(
        const QString &program, const QStringList &arguments, QString *error)>;

    explicit HelpService(QObject *parent = nullptr);
    ~HelpService() override;

    // Absolute path of the help file. Unless one is set, Devudoviri.chm in
    // the working folder, where the program's users keep it, and where that
    // is missing the copy beside the program, which the build puts there. An
    // empty path set goes back to looking for it.
    QString helpFile() const;
    void setHelpFile(const QString &path);
    // Name of the viewer program, looked up on PATH; by default "xchm".
    QString viewerName() const { return m_viewerName; }
    void setViewerName(const QString &name) { m_viewerName = name; }
    // Replaces the real start of a process (tests record instead).
    void setStarter(Starter starter);

    // Closes the viewer started before, then opens the help at mapId. A
    // missing help file or viewer, or a start that fails, shows one error box.
    void show(int mapId);
    // Closes the viewer this service started, if any.
    void closeViewer();
    bool viewerOpen() const { return m_viewer != nullptr; }

    // Absolute path of an executable on PATH, relative entries skipped;
    // empty when there is none.
    static QString findViewer(const QString &name);

private:
    QString m_helpFile;
    QString m_viewerName;
    Starter m_starter;
    std::unique_ptr<HelpViewer> m_viewer;
};

} // namespace kit::ui
