-- For upgrade, listed for the administrator, nothing changed: accounts that
-- an older set-up gave privileges on the whole server, which reach every
-- association's data. One line each, with the statements in the order that
-- works: first the privileges on the whole server go, then the account gets
-- its right here as its row in rolle says (LESEN without a row). Root, the
-- server's own accounts, roles and the administrator are left out. Run in
-- the member database.
-- Set by the caller: @verwalter, the administrator's account name.
SELECT CONCAT('Konto ', g.User, '@', g.Host,
        ' hat Rechte auf allen Datenbanken des Servers und erreicht so auch die anderer Vereine. ',
        IF(r.recht IS NULL,
           CONCAT('In rolle von ', DATABASE(), ' hat es keine Zeile; gehört es zu ', DATABASE(),
                  ', gibt ihm der Administrator hier das Recht LESEN'),
           CONCAT('Der Administrator gibt ihm hier das Recht seiner Zeile in rolle, ',
                  harvelon_konten.soll(r.recht))),
        ', in dieser Reihenfolge: REVOKE ALL PRIVILEGES ON *.* FROM ', QUOTE(g.User), '@',
        QUOTE(g.Host), '; REVOKE GRANT OPTION ON *.* FROM ', QUOTE(g.User), '@', QUOTE(g.Host),
        '; CALL ', harvelon_konten.ident(DATABASE()), '.konto_recht(',
        QUOTE(g.User), ', ', QUOTE(g.Host), ', ', QUOTE(harvelon_konten.soll(r.recht)), ');')
FROM mysql.global_priv g
    LEFT JOIN rolle r ON r.name = harvelon_konten.gross(g.User)
WHERE JSON_VALUE(g.Priv, '$.access') <> '0'
  AND IFNULL(JSON_VALUE(g.Priv, '$.is_role'), 'false') NOT IN ('1', 'true')
  AND g.User NOT IN ('', 'root', 'mariadb.sys', @verwalter)
GROUP BY g.User, g.Host;
