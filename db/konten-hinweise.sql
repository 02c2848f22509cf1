-- For upgrade, listed for the administrator, nothing changed: accounts with a
-- grant on the whole database (GRANT ... ON NAME.* or a pattern that
-- matches it, which the program never gives) with what that grant lets them
-- do, each only where the server takes it (a row that another comes before
-- never applies); names with more than one row in rolle, of which the
-- program and the server take the first; names the server keeps garbled.
-- Set by the caller: @db, the database's name; run in it.
SELECT CONCAT('Konto ', d.User, '@', d.Host, ' hat Rechte auf der ganzen Datenbank ', @db,
              ' (nicht vom Programm vergeben) und kann dort ',
              IF('Y' IN (d.Create_priv, d.Drop_priv, d.Alter_priv, d.Create_view_priv,
                         d.Create_routine_priv, d.Alter_routine_priv, d.Trigger_priv,
                         d.Event_priv),
                 'jede Tabelle und Prozedur ändern',
                 CONCAT('in jeder Tabelle ', harvelon_konten.kann_text(CONCAT_WS(',', IF(d.Select_priv = 'Y', 'lesen', NULL),
                     IF('Y' IN (d.Insert_priv, d.Update_priv, d.Delete_priv),
                        'schreiben', NULL),
                     IF(d.Execute_priv = 'Y', 'aufrufen', NULL))))),
              '; ',
              'der Administrator nimmt sie mit REVOKE ALL PRIVILEGES ON `',
              REPLACE(d.Db, '`', '``'), '`.* FROM ', QUOTE(d.User), '@', QUOTE(d.Host), ' zurück.')
FROM mysql.db d
WHERE d.Host <> ''
  AND CONVERT(@db USING utf8mb4) LIKE CONVERT(d.Db USING utf8mb4) COLLATE utf8mb4_bin
  AND harvelon_konten.gilt(@db, d.User, d.Host, d.Db)
ORDER BY d.User, d.Host;
SELECT CONCAT('Für "', x.name, '" stehen ', x.n, ' Zeilen in rolle; Harvelon und der Server ',
              'nehmen die erste (', IFNULL((SELECT r.recht FROM rolle r WHERE r.name = x.name
                                            LIMIT 1), ''),
              '). Bitte die übrigen löschen.')
FROM (SELECT name, COUNT(*) AS n FROM rolle GROUP BY name HAVING COUNT(*) > 1) x
ORDER BY x.name;
-- The server keeps the grants of such a name under a garbled one: after a
-- restart the account lacks them.
SELECT CONCAT('Konto ', g.User, '@', g.Host, ': der Name enthält Zeichen ausserhalb von ASCII, ',
              'deren Rechte der Server nicht verlässlich verwahrt. Der Verwalter legt das Konto ',
              'unter einem Namen aus ASCII-Zeichen neu an (scripts/db-server first-account ', @db,
              ' NAME RECHT) und löscht das alte: DROP USER ', QUOTE(g.User), '@', QUOTE(g.Host), ';')
FROM mysql.global_priv g
WHERE CONVERT(g.User USING utf8mb4) REGEXP '[^\\x{20}-\\x{7e}]'
  AND (harvelon_konten.hier(@db, g.User, g.Host)
       OR EXISTS (SELECT 1 FROM rolle r WHERE r.name = harvelon_konten.gross(g.User)))
ORDER BY g.User, g.Host;
