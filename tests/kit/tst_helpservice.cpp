/*
 * Tests how HelpService finds a help file and a viewer and starts that viewer at a context id.
 * Most tests swap in a starter through record(), which logs each start and returns a
 * RecordedViewer. That viewer sets a shared flag when closed, so closing can be checked after the
 * service has dropped the viewer. DialogRecorder captures the error boxes. The last test starts a
 * real shell script and checks its processes with kill.
 */
#include "DialogRecorder.h"
#include "StandIns.h"
#include "kit/ui/HelpService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

using namespace kit::ui;

namespace {

// What a recorded start was asked for, and whether its viewer was closed.
struct Start
{
    QString program;
    QStringList arguments;
    // Shared between the Start kept in m_starts and the RecordedViewer, so the flag outlives
    // whichever of them goes first; each Start gets its own flag by default.
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
};

class RecordedViewer : public HelpViewer
{
public:
    explicit RecordedViewer(std::shared_ptr<bool> closed) : m_closed(std::move(closed)) {}
    void close() override { *m_closed = true; }

private:
    std::shared_ptr<bool> m_closed;
};

} // namespace

class HelpServiceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_helpFile;
    QString m_viewer;
    QList<Start> m_starts;

    // Points the service at the empty help file and the script viewer made in initTestCase. The
    // starter ignores its error pointer and always succeeds.
    void record(HelpService &service)
    {
        service.setHelpFile(m_helpFile);
        service.setViewerName(m_viewer);
        service.setStarter([this](const QString &program, const QStringList &arguments,
                                  QString *) -> std::unique_ptr<HelpViewer> {
            // start.closed is the pointer handed to the viewer, so the copy appended to m_starts
            // sees its closing.
            Start start{program, arguments};
            m_starts.append(start);
            return std::make_unique<RecordedViewer>(start.closed);
        });
    }

