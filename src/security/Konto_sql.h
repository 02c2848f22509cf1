#pragma once

#include <QString>

// The account statements of the user administration. The server takes no
// parameters in them, so account names and passwords are pasted as escaped
// string literals and roles as quoted identifiers, by these builders only.
namespace security {

// A string literal: quotes and backslashes doubled, NUL written as \0.
QString sql_text(const QString &text);
// 'name'@'host'. An empty name would be the anonymous account: refused with
// a kit::Exception.
QString konto(const QString &name, const QString &host);
// `role`, backticks doubled.
QString rolle(const QString &role);

QString create_statement(const QString &konto, const QString &password);
QString password_statement(const QString &konto, const QString &password);
QString grant_statement(const QString &rolle, const QString &konto);
QString lock_statement(const QString &konto, bool active);
QString drop_statement(const QString &konto);

} // namespace security
