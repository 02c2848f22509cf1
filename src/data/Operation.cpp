#include "data/Operation.h"

#include "data/Kategorie_name.h"
#include "data/Main_dm.h"
#include "data/Rows.h"
#include "kit/core/Sentences.h"
#include "kit/text/Ansi.h"
#include "kit/ui/Dialogs.h"

namespace data {

void showFailure(const kit::Exception &error, const QString &suffix)
{
    kit::ui::Dialogs::showError(kit::joinSentences(error.message(), suffix));
}

void failRead(kit::db::Query &query, const kit::Exception &error, const QString &suffix)
{
    query.close();
    showFailure(error, suffix);
}

namespace {

void showChangeFailure(const kit::Exception &error, const QString &suffix)
{
    QString text = failureText(error, suffix);
    if (dm_main->my_mtg.inWork())
        text = kit::joinSentences(text, QStringLiteral(" Es wurde nichts gespeichert, Ihre "
                                                       "Eingaben bleiben auf der Karteikarte."));
    kit::ui::Dialogs::showError(text);
}

} // namespace

void failChange(kit::db::Query &query, const kit::Exception &error, const QString &suffix)
{
    dm_main->my_mtg.rollback();
    query.close();
    showChangeFailure(error, suffix);
}

void failChange(const kit::Exception &error, const QString &suffix)
{
    dm_main->my_mtg.rollback();
    showChangeFailure(error, suffix);
}

QString ansi(const QString &text)
{
    return kit::text::fromAnsi(kit::text::toAnsi(text));
}

QString ansiOnly(const QString &text, const QString &field)
{
    const QString message = notAnsiMessage(field, text);
    if (!message.isEmpty())
        throw kit::Exception(message);
    return text;
}

} // namespace data
