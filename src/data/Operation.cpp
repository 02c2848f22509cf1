#include "data/Operation.h"

#include "data/Main_dm.h"
#include "kit/text/Ansi.h"
#include "kit/ui/Dialogs.h"

namespace data {

void showFailure(const kit::Exception &error, const QString &suffix)
{
    kit::ui::Dialogs::showError(error.message() + suffix);
}

void failRead(kit::db::Query &query, const kit::Exception &error, const QString &suffix)
{
    query.close();
    showFailure(error, suffix);
}

void failWrite(kit::db::Query &query, const kit::Exception &error, const QString &suffix)
{
    dm_main->my_mtg.rollback();
    query.close();
    showFailure(error, suffix);
}

void failWrite(const kit::Exception &error, const QString &suffix)
{
    dm_main->my_mtg.rollback();
    showFailure(error, suffix);
}

QString ansi(const QString &text)
{
    return kit::text::fromAnsi(kit::text::toAnsi(text));
}

} // namespace data
