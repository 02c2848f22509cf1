#pragma once

#include "card/Dlg_tabelle.h"

// The editors of the five side tables of the member data. They differ only
// in their set-up (caption, table, help context, key rule, when the table
// opens and closes), which stands in one table in Dlg_seitentabellen.cpp.

enum class Seitentabelle { stimme, nummer, anrede, strasse, ort };

const Tdlg_tabelle::Setup &seitentabelle_setup(Seitentabelle art);

template <Seitentabelle Art> class Tdlg_seitentabelle : public Tdlg_tabelle
{
public:
    explicit Tdlg_seitentabelle(QWidget *owner = nullptr)
        : Tdlg_tabelle(owner, seitentabelle_setup(Art))
    {
    }
};

// The voice groups (shown as "Kategorie"); the table is open for the form's life.
using Tdlg_stimme = Tdlg_seitentabelle<Seitentabelle::stimme>;
// The kinds of phone number; the table is open while the editor is shown.
using Tdlg_nummer = Tdlg_seitentabelle<Seitentabelle::nummer>;
// The salutations; the table is open for the form's life.
using Tdlg_anrede = Tdlg_seitentabelle<Seitentabelle::anrede>;
// The streets, by name; the table is open while the editor is shown. A new
// row gets the key 0 as soon as the user moves between its columns.
using Tdlg_strasse = Tdlg_seitentabelle<Seitentabelle::strasse>;
// The towns with their post codes, by post code; the table is open while the
// editor is shown. A new row gets the key 0 as soon as the user moves between
// its columns.
using Tdlg_ort = Tdlg_seitentabelle<Seitentabelle::ort>;