private slots:
    // An empty help file is enough, since only its existence is checked. The viewer script exits
    // at once and serves the tests that only look up the viewer.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_helpFile = m_dir.filePath(QStringLiteral("Devudoviri.chm"));
        QFile help(m_helpFile);
        QVERIFY(help.open(QIODevice::WriteOnly));
        QDir().mkpath(m_dir.filePath(QStringLiteral("bin")));
        m_viewer = m_dir.filePath(QStringLiteral("bin/fakechm"));
        testdb::writeExecutable(m_viewer, "#!/bin/sh\nexit 0\n");
    }

    void init() { m_starts.clear(); }

    // With nothing set, the help file is the one beside the application, as an absolute path, and
    // the viewer is given by name only.
    void defaultsAreTheFileBesideTheProgramAndXchm()
    {
        HelpService service;
        QCOMPARE(service.helpFile(),
                 QDir(QCoreApplication::applicationDirPath()).filePath("Devudoviri.chm"));
        QVERIFY(QFileInfo(service.helpFile()).isAbsolute());
        QCOMPARE(service.viewerName(), QStringLiteral("xchm"));
    }

    // The arguments go as a list of three: -c, the id, then the help file. The program is the full
    // path set by record().
    void startsTheViewerAtTheMapIdWithAnArgumentList()
    {
        DialogRecorder dialogs;
        HelpService service;
        record(service);
        service.show(101);
        QCOMPARE(m_starts.size(), 1);
        QCOMPARE(m_starts[0].program, m_viewer);
        QCOMPARE(m_starts[0].arguments,
                 (QStringList{QStringLiteral("-c"), QStringLiteral("101"), m_helpFile}));
        QVERIFY(service.viewerOpen());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A second show closes the first viewer and starts another; closeViewer closes the current one
    // and leaves no viewer open.
    void aNewRequestClosesTheViewerStartedBefore()
    {
        HelpService service;
        record(service);
        service.show(101);
        QVERIFY(!*m_starts[0].closed);
        service.show(104);
        QCOMPARE(m_starts.size(), 2);
        QVERIFY(*m_starts[0].closed);
        QVERIFY(!*m_starts[1].closed);
        QCOMPARE(m_starts[1].arguments.at(1), QStringLiteral("104"));
        service.closeViewer();
        QVERIFY(*m_starts[1].closed);
        QVERIFY(!service.viewerOpen());
    }

    // Destroying the service closes the viewer it started.
    void endingTheServiceClosesItsViewer()
    {
        {
            HelpService service;
            record(service);
            service.show(100);
        }
        QCOMPARE(m_starts.size(), 1);
        QVERIFY(*m_starts[0].closed);
    }

    // The file in the working folder comes first; without one, the copy beside
    // the program; a file set explicitly wins over both.
    void helpFileIsTheWorkingFoldersBeforeTheOneBesideTheProgram()
    {
        // The service is created before the working folder changes, and helpFile() follows each
        // change of the folder. So the lookup happens on every call and not once at construction.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Devudoviri.chm"));
        HelpService service;
        // Keeps PATH as it is and makes work the working folder until env goes out of scope.
        testdb::Environment env(qgetenv("PATH"), work.path());
        QCOMPARE(service.helpFile(), beside);

        const QString working = work.filePath(QStringLiteral("Devudoviri.chm"));
        QFile f(working);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(service.helpFile(), working);

        // A folder of that name is no help file.
        QVERIFY(f.remove());
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("Devudoviri.chm")));
        QCOMPARE(service.helpFile(), beside);

        service.setHelpFile(m_helpFile);
        QCOMPARE(service.helpFile(), m_helpFile);
    }

    void theViewerGetsTheWorkingFoldersFile()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString working = work.filePath(QStringLiteral("Devudoviri.chm"));
        QFile f(working);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        DialogRecorder dialogs;
        HelpService fresh; // no file set: it looks for one
        record(fresh);
        // record() set an explicit file; an empty path drops that choice, so the lookup in the
        // working folder applies again.
        fresh.setHelpFile(QString());
        testdb::Environment env(qgetenv("PATH"), work.path());
        fresh.show(104);
        QCOMPARE(m_starts.size(), 1);
        QCOMPARE(m_starts[0].arguments,
                 (QStringList{QStringLiteral("-c"), QStringLiteral("104"), working}));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void relativeHelpFileIsMadeAbsolute()
    {
        HelpService service;
        // The relative name is resolved against the working folder m_dir, which gives the same
        // absolute path as m_helpFile.
        testdb::Environment env(qgetenv("PATH"), m_dir.path());
        service.setHelpFile(QStringLiteral("Devudoviri.chm"));
        QCOMPARE(service.helpFile(), m_helpFile);
    }

    // %1 is replaced with m_dir's path by plain text replacement in the test.
    void whatIsMissingGivesOneErrorBox_data()
    {
        QTest::addColumn<bool>("helpFileThere");
        QTest::addColumn<bool>("viewerThere");
        QTest::addColumn<QString>("message");
        QTest::newRow("help file")
            << false << true << "Die Hilfedatei \"%1/missing.chm\" wurde nicht gefunden.";
        QTest::newRow("viewer") << true << false
                                << "Das Hilfeprogramm \"nosuchviewer\" wurde nicht gefunden.";
    }

    // The first show starts one viewer. The second show, with the file or the viewer missing,
    // starts nothing but still closes that viewer, shows exactly one error box and leaves no
    // viewer open.
    void whatIsMissingGivesOneErrorBox()
    {
        QFETCH(bool, helpFileThere);
        QFETCH(bool, viewerThere);
        QFETCH(QString, message);
        DialogRecorder dialogs;
        HelpService service;
        record(service);
        service.show(101); // a viewer from before is closed all the same
        if (!helpFileThere)
            service.setHelpFile(m_dir.filePath(QStringLiteral("missing.chm")));
        if (!viewerThere)
            service.setViewerName(QStringLiteral("nosuchviewer"));
        service.show(102);
        QCOMPARE(m_starts.size(), 1);
        QVERIFY(*m_starts[0].closed);
        QCOMPARE(dialogs.texts(), QStringList{message.replace(QStringLiteral("%1"), m_dir.path())});
        QCOMPARE(dialogs.messages[0].type, MsgType::Error);
        QVERIFY(!service.viewerOpen());
    }

    // The starter fails with error text and no viewer; the box joins the viewer path and that text
    // and ends with a full stop.
    void aStartThatFailsGivesOneErrorBox()
    {
        DialogRecorder dialogs;
        HelpService service;
        record(service);
        service.setStarter([](const QString &, const QStringList &, QString *error) {
            *error = QStringLiteral("Zugriff verweigert");
            return std::unique_ptr<HelpViewer>();
        });
        service.show(101);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Das Hilfeprogramm \"%1\" kann nicht "
                                                             "gestartet werden: Zugriff verweigert.")
                                                  .arg(m_viewer)});
    }

    // The viewer is looked up on PATH, but never in the working folder.
    void viewerLookupSkipsRelativePathEntries_data()
    {
        // %1 becomes the absolute path of m_dir/bin, so only the first row has an absolute entry
        // that holds the viewer. ".", an empty entry between or after the colons, and "bin" would
        // all reach a viewer through the working folder m_dir, and each must be skipped.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("found");
        QTest::newRow("absolute folder") << QByteArray("/nonexistent:%1") << true;
        QTest::newRow("dot") << QByteArray(".") << false;
        QTest::newRow("empty entry") << QByteArray("/nonexistent::") << false;
        QTest::newRow("relative folder") << QByteArray("bin") << false;
        QTest::newRow("nothing") << QByteArray("") << false;
    }

    void viewerLookupSkipsRelativePathEntries()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, found);
        // The working folder holds a viewer too, directly and in bin/.
        testdb::writeExecutable(m_dir.filePath(QStringLiteral("fakechm")), "#!/bin/sh\nexit 0\n");
        const QByteArray binDir = m_dir.filePath(QStringLiteral("bin")).toLocal8Bit();
        // Replaces %1 in the fetched copy of path before it becomes PATH; rows without %1 stay
        // unchanged.
        testdb::Environment env(path.replace("%1", binDir), m_dir.path());
        const QString viewer = HelpService::findViewer(QStringLiteral("fakechm"));
        QCOMPARE(viewer, found ? m_viewer : QString());
        // A relative path is refused even though ./fakechm exists; an absolute path is returned
        // unchanged.
        QCOMPARE(HelpService::findViewer(QStringLiteral("./fakechm")), QString());
        QCOMPARE(HelpService::findViewer(m_viewer), m_viewer);
    }

    // The real start: a stand-in viewer that notes its arguments and waits.
    void realViewerIsStartedAndClosed()
    {
        const QString log = m_dir.filePath(QStringLiteral("viewer.log"));
        const QString viewer = m_dir.filePath(QStringLiteral("bin/waitingchm"));
        // The script logs its shell pid and its arguments, then replaces itself through exec with
        // sleep. The logged pid is therefore the pid of the still running viewer.
        testdb::writeExecutable(viewer,
                                QStringLiteral("#!/bin/sh\necho \"$$ $*\" >> '%1'\nexec sleep 60\n")
                                    .arg(log)
                                    .toLocal8Bit());
        DialogRecorder dialogs;
        HelpService service;
        service.setHelpFile(m_helpFile);
        service.setViewerName(viewer);

        // Returns the pids from the log in start order, skipping the empty piece after the last
        // newline.
        const auto pids = [&log] {
            QList<qint64> out;
            QFile f(log);
            if (f.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : f.readAll().split('\n')) {
                    if (!line.isEmpty())
                        out.append(line.split(' ').first().toLongLong());
                }
            }
            return out;
        };
        // Signal 0 only tests whether the pid exists. A child that has ended but has not been
        // waited for still exists, so "not alive" also shows that the service collected it.
        const auto alive = [](qint64 pid) { return ::kill(pid_t(pid), 0) == 0; };

        service.show(101);
        // The script writes its log on its own schedule, so QTRY_COMPARE polls until the line
        // appears.
        QTRY_COMPARE(pids().size(), 1);
        service.show(117);
        QTRY_COMPARE(pids().size(), 2);
        QVERIFY(!alive(pids()[0]));
        QVERIFY(alive(pids()[1]));
        service.closeViewer();
        QVERIFY(!alive(pids()[1]));
        QVERIFY(dialogs.messages.isEmpty());

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // "$*" joins the arguments with single spaces, so each line ends with -c, the id and the
        // help file.
        QVERIFY(lines[0].endsWith(" -c 101 " + m_helpFile.toLocal8Bit()));
        QVERIFY(lines[1].endsWith(" -c 117 " + m_helpFile.toLocal8Bit()));
    }
};

QTEST_MAIN(HelpServiceTest)
#include "tst_helpservice.moc"
