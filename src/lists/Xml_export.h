#pragma once

#include <QByteArray>

namespace lists {

struct Export_data;

// The XML export document, UTF-8 with its declaration, indented by two
// blanks: the root "Adressdaten" holds one "Kategorie" (attribute "name")
// per run of rows with the same voice-group name, compared exactly; each row
// is a "Person" whose "nummer" counts the rows of the whole file from 1, with
// its eleven children in a fixed order, each written also when empty. The
// first row always opens a "Kategorie", also when its name is empty; no rows
// give the root alone.
QByteArray xml_document(const Export_data &data);

} // namespace lists
