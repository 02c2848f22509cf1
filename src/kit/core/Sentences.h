#pragma once

#include <QString>

namespace kit {

// A failure's text (a server's or an exception's) followed by the program's
// own sentence about it, which begins with ". " or " ", as one message of
// whole sentences: no full stop doubled where the text ends with one, one
// added where the text ends without and the sentence starts a new one (a
// blank and a capital). The sentence itself stays as it is.
QString joinSentences(const QString &text, const QString &sentence);

} // namespace kit
