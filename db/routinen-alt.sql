-- Routines of earlier versions that run with root's rights: konto_sql and
-- its kin ran any statement text handed to them, and any other routine that
-- root or an administrator defined and the schema no longer makes would run
-- an account's call as root. Done before anything else looks at the
-- database, also where it is refused for another reason: konto_sql* goes,
-- the others run with their caller's rights from now on (ALTER keeps the
-- definer and the body). Read by name from information_schema only; nothing
-- of them is run or read. One line each.
-- Set by the caller: @db, the database (NULL: every database but the
-- server's own); @ref, a database freshly made from db/schema.sql.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE anweisung TEXT CHARACTER SET utf8mb4;
    CREATE OR REPLACE TEMPORARY TABLE hv_alt (
        n INT AUTO_INCREMENT PRIMARY KEY, text TEXT CHARACTER SET utf8mb4);
    FOR r IN (SELECT x.ROUTINE_SCHEMA AS db, x.ROUTINE_TYPE AS typ, x.ROUTINE_NAME AS name,
                     x.DEFINER AS wer, x.ROUTINE_NAME LIKE 'konto\_sql%' AS weg
              FROM information_schema.ROUTINES x
              WHERE (@db IS NULL OR x.ROUTINE_SCHEMA = @db)
                AND x.ROUTINE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema',
                                             'sys', 'harvelon_konten', @ref)
                AND x.SECURITY_TYPE = 'DEFINER'
                AND (x.ROUTINE_NAME LIKE 'konto\_sql%'
                     OR (harvelon_konten.definer_verwalter(x.DEFINER)
                         AND NOT EXISTS (SELECT 1 FROM information_schema.ROUTINES y
                                         WHERE y.ROUTINE_SCHEMA = @ref
                                           AND y.ROUTINE_NAME = x.ROUTINE_NAME
                                           AND y.ROUTINE_TYPE = x.ROUTINE_TYPE)))
              ORDER BY x.ROUTINE_SCHEMA, x.ROUTINE_TYPE, x.ROUTINE_NAME) DO
        SET anweisung = CONCAT(IF(r.weg, 'DROP ', 'ALTER '), r.typ, ' ',
                               harvelon_konten.ident(r.db), '.', harvelon_konten.ident(r.name),
                               IF(r.weg, '', ' SQL SECURITY INVOKER'));
        EXECUTE IMMEDIATE anweisung;
        INSERT INTO hv_alt (text) VALUES (CONCAT(
            IF(r.typ = 'PROCEDURE', 'Prozedur ', 'Funktion '), r.name, ' in ', r.db, ' (von ',
            r.wer, ') lief mit den Rechten des Verwalters; ',
            IF(r.weg, 'sie ist entfernt.', 'sie läuft jetzt mit den Rechten ihres Aufrufers.')));
    END FOR;
    SELECT text FROM hv_alt ORDER BY n;
    DROP TEMPORARY TABLE hv_alt;
END //
DELIMITER ;
