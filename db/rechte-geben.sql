-- Gives every account of a member database the right its row of rolle
-- says, as the program reads it, and prints who reaches the database
-- afterwards, read as the server reads grants (roles, patterns, hosts,
-- tables, columns, routines, the whole server, PUBLIC): each account and
-- role, its right and what it held before (or that its grants were not
-- exactly those of a right), and what it can really do there.
-- Rows the sync cannot put in force come first, one sentence each. A grant
-- to PUBLIC reaches every account of the server: the accounts it alone
-- brings there are counted in its line, the others listed. Every account
-- that reaches the database gets the connection limit; a role has none.
-- Set by the caller: @db, the database's name; @zurueck 1 where restore
-- brings back the database's state before it, whose rights the accounts get
-- back (what they held, the restored file's, held only while restore ran).
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE nur INT DEFAULT 0;
    CREATE OR REPLACE TEMPORARY TABLE hv_vorher AS
        SELECT g.User, g.Host, harvelon_konten.recht_ist(@db, g.User, g.Host) AS recht,
               harvelon_konten.recht_hat(@db, g.User, g.Host,
                                         harvelon_konten.recht_ist(@db, g.User, g.Host),
                                         TRUE) AS genau
        FROM mysql.global_priv g WHERE harvelon_konten.hier(@db, g.User, g.Host);
    CALL harvelon_konten.konto_abgleich(harvelon_konten.stand(), @db);
    CREATE OR REPLACE TEMPORARY TABLE hv_nachher AS
        SELECT g.User, g.Host, harvelon_konten.kann(@db, g.User, g.Host) AS kann,
               harvelon_konten.rolle_ist(g.User, g.Host) AS rolle,
               g.User = 'PUBLIC' AND g.Host = '' AS alle,
               harvelon_konten.kann_bits(@db, g.User, g.Host, FALSE) <> 0 AS selbst
        FROM mysql.global_priv g WHERE harvelon_konten.hier(@db, g.User, g.Host);
    SELECT COUNT(*) INTO nur FROM hv_nachher n WHERE NOT n.rolle AND NOT n.selbst;
    FOR a IN (SELECT n.User, n.Host FROM hv_nachher n WHERE NOT n.rolle) DO
        CALL harvelon_konten.grenze_setzen(a.User, a.Host);
    END FOR;
    -- Each account in two lines: its right, then what it can do there.
    SELECT CASE
               WHEN n.alle THEN
                   CONCAT('Rolle ', n.User, ' hat Rechte in ', @db, ' und gibt sie jedem Konto ',
                          'des Servers. Mit ihr kann man dort ',
                          harvelon_konten.kann_text(n.kann), '.',
                          IF(nur = 0, '',
                             CONCAT(' Allein durch sie erreichen ', nur, ' weitere Konten ',
                                    'die Datenbank; jedes hat höchstens ', harvelon_konten.verbindungen(),
                                    ' Verbindungen.')))
               WHEN n.rolle THEN
                   CONCAT('Rolle ', n.User, ' hat Rechte in ', @db, ' und gibt sie jedem Konto, ',
                          'dem sie gegeben ist. Mit ihr kann man dort ',
                          harvelon_konten.kann_text(n.kann), '.')
               WHEN z.zeile = 2 THEN
                   CONCAT('Konto ', n.User, '@', n.Host, ' kann in ', @db, ' ',
                          harvelon_konten.kann_text(n.kann), '.')
               ELSE
                   CONCAT('Konto ', n.User, '@', n.Host, ' hat in ', @db, ' das Recht ',
                          harvelon_konten.recht_ist(@db, n.User, n.Host),
                          CASE
                              WHEN NOT harvelon_konten.eigen(@db, n.User, n.Host)
                                  THEN ' und Rechte ausserhalb dieser Datenbank; nur der Verwalter des Servers ändert es.'
                              WHEN v.recht IS NULL THEN ' (neu).'
                              -- On the way back the grants of the state before restore
                              -- come back beside the file's: named by the file's right.
                              WHEN @zurueck = 1
                                   AND v.recht <> harvelon_konten.recht_ist(@db, n.User, n.Host)
                                  THEN CONCAT(' wie vor restore (während restore ', v.recht, ').')
                              -- A grant missing or one more: the sync made it whole.
                              WHEN NOT v.genau THEN ' (bisher abweichende Rechte).'
                              WHEN v.recht = harvelon_konten.recht_ist(@db, n.User, n.Host)
                                  THEN ' (unverändert).'
                              ELSE CONCAT(' (bisher ', v.recht, ').')
                          END)
           END
    FROM hv_nachher n
        JOIN (SELECT 1 AS zeile UNION ALL SELECT 2) z ON z.zeile = 1 OR NOT n.rolle
        LEFT JOIN hv_vorher v ON v.User = n.User AND v.Host = n.Host
    WHERE n.rolle OR n.selbst
    ORDER BY n.rolle, n.User, n.Host, z.zeile;
    DROP TEMPORARY TABLE hv_vorher;
    DROP TEMPORARY TABLE hv_nachher;
END //
DELIMITER ;
