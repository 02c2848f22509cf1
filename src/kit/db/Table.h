#pragma once

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QSqlTableModel;

namespace kit::db {

class Connection;

// A database table edited in a grid: the rows of one table, ordered by the
// given fields, filtered by the server. open() reads the rows into model().
//
// The table keeps a current row and edits one row at a time, as a data-aware
// grid and navigator expect: edit() or a typed value puts the current row in
// Edit, insert() adds an empty row in Insert, post() writes that row and
// cancel() drops it. Leaving a row that holds typed values posts it first.
// A failing write raises DatabaseError with the server's text and keeps the
// row as it was typed, so it can be corrected and posted again. A row is
// changed or deleted only where it still holds every value that was read: a
// row another user has saved since is not overwritten, the write fails.
class Table : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    Table(Connection &connection, QString name, QString tableName, QString orderFields = {},
          QString filter = {});
    ~Table() override;

    const QString &name() const { return m_name; }
    const QString &tableName() const { return m_tableName; }
    const QString &orderFields() const { return m_orderFields; }
    const QString &filter() const { return m_filter; }

    void open();
    // Drops a row not posted.
    void close();
    bool active() const { return m_model != nullptr; }
    // Null while the table is closed; a new model for every open().
    QSqlTableModel *model() const { return m_model.get(); }

    State state() const { return m_state; }
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }
    // True while the current row holds values typed but not posted.
    bool modified() const;
    int recordCount() const;
    // -1 when the table is closed or empty.
    int currentRow() const { return m_current; }
    bool isEmpty() const { return recordCount() == 0; }
    bool bof() const { return m_current <= 0; }
    bool eof() const { return m_current < 0 || m_current >= recordCount() - 1; }

    // Moves post the row being edited first; when that fails they raise its
    // error and the current row stays where it was.
    void first();
    void prior();
    void next();
    void last();
    void moveTo(int row);

    // An empty row before the current one.
    void insert();
    // In an empty table this inserts.
    void edit();
    // Writes the row being edited. A row without typed values is dropped
    // instead, as there is nothing to write.
    void post();
    void cancel();
    // Deletes the current row in the database; a row being inserted is only
    // dropped.
    void remove();
    // Reads the rows again (after posting); the current row stays on its key.
    void refresh();

    // Fields of the current row by column; an invalid value for NULL and
    // without a row.
    QVariant fieldValue(int column) const;
    // Starts Edit in Browse; does nothing without a current row.
    void setFieldValue(int column, const QVariant &value);
    int fieldIndex(const QString &fieldName) const;
    // A type of value that the table takes as a whole number only.
    static bool wholeNumber(int typeId);

    // Runs before every write of a typed row, with that row current; it
    // refuses the row by raising (a kit::Exception with the reason), and the
    // row then stays as typed.
    void setRowCheck(std::function<void(const Table &)> check) { m_rowCheck = std::move(check); }

signals:
    // State, current row or rows have changed.
    void changed();
    // Controls that hold a value being typed hand it to the row now
    // (before a post or a move) ...
    void updateRecord();
    // ... or throw it away (before a cancel).
    void discardRecord();
    // A row was written: as it was read (empty for an insert) and as it was
    // written (empty for a delete).
    void written(const QSqlRecord &before, const QSqlRecord &after);

private:
    void setState(State state);
    void requireActive() const;
    int keyColumn() const;
    QVariant keyAt(int row) const;
    int rowOfKey(const QVariant &key) const;
    void fetchAll();
    // A text typed into a whole-number column must be a whole number.
    void checkNumbers() const;
    void submit();
    // Posts the row being edited, then makes the row with targetKey current
    // (or targetRow when it has no key).
    void postAndLocate(const QVariant &targetKey, int targetRow);

    Connection &m_connection;
    QString m_name;
    QString m_tableName;
    QString m_orderFields;
    QString m_filter;
    std::unique_ptr<QSqlTableModel> m_model;
    State m_state = State::Inactive;
    int m_current = -1;
    std::function<void(const Table &)> m_rowCheck;
};

} // namespace kit::db
