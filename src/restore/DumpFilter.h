#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace restore {

// An object of the file whose DEFINER clause the filter took out.
struct Definer
{
    QByteArray kind; // VIEW, TRIGGER, EVENT, PROCEDURE, FUNCTION
    QByteArray name;
    QByteArray who; // user@host, empty where the file gave none
};

// The lines of a dump as the loading client gets them, one for one, so that
// the client's line numbers are the file's:
// - USE, CREATE DATABASE, ALTER DATABASE and the dump's DROP DATABASE name
//   the target database where they named the source database;
// - the DEFINER clauses of triggers, events and routines go (the loading
//   account defines what it makes; everything is dropped afterwards);
// - the dump's views (made at its end) are left out, their lines empty.
class DumpFilter
{
public:
    DumpFilter(const QByteArray &source, const QByteArray &target);

    // The line (without "\n") as the client gets it: the line itself or a
    // view into the filter, valid until the next call.
    QByteArrayView apply(QByteArrayView line);

    // The objects of the last line applied whose definer came out.
    const QList<Definer> &noted() const { return m_noted; }

private:
    QByteArrayView renamed(QByteArrayView line);
    void viewLine(QByteArrayView line);
    bool trigger(QByteArrayView line);
    bool routine(QByteArrayView line);
    void note(const QByteArray &kind, QByteArrayView nameAt, const QByteArray &who);

    QByteArray m_source;
    QByteArray m_target;
    bool m_inView = false;
    QByteArray m_viewWho;
    QByteArray m_out;
    QList<Definer> m_noted;
};

// The definers file's line of d (without "\n"): kind, name and definer separated by tabs,
// a tab, newline, NUL or backslash in them written as the client writes them
// in batch mode (\t, \n, \0, \\), so that they compare with its rows.
QByteArray definerLine(const Definer &d);

} // namespace restore
