-- Takes over the rights that the older version's server-wide roles LESEN,
-- SCHREIBEN and ERWEITERT (each holding the one below it) gave on one member
-- database: an account holding one of them whose name has a row in rolle
-- gets, granted to itself, the lower of what its role gave it here and what
-- its row says, and the row then says that right; each such right is
-- printed. The accounts of settings.env get nothing; an account with rights
-- in another database, and one without a row, is listed with the
-- statements for the administrator. The roles themselves are left as they
-- are. Run in the member database.
-- Set by the caller: @db, the database's name; @settings, a JSON array of
-- the names of the accounts in settings.env.
DELIMITER //
BEGIN NOT ATOMIC
    -- Everything is read before the first grant changes the tables it is read from.
    CREATE TEMPORARY TABLE hv_uebernahme AS
    WITH RECURSIVE hat (u, h, role) AS (
        SELECT m.User, m.Host, m.Role FROM mysql.roles_mapping m
        WHERE m.Role IN ('LESEN', 'SCHREIBEN', 'ERWEITERT') AND m.Host <> ''
        UNION
        SELECT hat.u, hat.h, m.Role FROM hat JOIN mysql.roles_mapping m
            ON m.User = hat.role AND m.Host = '' AND m.Role IN ('LESEN', 'SCHREIBEN', 'ERWEITERT'))
    SELECT k.u, k.h, k.stufe_rolle,
           (SELECT FIELD(harvelon_konten.soll(r.recht), 'LESEN', 'SCHREIBEN', 'ERWEITERT')
            FROM rolle r WHERE r.name = harvelon_konten.gross(k.u) LIMIT 1) AS stufe_zeile,
           (SELECT r.recht FROM rolle r WHERE r.name = harvelon_konten.gross(k.u) LIMIT 1) AS zeile,
           JSON_CONTAINS(@settings, JSON_QUOTE(k.u)) AS aus_settings,
           EXISTS (SELECT 1 FROM mysql.global_priv g WHERE g.User = k.u AND g.Host = k.h
                   AND IFNULL(JSON_VALUE(g.Priv, '$.access'), '0') <> '0') AS ueberall
    FROM (SELECT hat.u, hat.h,
                 MAX(IF(EXISTS (SELECT 1 FROM mysql.db d WHERE d.User = hat.role AND d.Host = ''
                                AND d.Db IN (@db, harvelon_konten.muster(@db)))
                        OR EXISTS (SELECT 1 FROM mysql.tables_priv t WHERE t.User = hat.role
                                   AND t.Host = '' AND t.Db = @db)
                        OR EXISTS (SELECT 1 FROM mysql.procs_priv p WHERE p.User = hat.role
                                   AND p.Host = '' AND p.Db = @db),
                        FIELD(hat.role, 'LESEN', 'SCHREIBEN', 'ERWEITERT'), 0)) AS stufe_rolle
          FROM hat GROUP BY hat.u, hat.h) k;
    FOR a IN (SELECT * FROM hv_uebernahme ORDER BY u, h) DO
        BEGIN
            DECLARE wer TEXT DEFAULT CONCAT(a.u, '@', a.h);
            DECLARE recht VARCHAR(30)
                DEFAULT ELT(LEAST(a.stufe_rolle, IFNULL(a.stufe_zeile, 1)), 'LESEN', 'SCHREIBEN', 'ERWEITERT');
            -- What it holds in other databases, and the statements that take it.
            DECLARE anderswo TEXT DEFAULT (
                SELECT GROUP_CONCAT(DISTINCT x.Db ORDER BY x.Db SEPARATOR ', ')
                FROM (SELECT d.Db FROM mysql.db d WHERE d.User = a.u AND d.Host = a.h
                      UNION ALL SELECT t.Db FROM mysql.tables_priv t WHERE t.User = a.u AND t.Host = a.h
                      UNION ALL SELECT c.Db FROM mysql.columns_priv c WHERE c.User = a.u AND c.Host = a.h
                      UNION ALL SELECT p.Db FROM mysql.procs_priv p WHERE p.User = a.u AND p.Host = a.h) x
                WHERE x.Db <> @db AND x.Db <> harvelon_konten.muster(@db));
            DECLARE zuruecknehmen TEXT DEFAULT (
                SELECT GROUP_CONCAT(x.s ORDER BY x.s SEPARATOR ' ')
                FROM (SELECT CONCAT('REVOKE ALL PRIVILEGES ON ', harvelon_konten.ident(d.Db), '.* FROM ',
                                    QUOTE(a.u), '@', QUOTE(a.h), ';') AS s
                      FROM mysql.db d WHERE d.User = a.u AND d.Host = a.h
                        AND d.Db <> @db AND d.Db <> harvelon_konten.muster(@db)
                      UNION ALL
                      SELECT CONCAT('REVOKE ALL PRIVILEGES ON ', harvelon_konten.ident(t.Db), '.',
                                    harvelon_konten.ident(t.Table_name), ' FROM ', QUOTE(a.u), '@', QUOTE(a.h), ';')
                      FROM mysql.tables_priv t WHERE t.User = a.u AND t.Host = a.h AND t.Db <> @db
                      UNION ALL
                      SELECT CONCAT('REVOKE ALL PRIVILEGES ON ', p.Routine_type, ' ', harvelon_konten.ident(p.Db), '.',
                                    harvelon_konten.ident(p.Routine_name), ' FROM ', QUOTE(a.u), '@', QUOTE(a.h), ';')
                      FROM mysql.procs_priv p WHERE p.User = a.u AND p.Host = a.h AND p.Db <> @db) x);
            IF a.stufe_rolle = 0 THEN
                -- Its role gave it nothing here.
                DO 0;
            ELSEIF a.aus_settings THEN
                SELECT CONCAT('Konto ', wer, ' steht in settings.env (sein Passwort im Repository) ',
                              'und erhält in ', @db, ' nichts.');
            ELSEIF a.stufe_zeile IS NULL AND anderswo IS NOT NULL THEN
                SELECT CONCAT('Konto ', wer, ' hat in ', @db, ' keine Zeile in rolle und Rechte in ',
                              anderswo, '; in ', @db, ' erhält es nichts.');
            ELSEIF anderswo IS NOT NULL THEN
                SELECT CONCAT('Konto ', wer, ' hat schon Rechte in ', anderswo, ' und wird in ', @db,
                              ' nicht noch einmal übernommen (sonst gehörte es keiner Datenbank). ',
                              'Gehört es zu ', @db, ', gibt der Administrator ihm dort das Recht ', recht,
                              ' und nimmt ihm die anderen mit: ', zuruecknehmen, ' CALL ',
                              harvelon_konten.ident(@db), '.konto_recht(', QUOTE(a.u), ', ', QUOTE(a.h), ', ',
                              QUOTE(recht), ');');
            ELSEIF a.stufe_zeile IS NULL THEN
                IF NOT a.ueberall THEN
                    SELECT CONCAT('Konto ', wer, ' hat in ', @db, ' keine Zeile in rolle und darf ', @db,
                                  ' nicht mehr lesen; ein Recht gibt ihm der Administrator mit: CALL ',
                                  harvelon_konten.ident(@db), '.konto_recht(', QUOTE(a.u), ', ', QUOTE(a.h),
                                  ', ''LESEN'');');
                END IF;
            ELSE
                CALL harvelon_konten.konto_recht(harvelon_konten.stand(), @db, a.u, a.h, recht);
                SELECT CONCAT('Konto ', wer, ' erhält in ', @db, ' das Recht ', recht, ' (Rolle: ',
                              ELT(a.stufe_rolle, 'LESEN', 'SCHREIBEN', 'ERWEITERT'), ', Zeile in rolle: ',
                              a.zeile, ').');
                -- Its row says what the program and every later sync give it.
                IF recht <> harvelon_konten.soll(a.zeile) THEN
                    CALL harvelon_konten.zeile_recht(@db, harvelon_konten.gross(a.u), recht);
                    SELECT CONCAT('Die Zeile in rolle für ', harvelon_konten.gross(a.u), ' sagt jetzt ',
                                  recht, ' (bisher ', a.zeile, '), damit das Recht nicht wieder steigt.');
                END IF;
            END IF;
        END;
    END FOR;
    DROP TEMPORARY TABLE hv_uebernahme;
END //
DELIMITER ;
