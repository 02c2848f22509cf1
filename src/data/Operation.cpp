/*
 * Runs the failure half of every data operation. failRead and failChange close the statement, and
 * failChange rolls back the connection's transaction before that. Both build the box text and hand
 * it to showBox. Writes get their text from failureText, so a vanished row gets its own wording;
 * reads and showFailure join the exception's message with the operation's sentence. After a lost
 * connection, showBox still shows its own box and then quiets every later error of the same step.
 */
#include "data/Operation.h"

#include "data/Kategorie_name.h"
#include "data/Main_dm.h"
#include "data/Rows.h"
#include "kit/core/Sentences.h"
#include "kit/db/DatabaseError.h"
#include "kit/text/Ansi.h"
#include "kit/ui/Dialogs.h"

namespace data {

namespace {

// One box says that the connection is lost and cannot be restored; what
// else fails in the same command fails for that reason and says nothing.
void showBox(const kit::Exception &error, const QString &text)
{
    kit::ui::Dialogs::showError(text);
    // The box for the lost connection is shown first; only the errors after it in this step are
    // silenced.
    if (dynamic_cast<const kit::db::ConnectionLost *>(&error) != nullptr)
        kit::ui::Dialogs::quietErrorsForThisStep();
}

void showChangeFailure(const kit::Exception &error, const QString &suffix)
{
    QString text = failureText(error, suffix);
    // This runs after the caller's rollback, and the extra sentence is added only while the
    // connection still reports a save of the card in work.
    if (dm_main->my_mtg.inWork())
        text = kit::joinSentences(text, nichtsGespeichert());
    showBox(error, text);
}

} // namespace

QString nichtsGespeichert()
{
    return QStringLiteral(" Es wurde nichts gespeichert, Ihre Eingaben bleiben auf der "
                          "Karteikarte.");
}

void showFailure(const kit::Exception &error, const QString &suffix)
{
    // This uses the plain message rather than failureText, so a RowGone passed here gets no
    // special wording.
    showBox(error, kit::joinSentences(error.message(), suffix));
}

void failRead(kit::db::Query &query, const kit::Exception &error, const QString &suffix)
{
    query.close();
    showFailure(error, suffix);
}

void failChange(kit::db::Query &query, const kit::Exception &error, const QString &suffix)
{
    dm_main->my_mtg.rollback();
    query.close();
    showChangeFailure(error, suffix);
}

void failChange(const kit::Exception &error, const QString &suffix)
{
    // For callers that close their own statement first, as insert_person does with its stored
    // procedure.
    dm_main->my_mtg.rollback();
    showChangeFailure(error, suffix);
}

QString ansi(const QString &text)
{
    return kit::text::fromAnsi(kit::text::toAnsi(text));
}

QString ansiOnly(const QString &text, const QString &field)
{
    // An empty message means the text fits the code page; the text is then returned as given,
    // without converting it.
    const QString message = notAnsiMessage(field, text);
    if (!message.isEmpty())
        throw kit::Exception(message);
    return text;
}

} // namespace data
