-- Before root reads or changes anything of a member database by name: who
-- may put code of his own there, and which of the schema's tables are no
-- tables. One line each; none when the database is safe to work on. Reads
-- only the server's privilege tables and information_schema.
-- Set by the caller: @db, the database; @ref, a database freshly made from
-- db/schema.sql.
SELECT CONCAT('Konto ', IF(x.h = '', x.u, CONCAT(x.u, '@', x.h)), ' darf in ', @db,
              ' Tabellen, Sichten, Prozeduren oder Trigger anlegen oder ersetzen (', x.wo,
              '); der Verwalter nimmt es zurück mit: ', x.s)
FROM (SELECT d.User AS u, d.Host AS h, CONCAT('Recht auf ', d.Db, '.*') AS wo,
             CONCAT('REVOKE ALL PRIVILEGES ON `', REPLACE(d.Db, '`', '``'), '`.* FROM ',
                    IF(d.Host = '', QUOTE(d.User), CONCAT(QUOTE(d.User), '@', QUOTE(d.Host))),
                    ';') AS s
      FROM mysql.db d
      WHERE CONVERT(@db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4) COLLATE utf8mb4_bin
        AND 'Y' IN (d.Create_priv, d.Drop_priv, d.Alter_priv, d.Create_view_priv,
                    d.Create_routine_priv, d.Alter_routine_priv, d.Trigger_priv, d.Event_priv)
      UNION ALL
      SELECT t.User, t.Host, CONCAT('Recht auf die Tabelle ', t.Table_name),
             CONCAT('REVOKE ALL PRIVILEGES ON `', REPLACE(t.Db, '`', '``'), '`.`',
                    REPLACE(t.Table_name, '`', '``'), '` FROM ',
                    IF(t.Host = '', QUOTE(t.User), CONCAT(QUOTE(t.User), '@', QUOTE(t.Host))),
                    ';')
      FROM mysql.tables_priv t
      WHERE t.Db = @db
        AND (FIND_IN_SET('Create', t.Table_priv) OR FIND_IN_SET('Drop', t.Table_priv)
             OR FIND_IN_SET('Alter', t.Table_priv) OR FIND_IN_SET('Create View', t.Table_priv)
             OR FIND_IN_SET('Trigger', t.Table_priv))
      UNION ALL
      SELECT p.User, p.Host, CONCAT('Recht auf die Routine ', p.Routine_name),
             CONCAT('REVOKE ALL PRIVILEGES ON ', p.Routine_type, ' `', REPLACE(p.Db, '`', '``'),
                    '`.`', REPLACE(p.Routine_name, '`', '``'), '` FROM ',
                    IF(p.Host = '', QUOTE(p.User), CONCAT(QUOTE(p.User), '@', QUOTE(p.Host))),
                    ';')
      FROM mysql.procs_priv p
      WHERE p.Db = @db AND FIND_IN_SET('Alter Routine', p.Proc_priv)
      UNION ALL
      SELECT u.User, u.Host, 'Recht auf dem ganzen Server',
             CONCAT('REVOKE ALL PRIVILEGES ON *.* FROM ',
                    IF(u.Host = '', QUOTE(u.User), CONCAT(QUOTE(u.User), '@', QUOTE(u.Host))),
                    ';')
      FROM mysql.user u
      WHERE 'Y' IN (u.Create_priv, u.Drop_priv, u.Alter_priv, u.Create_view_priv,
                    u.Create_routine_priv, u.Alter_routine_priv, u.Trigger_priv, u.Event_priv)) x
WHERE NOT EXISTS (SELECT 1 FROM mysql.user a
                  WHERE a.User = x.u AND a.Host = x.h AND a.Super_priv = 'Y')
ORDER BY x.u, x.h, x.wo;
SELECT CONCAT('In ', @db, ' ist ', t.TABLE_NAME, ' keine Tabelle, sondern ',
              IF(t.TABLE_TYPE = 'VIEW', 'eine Sicht', t.TABLE_TYPE),
              '; wo die Zeilen der Tabelle geblieben sind, muss der Verwalter selbst klären.')
FROM information_schema.TABLES t
    JOIN information_schema.TABLES r
        ON r.TABLE_SCHEMA = @ref AND r.TABLE_NAME = t.TABLE_NAME AND r.TABLE_TYPE = 'BASE TABLE'
WHERE t.TABLE_SCHEMA = @db AND t.TABLE_TYPE <> 'BASE TABLE'
ORDER BY t.TABLE_NAME;
