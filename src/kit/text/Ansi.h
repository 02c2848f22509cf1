#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code page (Windows-1252) where bytes leave or enter the program.
namespace kit::text {

// Characters the code page cannot hold become '?'.
QByteArray toAnsi(const QString &text);
// The same, appended to out: one byte per character.
void appendAnsi(QByteArray &out, QStringView text);
QString fromAnsi(const QByteArray &bytes);
bool isAnsi(QChar c);
// The characters of text that the code page cannot hold, each once, in the
// order they first appear (a surrogate pair counts as one); empty when the
// text goes into the code page unchanged.
QString notAnsi(const QString &text);

// A control character: codes below 32, 127 and 128 to 159 (tabs and line
// ends among them), which no text of one line holds.
bool isControl(QChar c);
// The text with every control character written as a blank, so that a value
// stays on its line (and in its field); with keepLineFeeds a line feed stays,
// for a text of several lines.
QString blankControls(const QString &text, bool keepLineFeeds = false);

// Upper case one character at a time, as the code page's rules do it:
// a character whose capital is outside the code page ("ß", "µ") stays as it is.
QString ansiUpper(const QString &text);

// Removes leading and trailing characters with codes up to 32 (blanks, tabs,
// line ends and other control codes).
QString trimCodes(const QString &text);
QString trimRightCodes(const QString &text);

} // namespace kit::text
