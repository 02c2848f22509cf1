#pragma once

#include "DialogRecorder.h"
#include "TestDb.h"
#include "card/F_karteikarte.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A member database of its own with a few lookups, the data module logged in
// as a writer, the settings key in a folder of its own, and cards opened in an
// MDI area as the main window opens them.
class CardFixture
{
public:
    explicit CardFixture(QString database) : m_database(std::move(database)) {}

    const QString &database() const { return m_database; }

    // Once per test program. Streets and towns are listed by name, so their
    // key lists are not in key order.
    void create()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        testdb::createMemberDb(m_database);
        exec(QStringLiteral(
            "insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), (2, 'Alt'), "
            "(3, 'Tenor'), (4, 'Bass');"
            "insert into strasse (STRASSE_PK, STR_NAME) values (1, 'Hauptstraße'), "
            "(2, 'Am Mühlbach'), (3, 'Bergweg');"
            "insert into ort (ORT_PK, PLZ, ORTNAME) values (1, 64720, 'Michelstadt'), "
            "(2, 64711, 'Erbach'), (3, 64732, 'Bad König');"
            "insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Telefon'), (2, 'Handy'), "
            "(3, 'E-Mail');"
            "insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Herr'), (2, 'Frau');"));
    }

    QString settingsFile() const
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnweld"),
                         QStringLiteral("mitglieder"))
            .fileName();
    }

    // Before every test function.
    void start()
    {
        boxes = std::make_unique<DialogRecorder>();
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        Tdb_zugriff db;
        if (db.login(testdb::userFor(QStringLiteral("SCHREIBEN")),
                     testdb::passwordFor(QStringLiteral("SCHREIBEN")), QString(), m_database,
                     testdb::serverText()) != 0)
            qFatal("login failed: %s", qPrintable(boxes->texts().join('|')));
        boxes->clear();
    }

    void stop()
    {
        area.reset();
        dm.reset();
        boxes.reset();
    }

    // A card as the main window makes it; for p above 0 loaded with that member.
    Tf_child_form *card(int p = 0, const QString &right = QStringLiteral("SCHREIBEN"))
    {
        auto *c = new Tf_child_form(area.get(), right);
        if (p > 0) {
            c->setWindowTitle(QStringLiteral("Karte"));
            c->Tag = 1;
            c->pnummer = p;
            c->load_person(p);
        }
        return c;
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

    int person(const QString &name, const QString &vorname = QStringLiteral("Anna")) const
    {
        return insert(QStringLiteral("insert into person (NAME, VORNAME) values ('%1', '%2')")
                          .arg(name, vorname));
    }

    // Rows of a detail table of one person as "a|b|c" texts, in key order.
    QStringList rows(const QString &table, const QString &columns, int p) const
    {
        QSqlQuery q(testdb::adminConnection(m_database));
        if (!q.exec(QStringLiteral("select %1 from %2 where PERSON_FK = %3 order by 1")
                        .arg(columns, table)
                        .arg(p)))
            qFatal("rows: %s", qPrintable(q.lastError().text()));
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells.append(q.value(i).toString());
            out.append(cells.join('|'));
        }
        return out;
    }

    std::unique_ptr<DialogRecorder> boxes;
    std::unique_ptr<Tdm_main> dm;
    std::unique_ptr<QMdiArea> area;

private:
    QString m_database;
    QTemporaryDir m_settings;
};

inline int tagOf(const QObject *o)
{
    return o->property("Tag").toInt();
}

// Cells of a grid as "a|b|c" per row.
inline QStringList gridRows(const kit::ui::StringGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out.append(QStringList{g->cell(0, r), g->cell(1, r), g->cell(2, r)}.join('|'));
    return out;
}

// Phone rows as "kind key:kind text:number key:number".
inline QStringList phoneRows(const Tf_child_form *c)
{
    QStringList out;
    for (int i = 0; i < c->cob_nummer.size(); ++i)
        out.append(QStringLiteral("%1:%2:%3:%4")
                       .arg(tagOf(c->cob_nummer[i]))
                       .arg(c->cob_nummer[i]->currentText())
                       .arg(tagOf(c->edt_nummer[i]))
                       .arg(c->edt_nummer[i]->text()));
    return out;
}
