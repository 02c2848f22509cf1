#include "lists/Karteikarte_druck.h"

#include "kit/ui/Dialogs.h"

int print_karteikarte(Tdb_zugriff &, int, bool)
{
    // The report of the index card is not built yet.
    kit::ui::Dialogs::showError(
        QStringLiteral("Der Druck der Karteikarte ist noch nicht verfügbar."));
    return -1;
}
