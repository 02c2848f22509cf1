#pragma once

#include "DialogRecorder.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// A member database of its own, the data module logged in as a writer, and a
// recorder in place of every message box. Rows are made and checked behind the
// program's back through the administrator's connection.
class DataFixture
{
public:
    explicit DataFixture(QString database) : m_database(std::move(database)) {}

    const QString &database() const { return m_database; }

    void create(bool demo = false) { testdb::createMemberDb(m_database, demo); }

    // Before every test function: a fresh data module logged in with the given right.
    void start(const QString &right = QStringLiteral("SCHREIBEN"))
    {
        boxes = std::make_unique<DialogRecorder>();
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        const int r = db.login(testdb::userFor(right), testdb::passwordFor(right), QString(),
                               m_database, testdb::serverText());
        if (r != 0)
            qFatal("login as %s failed: %s", qPrintable(right),
                   qPrintable(boxes->texts().join('|')));
    }

    void stop()
    {
        dm.reset();
        boxes.reset();
    }

    void exec(const QString &sql) const { testdb::adminExec(m_database, sql); }

    QStringList column(const QString &sql) const { return testdb::adminColumn(m_database, sql); }

    QString value(const QString &sql) const
    {
        const QStringList c = column(sql);
        return c.isEmpty() ? QStringLiteral("<no row>") : c.first();
    }

    // Runs an insert as the administrator and returns the new key.
    int insert(const QString &sql) const
    {
        QSqlQuery q(testdb::adminConnection(m_database));
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    int person(const QString &name, const QString &vorname) const
    {
        QSqlQuery q(testdb::adminConnection(m_database));
        q.prepare(QStringLiteral("insert into person (NAME, VORNAME) values (?, ?)"));
        q.addBindValue(name);
        q.addBindValue(vorname);
        if (!q.exec())
            qFatal("person: %s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    int stimme(const QString &name) const
    {
        QSqlQuery q(testdb::adminConnection(m_database));
        q.prepare(QStringLiteral("insert into stimme (ART_STIMME) values (?)"));
        q.addBindValue(name);
        if (!q.exec())
            qFatal("stimme: %s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    void assign(int person, int stimme) const
    {
        exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, %2)")
                 .arg(person)
                 .arg(stimme));
    }

    // No box was shown since the last check.
    bool quiet()
    {
        const bool none = boxes->messages.isEmpty();
        if (!none)
            qWarning("unexpected boxes: %s", qPrintable(boxes->texts().join(" | ")));
        boxes->clear();
        return none;
    }

    // Exactly one error box since the last check, ending in the given sentence.
    bool failedWith(const QString &sentence)
    {
        const QList<kit::ui::Message> m = boxes->messages;
        boxes->clear();
        if (m.size() != 1) {
            qWarning("expected one box, got %d: %s", int(m.size()),
                     qPrintable(QStringList([&] {
                                    QStringList t;
                                    for (const auto &x : m)
                                        t << x.text;
                                    return t;
                                }())
                                    .join(" | ")));
            return false;
        }
        const bool ok = m.first().type == kit::ui::MsgType::Error &&
                        m.first().buttons == int(kit::ui::mbOK) &&
                        m.first().text.endsWith(sentence) && m.first().text != sentence;
        if (!ok)
            qWarning("box: %s", qPrintable(m.first().text));
        return ok;
    }

    // The box of a write whose row is gone: the operation's sentence, then the
    // one that says why.
    bool goneWith(const QString &sentence)
    {
        QString own = sentence;
        while (!own.isEmpty() && (own.front() == QLatin1Char('.') || own.front().isSpace()))
            own.remove(0, 1);
        const QList<kit::ui::Message> m = boxes->messages;
        boxes->clear();
        const bool ok = m.size() == 1 && m.first().type == kit::ui::MsgType::Error &&
                        m.first().text.startsWith(own) &&
                        m.first().text.endsWith(QStringLiteral(
                            " Der Datensatz ist in der Datenbank nicht mehr vorhanden."));
        if (!ok)
            qWarning("boxes: %d, first: %s", int(m.size()),
                     m.isEmpty() ? "" : qPrintable(m.first().text));
        return ok;
    }

    std::unique_ptr<DialogRecorder> boxes;
    std::unique_ptr<Tdm_main> dm;
    Tdb_zugriff db;

private:
    QString m_database;
};

// Breaks the database for the life of the object (a table renamed, a right
// revoked) and mends it afterwards.
class Broken
{
public:
    Broken(const DataFixture &f, const QString &breakSql, QString mendSql)
        : m_fixture(f), m_mend(std::move(mendSql))
    {
        m_fixture.exec(breakSql);
    }
    ~Broken() { m_fixture.exec(m_mend); }
    Broken(const Broken &) = delete;
    Broken &operator=(const Broken &) = delete;

    static std::unique_ptr<Broken> renamed(const DataFixture &f, const QString &table)
    {
        return std::make_unique<Broken>(f, QStringLiteral("rename table %1 to %1_weg").arg(table),
                                        QStringLiteral("rename table %1_weg to %1").arg(table));
    }

private:
    const DataFixture &m_fixture;
    QString m_mend;
};
