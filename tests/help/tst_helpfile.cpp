#include "TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

// The help file as the build makes it: compiled from help/ with chmcmd and
// read back with chmls, the same tools a user's viewer relies on.
namespace {

const QString sourceDir = testpaths::source();

// Every map id that the program's windows, controls and commands carry or ask
// for, and the topic that answers it.
const QList<QPair<int, QString>> mapTable = {
    {1, "namenliste_schaltflaechen.html"},
    {10, "strassen_tabelle.html"},
    {18, "mitglied_auswahl.html"},
    {100, "hauptfenster.html"},
    {101, "hilfe.html"},
    {102, "strassen.html"},
    {103, "mitglied_oeffnen.html"},
    {104, "karteikarte.html"},
    {105, "export.html"},
    {107, "ehrenmitglieder.html"},
    {108, "jahresstatistik.html"},
    {109, "etiketten.html"},
    {110, "mitgliederliste.html"},
    {111, "jahresstatistik_drucken.html"},
    {112, "geburtstagsliste.html"},
    {116, "info.html"},
    {117, "grunddaten.html"},
    {119, "pdf.html"},
    {120, "xml_export.html"},
    {121, "neue_karteikarte.html"},
    {122, "mitglied_loeschen.html"},
    {123, "benutzer.html"},
    {124, "benutzer_bearbeiten.html"},
};

QSet<int> tableIds()
{
    QSet<int> ids;
    for (const auto &row : mapTable)
        ids.insert(row.first);
    return ids;
}

// Runs a tool to its end; its standard output, or a failure.
QString run(const QString &program, const QStringList &arguments, const QString &workDir = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 qPrintable(QString::fromLocal8Bit(p.readAll())));
        return QStringLiteral("<failed>");
    }
    return QString::fromLocal8Bit(p.readAll());
}

// Map ids found in the program's sources where a window, control or command
// takes a help context or asks for one.
QMap<int, QStringList> mapIdsInSources()
{
    static const QList<QRegularExpression> patterns = {
        // setHelpContext(widget, 104), also in other spellings
        QRegularExpression(QStringLiteral(R"(set_?help_?context\s*\([^;]*?,\s*(\d+)\s*\))"),
                           QRegularExpression::CaseInsensitiveOption),
        // help_context = 104, grid_help_context = 10, helpContext = 105
        QRegularExpression(QStringLiteral(R"(help_?context\w*\s*=\s*(\d+)\b)"),
                           QRegularExpression::CaseInsensitiveOption),
        // requestHelp(101)
        QRegularExpression(QStringLiteral(R"(request_?help\s*\(\s*(\d+)\s*\))"),
                           QRegularExpression::CaseInsensitiveOption),
        // the selection dialog made with its command's context: Tdlg_auswahl dlg(this, 112)
        QRegularExpression(
            QStringLiteral(R"(\bTdlg_auswahl\b[^;{}]*?\(\s*[^;(){}]*?,\s*(\d+)\s*\))")),
        // a message box's help context: messageDlg(text, type, buttons, 18)
        QRegularExpression(QStringLiteral(R"(messageDlg\s*\([^;]*,\s*(\d+)\s*\)\s*[;!=<>)])")),
    };
    QMap<int, QStringList> found;
    QDirIterator it(sourceDir + QStringLiteral("/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The platform layer only passes contexts on.
        if (path.contains(QStringLiteral("/src/kit/")))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QRegularExpression &re : patterns) {
            for (auto m = re.globalMatch(text); m.hasNext();) {
                const int id = m.next().captured(1).toInt();
                if (id != 0)
                    found[id].append(QDir(sourceDir).relativeFilePath(path));
            }
        }
    }
    return found;
}

