#include "restore/Leftovers.h"
#include "restore/Mend.h"
#include "restore/RunLock.h"
#include "restore/StateFile.h"

#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace restore;

// What a restore keeps of itself in the run folder, and what the next
// command makes of it: the state file, the mend's decision by step and
// server, the text that names the leftovers, and the run folder's states.
class RestoreStateTest : public QObject
{
    Q_OBJECT

    static RestoreState state(const QByteArray &step, bool copy = true)
    {
        RestoreState s;
        s.step = step;
        s.staging = "hv_laden_1";
        s.copy = copy ? "hv_alt_1" : "";
        s.account = "hv_restore_ab";
        s.ref = "hv_referenz_1";
        return s;
    }

    // n = name there, o = objects in it, k = code in it, s = staged tables
    // left (and the staging database), c = copy there, a = the account there.
    static ServerFacts facts(const QByteArray &letters)
    {
        ServerFacts f;
        f.nameExists = letters.contains('n');
        f.nameHasObjects = letters.contains('o');
        f.nameHasCode = letters.contains('k');
        f.stagingExists = f.stagingHasTables = letters.contains('s');
        f.copyExists = letters.contains('c');
        f.accountThere = letters.contains('a');
        return f;
    }

    static void write(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // What happened under the name in dir while write ran, as the kernel
    // reports it for that name, in order.
    static QStringList eventsOn(const QString &dir, const QString &name,
                                const std::function<void()> &write)
    {
        const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const uint32_t watched = IN_CREATE | IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE |
                                 IN_MOVED_FROM | IN_MOVED_TO;
        if (fd < 0 || ::inotify_add_watch(fd, QFile::encodeName(dir).constData(), watched) < 0)
            return {"no watch"};
        write();
        static const QList<QPair<uint32_t, QString>> kinds{
            {IN_CREATE, "created"},         {IN_OPEN, "opened"},
            {IN_MODIFY, "changed"},         {IN_CLOSE_WRITE, "closed after writing"},
            {IN_DELETE, "removed"},         {IN_MOVED_FROM, "renamed away"},
            {IN_MOVED_TO, "renamed onto"}};
        QStringList out;
        alignas(inotify_event) char buffer[16384];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                if (e->len > 0 && QFile::decodeName(e->name) == name)
                    for (const auto &kind : kinds)
                        if (e->mask & kind.first)
                            out << kind.second;
                p += sizeof(inotify_event) + e->len;
            }
        }
        ::close(fd);
        return out;
    }

