#pragma once

#include <QString>

namespace karteikarte {

// The refusal of a year as typed on the card, empty when it may be stored:
// a whole number the year columns can hold, blanks around it or not, or
// nothing (stored as 0). Anything else would be stored as 0 over the year it
// replaced, or not at all. where says where the year stands, as the message's
// start ("Im Feld „Eintritsjahr“ der Seite „Zusatzinformation“").
QString noYear(const QString &where, const QString &text);

// The year to store for a text that noYear let pass.
int yearOf(const QString &text);

} // namespace karteikarte
