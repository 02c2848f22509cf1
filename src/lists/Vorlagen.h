#pragma once

#include "kit/report/Model.h"

// The five report templates of the program and the names under which they
// read their report datasets. Each call builds the template anew; the runs
// give it its report name.

// User names of the report datasets, each over one query of dm_main.
inline const QString fdb_person = QStringLiteral("frxDBDatasetPerson");
inline const QString fdb_kategorie = QStringLiteral("frxDBDatasetKategorie");
inline const QString fdb_telefon = QStringLiteral("frxDBDatasetTelefon");
inline const QString fdb_verein = QStringLiteral("frxDBDatasetChor");
inline const QString fdb_ehre = QStringLiteral("frxDBDatasetEhre");
inline const QString fdb_vorstand = QStringLiteral("frxDBDatasetVorstand");
inline const QString fdb_bemerkung = QStringLiteral("frxDBDatasetBemerkung");
inline const QString fdb_stimme = QStringLiteral("frxDBDatasetStimme");
inline const QString fdb_mitglied = QStringLiteral("frxDBDatasetMitglied");
inline const QString fdb_etiketten = QStringLiteral("frxDBDatasetEtiketten");
inline const QString fdb_geburtstag = QStringLiteral("frxDBDatasetGeburtstag");
inline const QString fdb_statistik = QStringLiteral("frxDBDatasetStatistik");

// The address list: voice groups (fdb_stimme) with their members (fdb_mitglied).
kit::report::Report frp_mitglieder();
// Address labels, three columns of eight on a sheet (fdb_etiketten).
kit::report::Report frp_etiketten();
// The index card: front with the member and five lists, back with the remark.
kit::report::Report frp_person();
// The birthday list (fdb_geburtstag).
kit::report::Report frp_geburtstag();
// The year statistics (fdb_statistik).
kit::report::Report frp_statistik();

// What a card frame shows in its last place when more rows exist than fit.
inline const QString kWeitereZeilen = QStringLiteral("… und %1 weitere");