private slots:
    // Written whole under its own name, read back key by key; a file that a
    // kill left half-written beside it is replaced.
    void stateFile()
    {
        QTemporaryDir dir;
        const QString path = restore::stateFile(dir.path(), "verein");
        QCOMPARE(path, dir.path() + "/restore-verein.zustand");
        write(path + ".neu", "schritt=la");
        RestoreState s = state("tausch");
        s.work = "/run/restore-arbeit.X";
        s.version = "1.8.4.0";
        s.stoppedItself = true;
        s.back = true;
        QVERIFY(writeState(path, s));
        QVERIFY(!QFile::exists(path + ".neu"));
        const RestoreState read = readState(path);
        QCOMPARE(stateText(read), stateText(s));
        QVERIFY(read.stoppedItself && read.back);
        QCOMPARE(read.folder, QByteArray());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("schritt=tausch\nladen=hv_laden_1\nkopie=hv_alt_1\n"
                                               "konto=hv_restore_ab\nordner=\n"
                                               "arbeit=/run/restore-arbeit.X\n"
                                               "referenz=hv_referenz_1\nstand=1.8.4.0\n"
                                               "ende=selbst\nrichtung=zurueck\n"));
        // A file of an older version: no richtung, unknown keys left out.
        write(path, "schritt=code\nkopie=hv_alt_2\nneu=x\n");
        const RestoreState old = readState(path);
        QCOMPARE(old.step, QByteArray("code"));
        QCOMPARE(old.copy, QByteArray("hv_alt_2"));
        QVERIFY(!old.back && !old.stoppedItself);
    }

    void stateOnlyRenamedIntoPlace_data()
    {
        QTest::addColumn<bool>("before");
        QTest::newRow("the run's first state") << false;
        QTest::newRow("over the state of the step before") << true;
    }

    // A kill while the state is written leaves the old state or the new
    // one, whole: the file under its name is never opened for writing, the
    // new one written beside it is renamed onto it.
    void stateOnlyRenamedIntoPlace()
    {
        QFETCH(bool, before);
        QTemporaryDir dir;
        const QString path = restore::stateFile(dir.path(), "verein");
        if (before)
            QVERIFY(writeState(path, state("laden")));
        const RestoreState next = state("tausch");
        bool written = false;
        const QStringList events = eventsOn(dir.path(), QFileInfo(path).fileName(),
                                            [&] { written = writeState(path, next); });
        QVERIFY(written);
        QCOMPARE(events.join(", "), QStringLiteral("renamed onto"));
        QCOMPARE(stateText(readState(path)), stateText(next));
    }

    void codeMend_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<bool>("withCopy");
        QTest::addColumn<QByteArray>("facts");
        QTest::addColumn<int>("code");
        QTest::newRow("killed while loading") << QByteArray("laden") << true << QByteArray("nos")
                                              << int(CodeMend::Nothing);
        QTest::newRow("killed while checking") << QByteArray("pruefen") << true
                                               << QByteArray("nos") << int(CodeMend::Nothing);
        QTest::newRow("a state of no step") << QByteArray() << true << QByteArray("no")
                                            << int(CodeMend::Nothing);
        QTest::newRow("mended before") << QByteArray("offen") << true << QByteArray("no")
                                       << int(CodeMend::Nothing);
        // The swap makes the copy, then drops the code.
        QTest::newRow("swap begun, tables not moved")
            << QByteArray("tausch") << true << QByteArray("nosc") << int(CodeMend::CodeAgain);
        QTest::newRow("swap begun, nothing changed yet")
            << QByteArray("tausch") << true << QByteArray("noks") << int(CodeMend::Nothing);
        QTest::newRow("killed when done") << QByteArray("fertig") << true << QByteArray("nokc")
                                          << int(CodeMend::Nothing);
        QTest::newRow("new database made, still empty")
            << QByteArray("tausch") << false << QByteArray("ns") << int(CodeMend::DropEmpty);
        QTest::newRow("new database gone") << QByteArray("tausch") << false << QByteArray("s")
                                           << int(CodeMend::Nothing);
        QTest::newRow("swapped") << QByteArray("code") << true << QByteArray("no")
                                 << int(CodeMend::MakeCode);
        QTest::newRow("swapped into a new database")
            << QByteArray("code") << false << QByteArray("no") << int(CodeMend::MakeCode);
        QTest::newRow("swapped back, killed before the code")
            << QByteArray("zurueck") << true << QByteArray("noc") << int(CodeMend::MakeCode);
    }

    // What the mend does with the database's code, by the step the state
    // names and what is on the server.
    void codeMend()
    {
        QFETCH(QByteArray, step);
        QFETCH(bool, withCopy);
        QFETCH(QByteArray, facts);
        QFETCH(int, code);
        QCOMPARE(int(restore::codeMend(state(step, withCopy), RestoreStateTest::facts(facts))), code);
    }

    void leftoverText_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<bool>("itself");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QByteArray>("facts");
        QTest::addColumn<QByteArray>("says");
        const QByteArray clear = "    scripts/db-server restore-aufraeumen verein\n";
        QTest::newRow("killed after the swap, copy kept")
            << QByteArray("code") << false << false << QByteArray("nkca")
            << "Ein restore von verein wurde abgebrochen. Übrig sind: das Konto "
               "hv_restore_ab@127.0.0.1, die Datei /r/restore-verein.zustand.\n"
               "Die Datenbank verein ist die aus der Sicherung, vollständig; ihr Stand vor "
               "restore liegt in der Datenbank hv_alt_1.\n" + clear +
                   "löscht diese Kopie und die übrigen Reste;\n" + clear.chopped(1) +
                   " --alt-zurueck\nholt den Stand vor restore zurück.\n";
        // The mend could not make the code (somebody may make objects there).
        QTest::newRow("killed after the swap, its code not made")
            << QByteArray("code") << false << false << QByteArray("nca")
            << "Ein restore von verein wurde abgebrochen. Übrig sind: das Konto "
               "hv_restore_ab@127.0.0.1, die Datei /r/restore-verein.zustand.\n"
               "Die Datenbank verein ist die aus der Sicherung, aber noch ohne den Code des "
               "Schemas (Sichten, Prozeduren und Trigger); ihr Stand vor restore liegt in der "
               "Datenbank hv_alt_1.\n" + clear +
                   "löscht diese Kopie und die übrigen Reste;\n" + clear.chopped(1) +
                   " --alt-zurueck\nholt den Stand vor restore zurück.\n";
        QTest::newRow("stopped by itself before the swap")
            << QByteArray("tausch") << true << false << QByteArray("nsa")
            << "Ein restore von verein blieb stehen. Übrig sind: die Ladedatenbank hv_laden_1, "
               "das Konto hv_restore_ab@127.0.0.1, die Datei /r/restore-verein.zustand.\n"
               "Die Datenbank verein ist so, wie sie vor restore war.\n" + clear +
                   "räumt die Reste weg.\n";
        QTest::newRow("killed before a new database was made")
            << QByteArray("tausch") << false << false << QByteArray("s")
            << "Ein restore von verein wurde abgebrochen. Übrig sind: die Ladedatenbank "
               "hv_laden_1, die Datei /r/restore-verein.zustand.\n"
               "Die Datenbank verein wurde nicht angelegt.\n" + clear + "räumt die Reste weg.\n";
        // The way back: the staging name holds the state before restore, the
        // copy the file's tables once it has swapped.
        QTest::newRow("the way back swapped, the file's tables in the copy")
            << QByteArray("code") << true << true << QByteArray("nkc")
            << "Ein restore von verein blieb stehen. Übrig sind: die Datei "
               "/r/restore-verein.zustand.\n"
               "Die Datenbank verein hat wieder ihren Stand vor restore, vollständig; die "
               "Tabellen aus der Sicherung liegen in der Datenbank hv_alt_1.\n" + clear +
                   "löscht diese Kopie und die übrigen Reste.\n";
        QTest::newRow("the way back swapped, its code not made, the copy gone")
            << QByteArray("code") << false << true << QByteArray("n")
            << "Ein restore von verein wurde abgebrochen. Übrig sind: die Datei "
               "/r/restore-verein.zustand.\n"
               "Die Datenbank verein hat wieder ihren Stand vor restore, aber noch ohne den Code "
               "des Schemas (Sichten, Prozeduren und Trigger).\n" + clear +
                   "räumt die Reste weg.\n";
        QTest::newRow("the way back not swapped")
            << QByteArray("tausch") << true << true << QByteArray("nsk")
            << "Ein restore von verein blieb stehen. Übrig sind: die Datenbank hv_laden_1, die "
               "Datei /r/restore-verein.zustand.\n"
               "Die Datenbank verein ist die aus der Sicherung, vollständig; ihr Stand vor "
               "restore liegt in der Datenbank hv_laden_1.\n" + clear +
                   "löscht diese Kopie und die übrigen Reste;\n" + clear.chopped(1) +
                   " --alt-zurueck\nholt den Stand vor restore zurück.\n";
    }

    // What the next command says of a run's leftovers, facts as they are
    // after the mend.
    void leftoverText()
    {
        QFETCH(QByteArray, step);
        QFETCH(bool, itself);
        QFETCH(bool, back);
        QFETCH(QByteArray, facts);
        QFETCH(QByteArray, says);
        RestoreState s = state(step);
        s.stoppedItself = itself;
        s.back = back;
        QCOMPARE(leftovers("verein", "/r/restore-verein.zustand", s, RestoreStateTest::facts(facts)),
                 says);
    }

    // The run folder's states: a name no run holds is interrupted, a
    // half-written file beside one goes, a file of another name's shape is
    // no state; restore's own databases are named for the lists to leave
    // out.
    void runFolder()
    {
        QTemporaryDir dir;
        QVERIFY(writeState(restore::stateFile(dir.path(), "verein_a"), state("code")));
        RestoreState other = state("laden");
        other.staging = "hv_laden_2";
        other.copy = "x`; drop";
        other.ref.clear();
        QVERIFY(writeState(restore::stateFile(dir.path(), "verein-b"), other));
        write(dir.filePath("restore-verein_c.zustand.neu"), "schritt=la");
        write(dir.filePath("restore-ver ein.zustand"), "laden=hv_laden_9\n");
        QCOMPARE(interrupted(dir.path()), (QByteArrayList{"verein-b", "verein_a"}));
        QVERIFY(!QFile::exists(dir.filePath("restore-verein_c.zustand.neu")));
        {
            // A run holds it: not interrupted, though its state is there.
            RunLock held;
            QVERIFY(held.take(dir.path(), "verein_a"));
            QCOMPARE(interrupted(dir.path()), QByteArrayList{"verein-b"});
        }
        QCOMPARE(interrupted(dir.path()).size(), 2);
        QCOMPARE(scratchNames(dir.path()),
                 QByteArray(R"(["hv_laden_2","hv_laden_1","hv_alt_1","hv_referenz_1"])"));
    }
};

QTEST_GUILESS_MAIN(RestoreStateTest)
#include "tst_restore_state.moc"
