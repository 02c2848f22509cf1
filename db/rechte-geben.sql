-- Gives every account of a member database the right its row of rolle
-- says, as the program reads it, and prints who reaches the database
-- afterwards: each account with a privilege there, its right, and what it
-- held before. Rows the sync cannot put in force come first, one sentence
-- each. Every account with a right there gets the connection limit.
-- Set by the caller: @db, the database's name.
DELIMITER //
BEGIN NOT ATOMIC
    CREATE OR REPLACE TEMPORARY TABLE hv_vorher AS
        SELECT g.User, g.Host, harvelon_konten.recht_ist(@db, g.User, g.Host) AS recht
        FROM mysql.global_priv g WHERE harvelon_konten.hier(@db, g.User, g.Host);
    CALL harvelon_konten.konto_abgleich(harvelon_konten.stand(), @db);
    FOR a IN (SELECT g.User, g.Host FROM mysql.global_priv g
              WHERE harvelon_konten.hier(@db, g.User, g.Host)) DO
        CALL harvelon_konten.grenze_setzen(a.User, a.Host);
    END FOR;
    SELECT CONCAT('Konto ', g.User, '@', g.Host, ' hat in ', @db, ' das Recht ',
                  harvelon_konten.recht_ist(@db, g.User, g.Host),
                  CASE
                      WHEN NOT harvelon_konten.eigen(@db, g.User, g.Host)
                          THEN ' und Rechte ausserhalb dieser Datenbank; nur der Verwalter des Servers ändert es.'
                      WHEN v.recht IS NULL THEN ' (neu).'
                      WHEN v.recht = harvelon_konten.recht_ist(@db, g.User, g.Host)
                          THEN ' (unverändert).'
                      ELSE CONCAT(' (bisher ', v.recht, ').')
                  END)
    FROM mysql.global_priv g
        LEFT JOIN hv_vorher v ON v.User = g.User AND v.Host = g.Host
    WHERE harvelon_konten.hier(@db, g.User, g.Host)
    ORDER BY g.User, g.Host;
    DROP TEMPORARY TABLE hv_vorher;
END //
DELIMITER ;
