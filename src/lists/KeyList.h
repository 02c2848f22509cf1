#pragma once

#include <QList>
#include <QString>
#include <initializer_list>

namespace lists {

// The chosen keys of voice groups or of number kinds, as the list statements
// paste them behind "in ". Made of integers only, so its text can hold
// nothing but digits, minus signs, commas, blanks and parentheses: a choice
// can never change what a statement does.
//
// text(): the keys in the order they were added (the selection dialog adds
// them in box order), joined by a comma and a blank, in parentheses:
// "(1, 2, 4)". With no key the text is "(1)", the key 1 alone; never "()"
// and never all keys.
class KeyList
{
public:
    KeyList() = default;
    KeyList(std::initializer_list<int> keys) : m_keys(keys) {}

    void append(int key) { m_keys.append(key); }
    const QList<int> &keys() const { return m_keys; }
    bool isEmpty() const { return m_keys.isEmpty(); }

    QString text() const;

    friend bool operator==(const KeyList &, const KeyList &) = default;

private:
    QList<int> m_keys;
};

} // namespace lists
