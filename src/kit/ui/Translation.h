#pragma once

namespace kit::ui {

// Loads Qt's German catalogue (qtbase_de) into the application, so Qt's own
// dialogs and standard buttons speak German like the rest of the program.
// Once per application; true when the catalogue was found and installed.
bool loadQtGerman();

} // namespace kit::ui
