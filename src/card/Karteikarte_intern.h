#pragma once

// Helpers the index card's source files share; only they include this.

#include "card/F_karteikarte.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace karteikarte {

// Name of the key property that phone row widgets carry.
inline constexpr const char *kTag = "Tag";

// Characters of a year in a grid, as in the entry year's field.
inline constexpr int kJahrLaenge = 4;
// Characters a phone number column holds.
inline constexpr int kNummerLaenge = 30;

// Positions of the card's tabs.
enum Tab { Adresse, Zusatz, Ehrungen, Verein, Vorstand, Bemerkungen };

inline int tagOf(const QObject *o)
{
    return o->property(kTag).toInt();
}

inline void setTag(QObject *o, int tag)
{
    o->setProperty(kTag, tag);
}

} // namespace karteikarte

struct Tf_child_form::GridTab
{
    kit::ui::StringGrid *grid = nullptr;
    QStringList *keys = nullptr;
    // The message refusing row (counted from 0) with its cells, empty when
    // the row may be written.
    std::function<QString(int row, const QStringList &)> check;
    std::function<int(int key, const QStringList &)> update;
    std::function<int(int person, const QStringList &)> insert;
    std::function<int(int key, int person)> remove;
    std::function<int(int person, QStringList &, QStringList &, QStringList &, QStringList &)> list;
};
