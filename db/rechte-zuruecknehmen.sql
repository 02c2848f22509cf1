-- Takes every grant on one database from every account and role, or with
-- @nur_rollen = 1 from the older version's three roles LESEN, SCHREIBEN and
-- ERWEITERT only: grants on the database (its name, or the pattern that
-- matches exactly it), on its tables and on its routines.
-- Set by the caller: @db, the database's name; @nur_rollen, 0 or 1.
DELIMITER //
BEGIN NOT ATOMIC
    FOR g IN (
        SELECT CONCAT('REVOKE ALL PRIVILEGES ON ', x.ziel, ' FROM ',
                      IF(x.Host = '', QUOTE(x.User), CONCAT(QUOTE(x.User), '@', QUOTE(x.Host)))) AS s
        FROM (SELECT CONCAT('`', REPLACE(d.Db, '`', '``'), '`.*') AS ziel, d.User, d.Host
              FROM mysql.db d
              WHERE d.Db IN (@db, REPLACE(REPLACE(REPLACE(@db, '\\', '\\\\'), '_', '\\_'),
                                          '%', '\\%'))
              UNION ALL
              SELECT CONCAT('`', REPLACE(t.Db, '`', '``'), '`.`',
                            REPLACE(t.Table_name, '`', '``'), '`'), t.User, t.Host
              FROM mysql.tables_priv t WHERE t.Db = @db AND t.Table_priv <> ''
              UNION ALL
              SELECT CONCAT(p.Routine_type, ' `', REPLACE(p.Db, '`', '``'), '`.`',
                            REPLACE(p.Routine_name, '`', '``'), '`'), p.User, p.Host
              FROM mysql.procs_priv p WHERE p.Db = @db AND p.Proc_priv <> '') x
        WHERE @nur_rollen = 0
           OR (x.Host = '' AND x.User IN ('LESEN', 'SCHREIBEN', 'ERWEITERT'))) DO
        EXECUTE IMMEDIATE g.s;
    END FOR;
END //
DELIMITER ;
