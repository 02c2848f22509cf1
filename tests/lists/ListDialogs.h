#pragma once

// Answers for a DialogRecorder's queue to the dialogs a list command asks
// first: the selection of voice groups and number kinds, and the year. Any
// other dialog in their place fails the test and is cancelled.

#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "lists/Auswahl_dlg.h"
#include "lists/Jahr_dlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <functional>

namespace listdialogs {

// Ticks the voice groups with these keys and the number kinds with these
// keys where they can be ticked, sets the honorary box, closes with OK; notes
// the help context.
inline std::function<int(QDialog &)> waehle(const QList<int> &stimmen,
                                            const QList<int> &nummern = {}, int *context = nullptr,
                                            bool ehre = true)
{
    return [=](QDialog &d) {
        auto *dlg = qobject_cast<Tdlg_auswahl *>(&d);
        if (!dlg) {
            QTest::qFail("not the selection dialog", __FILE__, __LINE__);
            return int(kit::ui::mrCancel);
        }
        if (context)
            *context = kit::ui::helpContextOf(dlg);
        for (int i = 0; i < dlg->anz_stimme; ++i)
            dlg->chk_stimme[i]->setChecked(
                stimmen.contains(Tdlg_auswahl::tag_of(dlg->chk_stimme[i])));
        dlg->chk_stimme[dlg->anz_stimme]->setChecked(ehre);
        for (QCheckBox *box : dlg->chk_nummer) {
            if (box->isEnabled())
                box->setChecked(nummern.contains(Tdlg_auswahl::tag_of(box)));
        }
        dlg->done(QDialog::Accepted);
        return int(kit::ui::mrOk);
    };
}

// Types the year and closes with OK.
inline std::function<int(QDialog &)> jahr(const QString &text)
{
    return [text](QDialog &d) {
        auto *dlg = qobject_cast<Tdlg_jahr *>(&d);
        if (!dlg) {
            QTest::qFail("not the year dialog", __FILE__, __LINE__);
            return int(kit::ui::mrCancel);
        }
        dlg->edt_jahr->setText(text);
        dlg->done(QDialog::Accepted);
        return int(kit::ui::mrOk);
    };
}

} // namespace listdialogs
