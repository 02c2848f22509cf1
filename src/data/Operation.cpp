#include "data/Operation.h"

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

void failChange(kit::db::Query &query, const kit::Exception &error, const QString &suffix)
{
    dm_main->my_mtg.rollback();
    query.close();
    kit::ui::Dialogs::showError(failureText(error, suffix));
}

void failChange(const kit::Exception &error, const QString &suffix)
{
    dm_main->my_mtg.rollback();
    kit::ui::Dialogs::showError(failureText(error, suffix));
}

QString ansi(const QString &text)
{
    return kit::text::fromAnsi(kit::text::toAnsi(text));
}

} // namespace data