// The index entries ("Name" values) of a sitemap text, in their order.
QStringList sitemapNames(const QString &sitemap)
{
    static const QRegularExpression name(
        QStringLiteral("<param\\s+name=\"Name\"\\s+value=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto m = name.globalMatch(sitemap); m.hasNext();)
        names.append(m.next().captured(1));
    return names;
}

// The keywords of a binary index ($WWKeywordLinks/BTree) read as xCHM reads
// them: listing block after listing block from the first, until one says it
// is the last (next block -1), each keyword a UTF-16 text.
QStringList binaryIndexNames(const QByteArray &btree)
{
    const auto u16 = [&](qsizetype at) {
        return quint16(quint8(btree[at]) | (quint8(btree[at + 1]) << 8));
    };
    const auto i32 = [&](qsizetype at) { return qint32(u16(at) | (u16(at + 2) << 16)); };
    constexpr qsizetype blockSize = 2048;
    QStringList names;
    qsizetype offset = 0x4c;
    qint32 next = -1;
    do {
        if (btree.size() < offset + 12)
            break;
        const int freeSpace = u16(offset);
        next = i32(offset + 8);
        int spaceLeft = blockSize - 12;
        offset += 12;
        while (spaceLeft > freeSpace && btree.size() >= offset + 2) {
            QString name;
            for (quint16 c; btree.size() >= offset + 2 && (c = u16(offset)) != 0;) {
                name.append(QChar(c));
                offset += 2;
                spaceLeft -= 2;
            }
            offset += 2;
            spaceLeft -= 2;
            if (btree.size() < offset + 16)
                return names << name;
            const qint32 topics = i32(offset + 12);
            offset += 16 + 4 * topics + 8;
            spaceLeft -= 16 + 4 * topics + 8;
            names.append(name);
        }
        offset += spaceLeft;
    } while (next != -1);
    return names;
}

} // namespace

class HelpFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_chm;
    QMap<int, QString> m_aliases; // map id -> topic path inside the file
    QStringList m_files;          // every path inside the file

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The build's file, copied so chmls can write beside it. Its compile
        // already fails the build on a warning, a dead link or a missing file.
        m_chm = m_dir.filePath(QStringLiteral("Devudoviri.chm"));
        QVERIFY(QFile::copy(testpaths::helpFile(), m_chm));
        QVERIFY(QFileInfo(m_chm).size() > 0);

        // chmls writes Devudoviri.h and Devudoviri.ali beside the file.
        run(QStringLiteral("chmls"), {QStringLiteral("extractalias"), m_chm}, m_dir.path());
        QFile ali(m_dir.filePath(QStringLiteral("Devudoviri.ali")));
        QFile header(m_dir.filePath(QStringLiteral("Devudoviri.h")));
        QVERIFY(ali.open(QIODevice::ReadOnly));
        QVERIFY(header.open(QIODevice::ReadOnly));
        QMap<QString, int> ids;
        static const QRegularExpression define(QStringLiteral(R"(#define\s+(\S+)\s+(\d+))"));
        for (auto m = define.globalMatch(QString::fromLatin1(header.readAll())); m.hasNext();) {
            const auto match = m.next();
            ids.insert(match.captured(1), match.captured(2).toInt());
        }
        for (const QByteArray &line : ali.readAll().split('\n')) {
            const QString l = QString::fromLatin1(line).trimmed();
            const int eq = l.indexOf(QLatin1Char('='));
            if (eq > 0)
                m_aliases.insert(ids.value(l.left(eq), -1), l.mid(eq + 1));
        }
        const QString list =
            run(QStringLiteral("chmls"), {QStringLiteral("-n"), QStringLiteral("list"), m_chm});
        for (const QString &line : list.split(QLatin1Char('\n')))
            m_files.append(line.trimmed());
    }

    void hasTheTitleTheProgramLooksFor()
    {
        const QString windows =
            run(QStringLiteral("chmls"), {QStringLiteral("printwindows"), m_chm});
        QVERIFY2(windows.contains(QStringLiteral("Title Bar Text")), qPrintable(windows));
        QVERIFY(windows.contains(QStringLiteral(": Devudoviri Hilfe ")));
        const QString system = run(QStringLiteral("chmls"), {QStringLiteral("printsystem"), m_chm});
        QVERIFY(system.contains(QStringLiteral("Title from [options]          :Devudoviri Hilfe")));
    }

    void everyMapIdOpensItsTopic_data()
    {
        QTest::addColumn<int>("mapId");
        QTest::addColumn<QString>("topic");
        for (const auto &row : mapTable)
            QTest::newRow(qPrintable(QString::number(row.first))) << row.first << row.second;
    }

    // The viewer opens "/" + the stored name: it must be the topic's path
    // inside the file, never a path of the machine that compiled it.
    void everyMapIdOpensItsTopic()
    {
        QFETCH(int, mapId);
        QFETCH(QString, topic);
        QCOMPARE(m_aliases.value(mapId), QLatin1Char('/') + topic);
        QVERIFY(m_files.contains(QLatin1Char('/') + topic));
    }

    void theFileMapsNoOtherIds()
    {
        const QList<int> keys = m_aliases.keys();
        QCOMPARE(QSet<int>(keys.begin(), keys.end()), tableIds());
    }

    void everyTopicIsInTheContentsAndTheFile()
    {
        const QStringList topics =
            QDir(sourceDir + QStringLiteral("/help")).entryList({QStringLiteral("*.html")});
        QVERIFY(topics.size() > mapTable.size());
        QFile contents(sourceDir + QStringLiteral("/help/Devudoviri.hhc"));
        QVERIFY(contents.open(QIODevice::ReadOnly));
        const QString toc = QString::fromUtf8(contents.readAll());
        for (const QString &topic : topics) {
            QVERIFY2(m_files.contains(QLatin1Char('/') + topic), qPrintable(topic));
            QVERIFY2(toc.contains(QStringLiteral("value=\"") + topic), qPrintable(topic));
        }
        QVERIFY(m_files.contains(QStringLiteral("/Devudoviri.hhc")));
        QVERIFY(m_files.contains(QStringLiteral("/Devudoviri.hhk")));
    }

    // The index as the viewer shows it: the binary index where the file has
    // one (xCHM prefers it), else the index file in the file's code page
    // (German: Windows-1252). Either way every entry as the source writes it,
    // umlauts included, and nothing else.
    void theIndexShowsItsEntriesAsWritten()
    {
        QFile source(sourceDir + QStringLiteral("/help/Devudoviri.hhk"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QStringList expected = sitemapNames(QString::fromUtf8(source.readAll()));
        QVERIFY(expected.contains(QStringLiteral("Datenbank wählen")));
        QVERIFY(expected.contains(QStringLiteral("Löschen (Mitglied)")));
        QVERIFY(expected.contains(QStringLiteral("Mitglied öffnen")));

        const QString system = run(QStringLiteral("chmls"), {QStringLiteral("printsystem"), m_chm});
        QVERIFY2(system.contains(
                     QRegularExpression(QStringLiteral(R"(LCID from HHP file\s*:\s*1031\b)"))),
                 qPrintable(system));

        QStringList shown;
        const auto extract = [&](const QString &inside) {
            const QString saved = m_dir.filePath(QStringLiteral("extracted"));
            QFile::remove(saved);
            run(QStringLiteral("chmls"), {QStringLiteral("extract"), m_chm, inside, saved});
            QFile f(saved);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        if (m_files.contains(QStringLiteral("/$WWKeywordLinks/BTree"))) {
            shown = binaryIndexNames(extract(QStringLiteral("/$WWKeywordLinks/BTree")));
        } else {
            QVERIFY(m_files.contains(QStringLiteral("/Devudoviri.hhk")));
            const QByteArray index = extract(QStringLiteral("/Devudoviri.hhk"));
            QVERIFY(!index.isEmpty());
            shown = sitemapNames(QStringDecoder("windows-1252").decode(index));
        }
        QCOMPARE(shown, expected);
    }

    // help/compile needs no root and no /usr/sbin in PATH: run as root, the
    // test compiles as "nobody"; run as another user, as that user. With
    // Debian's default PATH either way. The file's map ids open their topics.
    void compilesAsAUserWithTheDefaultPath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QFileDevice::Permissions open =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), open));
        // A copy of the sources, so the user may read them wherever the
        // checkout lies.
        const QString help = dir.filePath(QStringLiteral("help"));
        QVERIFY(QDir().mkpath(help));
        QVERIFY(QFile::setPermissions(help, open));
        const QDir source(sourceDir + QStringLiteral("/help"));
        for (const QString &name : source.entryList(QDir::Files)) {
            QVERIFY(QFile::copy(source.filePath(name), help + QLatin1Char('/') + name));
            QFile::setPermissions(help + QLatin1Char('/') + name,
                                  QFile::permissions(source.filePath(name)) |
                                      QFileDevice::ReadOther);
        }
        const QString out = dir.filePath(QStringLiteral("out/Devudoviri.chm"));
        QVERIFY(QDir().mkpath(QFileInfo(out).absolutePath()));
        QVERIFY(QFile::setPermissions(QFileInfo(out).absolutePath(), open));

        QStringList command = {QStringLiteral("env"), QStringLiteral("-i"),
                               QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"),
                               help + QStringLiteral("/compile"), out};
        if (::geteuid() == 0)
            command =
                QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                            QStringLiteral("--clear-groups")} +
                command;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(::geteuid() == 0 ? QStringLiteral("setpriv") : command.takeFirst(), command);
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAll().constData());
        QVERIFY(QFileInfo(out).size() > 0);

        const QString outDir = QFileInfo(out).absolutePath();
        run(QStringLiteral("chmls"), {QStringLiteral("extractalias"), out}, outDir);
        QFile ali(outDir + QStringLiteral("/Devudoviri.ali"));
        QVERIFY(ali.open(QIODevice::ReadOnly));
        const QString aliases = QString::fromLatin1(ali.readAll());
        const QString list =
            run(QStringLiteral("chmls"), {QStringLiteral("-n"), QStringLiteral("list"), out});
        for (const auto &row : mapTable) {
            QVERIFY2(
                aliases.contains(QStringLiteral("helpid%1=/%2\n").arg(row.first).arg(row.second)),
                qPrintable(row.second));
            QVERIFY(list.contains(QLatin1Char('/') + row.second));
        }
    }

    // What the windows and commands ask for must be answered by the file.
    void everyMapIdTheProgramAsksForIsInTheTable()
    {
        const QMap<int, QStringList> found = mapIdsInSources();
        const QSet<int> table = tableIds();
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            QVERIFY2(
                table.contains(it.key()),
                qPrintable(
                    QStringLiteral("map id %1 in %2").arg(it.key()).arg(it.value().join(", "))));
        }
        // The scan sees the windows that exist today.
        for (int id : {1, 10, 18, 100, 101, 102, 103, 104, 105, 111, 116, 117, 121, 122, 123, 124})
            QVERIFY2(found.contains(id), qPrintable(QString::number(id)));
    }
};

QTEST_GUILESS_MAIN(HelpFileTest)
#include "tst_helpfile.moc"
