#pragma once

#include "MemberDbFixture.h"
#include "ProgramSettings.h"
#include "app/F_main.h"

#include <QTemporaryDir>
#include <memory>

// The main window's command tests: window settings in a folder of their own
// under the program's key, a member database, the one data module, and main
// windows logged in as the login loop leaves them. The data module stays for
// the whole test program; each window's login connects it.
class MainFormFixture : public MemberDbFixture
{
public:
    using MemberDbFixture::MemberDbFixture;

    // Once per test program; false when the settings folder cannot be used.
    bool create(bool demo = false)
    {
        if (!testdb::useProgramSettings(m_settings))
            return false;
        MemberDbFixture::create(demo);
        dm = std::make_unique<Tdm_main>();
        dm_main = dm.get();
        return true;
    }

    // A new main window with the right, its access object logged in with the
    // account of that right.
    std::unique_ptr<TMain_Form> window(const QString &right) const
    {
        auto form = std::make_unique<TMain_Form>();
        form->recht = right;
        form->db_zugriff = std::make_unique<Tdb_zugriff>();
        if (logInAs(*form->db_zugriff, right, database()) != 0)
            qFatal("login as %s failed", qPrintable(right));
        return form;
    }

private:
    QTemporaryDir m_settings;
};
