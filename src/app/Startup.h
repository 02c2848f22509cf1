#pragma once

#include <QString>
#include <functional>

// The program entry once the application object exists: title, main window,
// the two data modules, the login form shown modally, the event loop. Returns
// the exit status: the event loop's, or 1 after a start-up failure, which is
// shown in an error box.
//
// after_step, when set, runs after each step with the step's name
// ("Title", "Main_Form", "dm_sec", "dm_main", "SplashScreen"); what it throws
// is a failure of that step.
int harvelon_start(const std::function<void(const QString &step)> &after_step = {});
