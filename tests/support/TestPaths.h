#pragma once

#include <QString>

// Where the checkout and the build's help file lie. The paths stand in one
// source that CMake writes into the build folder (TestPaths.cpp.in), so no
// other compile carries the checkout's path and a fresh clone's build finds
// its compiles in the compiler cache.
namespace testpaths {

// A file of the checkout, named by its path below it ("/db/schema.sql"); the
// checkout itself for none.
QString source(const QString &below = QString());
// The help file the build made.
QString helpFile();

} // namespace testpaths
